#include "app/features/home/bindings/home_binding.h"

#include "app/features/home/controllers/home_controller.h"

namespace qm {

void HomeBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<HomeController>([registry] {
        return std::make_shared<HomeController>(HomeController::Deps::fromRegistry(registry));
    });
}

} // namespace qm
