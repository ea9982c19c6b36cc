#include "app/features/admin_console/widgets/console_page.h"

#include "app/core/navigation/manage_sections.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_tab_strip.h"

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

constexpr Space kConsoleSide = Space::l;   // the page insets' sides and top
constexpr Space kConsoleBottom = Space::l; // and bottom
constexpr Space kConsoleGap = Space::m;    // between the parts of a page
constexpr int kConsoleMaxWidth = 880;
constexpr int kConsoleSpinner = 32;
constexpr qreal kConsoleSpinnerStroke = 3;

// A label that keeps to one line and ends in an ellipsis when the text does not fit.
class ConsoleElidedLabel : public QMLabel
{
public:
    ConsoleElidedLabel(const QString& text, StyleOf style, QWidget* parent)
        : QMLabel(text, std::move(style), parent)
    {
        setWordWrap(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize minimumSizeHint() const override { return {0, QMLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shown);
    }
};

class ConsoleRule : public QWidget
{
public:
    ConsoleRule()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), activeTheme().colorScheme.outlineVariant);
    }
};

std::optional<ManageFoldTabs> consoleFoldTabs(const RouteContext& route, const QString& foldRoute)
{
    if (foldRoute.isEmpty()) return std::nullopt;
    auto wayfinding = route.findOrNull<WayfindingService>();
    if (!wayfinding || !wayfinding->manifest()) return std::nullopt;
    std::vector<qm::api::NavDestination> destinations;
    for (const auto& tab : wayfinding->manifest()->tabs.value_or(std::vector<qm::api::NavTab>{}))
        if (tab.key == QLatin1String("manage"))
            destinations = tab.destinations.value_or(std::vector<qm::api::NavDestination>{});
    return ManageFoldTabs::of(foldRoute, destinations);
}

} // namespace

StyleOf consoleStyle(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& t) { return t.textTheme.*member; };
}

StyleOf consoleSecondaryStyle(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& t) {
        return (t.textTheme.*member).withColor(QMTagColorsOf::secondaryText(t));
    };
}

StyleOf consoleSecondary(StyleOf base)
{
    return [base](const AppTheme& t) { return base(t).withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf consoleErrorStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); };
}

QMLabel* consoleText(const QString& text, StyleOf style, const QString& key, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

QWidget* consoleDivider() { return new ConsoleRule; }

QMLabel* consoleLine(const QString& text, StyleOf style, const QString& key, QWidget* parent)
{
    auto* label = new ConsoleElidedLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

ConsolePage::ConsolePage(const QString& key, const RouteContext& route, const QString& title,
                         const QString& foldRoute, QList<QWidget*> actions, QWidget* parent)
    : QWidget(parent), _key(key)
{
    setObjectName(key + QStringLiteral("-view"));
    auto* refresh = new QMIconButton(QMIconKind::refresh, QStringLiteral("Refresh"));
    refresh->setObjectName(key + QStringLiteral("-refresh"));
    connect(refresh, &QAbstractButton::clicked, this, [this] {
        if (_reload) _reload();
    });
    QMAppBarOptions bar;
    bar.actions = actions;
    bar.actions.append(refresh);
    QString shownTitle = title;
    if (const std::optional<ManageFoldTabs> fold = consoleFoldTabs(route, foldRoute)) {
        bar.bottom = manageFoldTabStrip(*fold, key + QStringLiteral("-fold-tabs"), route.navigator, this);
        if (fold->fold) shownTitle = fold->fold->title;
    }
    _bar = new QMAppBar(shownTitle, bar, this);

    _body = new QStackedWidget(this);
    auto* spinner = new QMSpinner(kConsoleSpinner, kConsoleSpinnerStroke);
    spinner->setObjectName(key + QStringLiteral("-loading"));
    _body->addWidget(
        layout::Column{layout::Stretch{}, layout::Align{spinner, Qt::AlignCenter}, layout::Stretch{}}.widget(
            _body));

    _error = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [this] {
                                  if (_reload) _reload();
                              });
    _error->setObjectName(key + QStringLiteral("-error"));
    if (_error->actionButton()) _error->actionButton()->setObjectName(key + QStringLiteral("-retry"));
    _body->addWidget(_error);

    _emptyHolder = new QWidget(_body);
    new QVBoxLayout(_emptyHolder);
    _emptyHolder->layout()->setContentsMargins(0, 0, 0, 0);
    _body->addWidget(_emptyHolder);

    auto* scroll = new QScrollArea(_body);
    scroll->setObjectName(key + QStringLiteral("-list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    _holder = new QWidget(content);
    _holder->setMaximumWidth(kConsoleMaxWidth);
    _column = new QVBoxLayout(_holder);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(px(kConsoleGap));
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(px(kConsoleSide), px(kConsoleSide), px(kConsoleSide), px(kConsoleBottom));
    outer->addStretch(1);
    outer->addWidget(_holder, 100);
    outer->addStretch(1);
    scroll->setWidget(content);
    _body->addWidget(scroll);

    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Refresh), QKeySequence(Qt::Key_F5)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (_reload) _reload();
        });
    }
    layout::Column{_bar, layout::Grow{_body, 1}}.spacing(Space::none).attachTo(this);
    _body->setCurrentIndex(int(State::spinner));
}

void ConsolePage::setEmpty(QMIconKind icon, const QString& text)
{
    if (_empty) _empty->deleteLater();
    _empty = new QMEmptyState(text, icon);
    _empty->setObjectName(_key + QStringLiteral("-empty"));
    auto* column = static_cast<QVBoxLayout*>(_emptyHolder->layout());
    while (QLayoutItem* old = column->takeAt(0))
        delete old;
    column->addWidget(_empty, 1);
}

void ConsolePage::setReload(std::function<void()> reload) { _reload = std::move(reload); }

void ConsolePage::setState(State state) { setStateIndex(int(state)); }

void ConsolePage::setStateIndex(int index)
{
    if (_body->currentIndex() != index) _body->setCurrentIndex(index);
}

void ConsolePage::setErrorText(const QString& text)
{
    if (_error->messageLabel()->text() != text) _error->messageLabel()->setText(text);
}

} // namespace qm
