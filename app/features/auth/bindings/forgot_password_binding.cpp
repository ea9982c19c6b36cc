#include "app/features/auth/bindings/forgot_password_binding.h"

#include "app/core/session/auth_service.h"
#include "app/features/auth/controllers/email_code.h"
#include "app/features/auth/controllers/forgot_password_controller.h"

namespace qm {

void ForgotPasswordBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    ForgotPasswordController::Deps deps;
    deps.navigation = NavigationService(route.navigator);
    deps.email = _emailArgument(route.arguments);
    registry->lazyPut<ForgotPasswordController>([registry, deps] {
        ForgotPasswordController::Deps made = deps;
        made.auth = registry->find<AuthService>();
        return std::make_shared<ForgotPasswordController>(std::move(made));
    });
}

} // namespace qm
