#include "app/features/groups/widgets/groups_page.h"

#include "app/core/screen/page_frame.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kGroupsCardPadding = 14;
constexpr int kGroupsMaxWidth = 760;
constexpr int kGroupsColumnStretch = 100;
constexpr Space kGroupsPageMargin = Space::l;
constexpr Space kGroupsCardGap = Space::s;
constexpr qreal kGroupsSpinnerSize = 28;
constexpr qreal kGroupsNoteIcon = 20;
constexpr qreal kGroupsStateIcon = 40;
constexpr int kGroupsStateMeasure = 520;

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

GroupsElidedLine::GroupsElidedLine(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    watchTheme(this, [this] {
        QFont font = scaledFont(activeTheme().textTheme.bodySmall);
        font.setFamilies({QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono")});
        font.setStyleHint(QFont::TypeWriter);
        setFont(font);
        updateGeometry();
        update();
    });
}

void GroupsElidedLine::setText(const QString& text)
{
    if (_text == text) return;
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize GroupsElidedLine::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(_text), fontMetrics().height()};
}

QSize GroupsElidedLine::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void GroupsElidedLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(activeTheme().colorScheme.outline);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(_text, Qt::ElideRight, width()));
}

GroupsPage::GroupsPage(const QString& title, std::function<void()> refresh, QWidget* parent,
                       QList<QWidget*> actions, bool backButton)
    : QWidget(parent)
{
    QMAppBarOptions options;
    options.actions = std::move(actions);
    if (!backButton) {
        options.automaticallyImplyLeading = false;
        options.showGlobalActions = false;
    }
    if (refresh) addPageRefresh(this, options, refresh);
    _appBar = new QMAppBar(title, options, this);

    _body = new QStackedWidget(this);
    _body->addWidget(pageSpinner(kGroupsSpinnerSize));

    // The states sit in a scroll area too: wrapped text gets the height it needs at any width.
    auto* statePage = new QScrollArea;
    statePage->setObjectName(QStringLiteral("page-state"));
    statePage->setWidgetResizable(true);
    statePage->setFrameShape(QFrame::NoFrame);
    auto* stateInner = new QWidget;
    statePage->setWidget(stateInner);
    auto* stateOuter = new QVBoxLayout(stateInner);
    stateOuter->setContentsMargins(px(kGroupsPageMargin), px(kGroupsPageMargin), px(kGroupsPageMargin),
                                   px(kGroupsPageMargin));
    stateOuter->addStretch(1);
    auto* stateHolder = new QWidget;
    stateHolder->setMaximumWidth(kGroupsStateMeasure);
    _states = new QVBoxLayout(stateHolder);
    _states->setContentsMargins(0, 0, 0, 0);
    _states->setSpacing(px(Space::m));
    auto* stateRow = new QHBoxLayout;
    stateRow->addStretch(1);
    stateRow->addWidget(stateHolder, 100);
    stateRow->addStretch(1);
    stateOuter->addLayout(stateRow);
    stateOuter->addStretch(1);
    _body->addWidget(statePage);

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("page-list"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kGroupsMaxWidth);
    _column = new QVBoxLayout(holder);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(px(kGroupsCardGap));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(px(kGroupsPageMargin), px(kGroupsPageMargin), px(kGroupsPageMargin),
                               px(kGroupsPageMargin));
    centre->addStretch(1);
    centre->addWidget(holder, kGroupsColumnStretch, Qt::AlignTop);
    centre->addStretch(1);
    _scroll->setWidget(content);
    _body->addWidget(_scroll);
    _body->setCurrentIndex(Body::content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(_appBar);
    outer->addWidget(_body, 1);
}

void GroupsPage::setBody(int body) { _body->setCurrentIndex(body); }

} // namespace qm
