#include "app/features/auth/bindings/reset_password_binding.h"

#include "app/core/session/auth_service.h"
#include "app/features/auth/controllers/email_code.h"
#include "app/features/auth/controllers/reset_password_controller.h"

namespace qm {

void ResetPasswordBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    ResetPasswordController::Deps deps;
    deps.navigation = NavigationService(route.navigator);
    deps.email = _emailArgument(route.arguments);
    registry->lazyPut<ResetPasswordController>([registry, deps] {
        ResetPasswordController::Deps made = deps;
        made.auth = registry->find<AuthService>();
        return std::make_shared<ResetPasswordController>(std::move(made));
    });
}

} // namespace qm
