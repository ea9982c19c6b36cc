#include "app/features/groups/widgets/groups_page.h"

#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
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
    if (refresh) {
        auto* again = new QMIconButton(QMIconKind::refresh, QStringLiteral("Refresh"));
        again->setObjectName(QStringLiteral("page-refresh"));
        QObject::connect(again, &QAbstractButton::clicked, this, [refresh] { refresh(); });
        options.actions.append(again);
        auto* shortcut = new QShortcut(QKeySequence::Refresh, this);
        QObject::connect(shortcut, &QShortcut::activated, this, [refresh] { refresh(); });
    }
    _appBar = new QMAppBar(title, options, this);

    _body = new QStackedWidget(this);
    auto* spinnerPage = new QWidget;
    auto* spinner = new QMSpinner(kGroupsSpinnerSize);
    spinner->setObjectName(QStringLiteral("page-spinner"));
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    spinnerLayout->addStretch(1);
    _body->addWidget(spinnerPage);

    auto* statePage = new QWidget;
    auto* stateOuter = new QVBoxLayout(statePage);
    stateOuter->setContentsMargins(px(kGroupsPageMargin), px(kGroupsPageMargin), px(kGroupsPageMargin),
                                   px(kGroupsPageMargin));
    stateOuter->addStretch(1);
    _states = new QVBoxLayout;
    _states->setSpacing(px(Space::m));
    stateOuter->addLayout(_states);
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
