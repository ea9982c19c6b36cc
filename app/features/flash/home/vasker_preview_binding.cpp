#include "app/features/flash/home/vasker_preview_binding.h"

#include "app/features/flash/home/vasker_preview_controller.h"

namespace qm {

void VaskerPreviewBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<VaskerPreviewController>([registry] {
        return std::make_shared<VaskerPreviewController>(
            VaskerPreviewController::Deps::fromRegistry(registry));
    });
}

} // namespace qm
