#include "app/features/auth/bindings/auth_binding.h"

#include "app/features/auth/controllers/auth_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

void AuthBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<AuthController>([registry] {
        return std::make_shared<AuthController>(AuthController::Deps::fromRegistry(*registry));
    });
}

} // namespace qm
