#include "app/features/groups/widgets/groups_parts.h"

#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kGroupsCardPadding = 14;
constexpr qreal kGroupsNoteIcon = 20;
constexpr qreal kGroupsStateIcon = 40;
constexpr int kGroupsStateMeasure = 520;
constexpr int kGroupsStateStretch = 100; // the states' share of a wide page; the sides share the rest

} // namespace

StyleOf groupsBody()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}

StyleOf groupsSmall()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall; };
}

StyleOf groupsSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf groupsHint()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.outline); };
}

StyleOf groupsError()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.error); };
}

StyleOf groupsTitle()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}

StyleOf groupsHeadline()
{
    return [](const AppTheme& t) { return t.textTheme.headlineSmall; };
}

StyleOf groupsColoured(QColor colour)
{
    return [colour](const AppTheme& t) { return t.textTheme.bodySmall.withColor(colour); };
}

QMLabel* groupsLabel(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QMLabel* groupsHeading(const QString& text)
{
    auto* heading = groupsLabel(text, [](const AppTheme& t) {
        return t.textTheme.titleSmall.withColor(t.colorScheme.onSurfaceVariant).withWeight(QFont::DemiBold);
    });
    heading->setContentsMargins(0, px(Space::s), 0, 0);
    return heading;
}

QMCard* groupsCard(QWidget* inner, std::function<void()> onTap)
{
    auto* card = new QMCard(inner, kGroupsCardPadding);
    if (onTap) card->setOnTap(std::move(onTap));
    return card;
}

QMCard* groupsNoteCard(QMIconKind icon, QColor iconColour, const QString& text, QMLabel** label)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::m));
    row->addWidget(new QMIconView(icon, kGroupsNoteIcon, iconColour), 0, Qt::AlignTop);
    auto* words = groupsLabel(text, groupsSmall());
    row->addWidget(words, 1);
    if (label) *label = words;
    return groupsCard(inner);
}

QWidget* groupsDivider() { return layout::divider(); }

GroupsState::GroupsState(const QString& message, QMIconKind icon, std::optional<QString> actionLabel,
                         std::function<void()> onAction, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::l));
    column->setSpacing(px(Space::m));
    auto* mark = new QMIconView(icon, kGroupsStateIcon, QMIconView::ThemeColor([](const AppTheme& t) {
                                    return QMTagColorsOf::secondaryText(t);
                                }));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    _message = groupsLabel(message, groupsBody());
    _message->setObjectName(QStringLiteral("message"));
    _message->setAlignment(Qt::AlignHCenter);
    column->addWidget(_message);
    if (actionLabel && onAction) {
        _button = new QMButton(*actionLabel, std::move(onAction), QMButtonVariant::secondary);
        _button->setObjectName(QStringLiteral("action"));
        column->addWidget(_button, 0, Qt::AlignHCenter);
    }
}

ScreenPage* groupsPage(const QString& title, std::function<void()> refresh, QList<QWidget*> actions, bool back)
{
    return new ScreenPage(QStringLiteral("group-page"),
                          {.title = title,
                           .actions = std::move(actions),
                           .refresh = std::move(refresh),
                           .globalActions = back,
                           .back = back,
                           .names = {.loading = QStringLiteral("page-spinner"),
                                     .empty = QStringLiteral("page-state"),
                                     .list = QStringLiteral("page-list"),
                                     .refresh = QStringLiteral("page-refresh")}});
}

QVBoxLayout* groupsStates(ScreenPage* page)
{
    auto* holder = new QWidget;
    holder->setMaximumWidth(kGroupsStateMeasure);
    auto* states = new QVBoxLayout(holder);
    states->setContentsMargins(0, 0, 0, 0);
    states->setSpacing(px(Space::m));
    using namespace layout;
    auto* centred = Column{Stretch{1}, Row{Stretch{1}, Grow{holder, kGroupsStateStretch}, Stretch{1}}, Stretch{1}}
                        .spacing(Space::none)
                        .widget();
    centred->setObjectName(QStringLiteral("page-state"));
    page->setEmptyWidget(centred);
    return states;
}

} // namespace qm
