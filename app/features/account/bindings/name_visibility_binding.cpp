#include "app/features/account/bindings/name_visibility_binding.h"

#include "app/features/account/controllers/name_visibility_controller.h"

namespace qm {

void NameVisibilityBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    registry->lazyPut<NameVisibilityController>([registry, clock] {
        NameVisibilityController::Deps deps = NameVisibilityController::Deps::fromRegistry(*registry);
        deps.clock = clock;
        return std::make_shared<NameVisibilityController>(std::move(deps));
    });
}

} // namespace qm
