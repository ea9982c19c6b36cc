#include "app/features/app_lock/bindings/app_lock_pin_binding.h"

#include "app/features/app_lock/controllers/app_lock_pin_controller.h"

namespace qm {

void AppLockPinBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const AppLockPinMode mode = appLockPinModeFrom(route.arguments);
    registry->lazyPut<AppLockPinController>([registry, mode] {
        return std::make_shared<AppLockPinController>(AppLockPinController::Deps::fromRegistry(registry),
                                                      mode);
    });
}

} // namespace qm
