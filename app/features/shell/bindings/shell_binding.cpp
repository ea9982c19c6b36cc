#include "app/features/shell/bindings/shell_binding.h"

#include "app/core/shared_ui/study_feed_binding.h"
#include "app/features/shell/controllers/shell_controller.h"

namespace qm {

void ShellBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<ShellController>([registry] {
        return std::make_shared<ShellController>(ShellController::Deps::fromRegistry(registry));
    });
    registerStudyFeed(route);
}

} // namespace qm
