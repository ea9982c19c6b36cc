#include "app/features/admin_console/widgets/console_page.h"

#include "app/core/navigation/manage_sections.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_tab_strip.h"

#include <QPainter>

namespace qm {

namespace {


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

std::optional<ScreenFold> manageFoldOf(const RouteContext& route, const QString& foldRoute,
                                       const QString& objectName, QWidget* keysOn)
{
    const std::optional<ManageFoldTabs> fold = consoleFoldTabs(route, foldRoute);
    if (!fold) return std::nullopt;
    return ScreenFold{fold->fold ? fold->fold->title : QString(),
                      manageFoldTabStrip(*fold, objectName, route.navigator, keysOn)};
}

} // namespace qm
