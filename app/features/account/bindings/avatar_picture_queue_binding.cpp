#include "app/features/account/bindings/avatar_picture_queue_binding.h"

#include "app/features/account/controllers/avatar_picture_queue_controller.h"

namespace qm {

void AvatarPictureQueueBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    registry->lazyPut<AvatarPictureQueueController>([registry, clock] {
        return std::make_shared<AvatarPictureQueueController>(
            AvatarPictureQueueController::Deps::fromRegistry(registry, clock));
    });
}

} // namespace qm
