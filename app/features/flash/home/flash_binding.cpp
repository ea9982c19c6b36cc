#include "app/features/flash/home/flash_binding.h"

#include "app/features/flash/home/flash_controller.h"

namespace qm {

void FlashBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<FlashController>([registry, navigator] {
        return std::make_shared<FlashController>(FlashController::Deps::fromRegistry(*registry, navigator));
    });
}

} // namespace qm
