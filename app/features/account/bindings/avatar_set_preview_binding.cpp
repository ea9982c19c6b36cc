#include "app/features/account/bindings/avatar_set_preview_binding.h"

#include "app/features/account/controllers/avatar_set_preview_controller.h"

namespace qm {

void AvatarSetPreviewBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<AvatarSetPreviewController>([registry] {
        return std::make_shared<AvatarSetPreviewController>(
            AvatarSetPreviewController::Deps::fromRegistry(registry));
    });
}

} // namespace qm
