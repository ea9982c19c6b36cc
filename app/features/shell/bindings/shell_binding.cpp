#include "app/features/shell/bindings/shell_binding.h"

#include "app/core/shared_ui/study_feed_binding.h"
#include "app/features/shell/controllers/shell_controller.h"

namespace qm {

void ShellBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    // A guard sent the person here instead of the page they asked for: the shell stands aside
    // for the home feed.
    std::function<void()> standAside;
    if (route.redirects > 0) standAside = ShellController::standAsideFor(route);
    registry->lazyPut<ShellController>([registry, standAside] {
        ShellController::Deps deps = ShellController::Deps::fromRegistry(registry);
        deps.standAside = standAside;
        return std::make_shared<ShellController>(std::move(deps));
    });
    registerStudyFeed(route);
}

} // namespace qm
