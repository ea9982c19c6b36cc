#include "app/features/splash/bindings/splash_binding.h"

#include "app/features/splash/controllers/splash_controller.h"

namespace qm {

void SplashBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<SplashController>([registry] {
        return std::make_shared<SplashController>(SplashController::Inputs::fromRegistry(registry));
    });
}

} // namespace qm
