#include "app/features/account/bindings/avatar_picture_upload_binding.h"

#include "app/features/account/controllers/avatar_picture_upload_controller.h"

namespace qm {

void AvatarPictureUploadBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<AvatarPictureUploadController>([registry, navigator, clock] {
        return std::make_shared<AvatarPictureUploadController>(
            AvatarPictureUploadController::Deps::fromRegistry(registry, navigator, clock));
    });
}

} // namespace qm
