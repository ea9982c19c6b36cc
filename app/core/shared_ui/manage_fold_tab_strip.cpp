#include "app/core/shared_ui/manage_fold_tab_strip.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/wayfinding_service.h"
#include "platform/state/router.h"
#include "widgets/qm_tab_strip.h"

#include <vector>

namespace qm {

namespace {

std::optional<ManageFoldTabs> heldFoldTabs(const RouteContext& route, const QString& foldRoute)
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

QMTabStrip* manageFoldTabStrip(const ManageFoldTabs& fold, const QString& objectName, Navigator* navigator,
                               QWidget* keysOn)
{
    std::vector<QMTabStrip::Tab> members;
    for (int i = 0; i < int(fold.held.size()); ++i)
        members.push_back({QString::number(i), fold.tabLabel(fold.held[size_t(i)])});
    auto* tabs = new QMTabStrip(std::move(members), objectName);
    tabs->setCurrent(QString::number(fold.index));
    tabs->onChosen = [navigator, held = fold.held, index = fold.index](const QString& value) {
        const int i = value.toInt();
        if (i != index && i >= 0 && i < int(held.size()))
            NavigationService(navigator).offNamed(held[size_t(i)].route);
    };
    tabs->setSwitchKeysOn(keysOn);
    return tabs;
}

std::optional<ScreenFold> manageFoldOf(const RouteContext& route, const QString& foldRoute,
                                       const QString& objectName, QWidget* keysOn)
{
    const std::optional<ManageFoldTabs> fold = heldFoldTabs(route, foldRoute);
    if (!fold) return std::nullopt;
    return ScreenFold{fold->fold ? fold->fold->title : QString(),
                      manageFoldTabStrip(*fold, objectName, route.navigator, keysOn)};
}

} // namespace qm
