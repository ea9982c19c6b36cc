#include "app/features/auth/bindings/verify_code_binding.h"

#include "app/core/session/auth_service.h"
#include "app/features/auth/controllers/email_code.h"
#include "app/features/auth/controllers/verify_code_controller.h"

namespace qm {

void VerifyCodeBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    VerifyCodeController::Deps deps;
    deps.navigation = NavigationService(route.navigator);
    deps.email = _emailArgument(route.arguments);
    deps.signedIn = signedInArgument(route.arguments);
    registry->lazyPut<VerifyCodeController>([registry, deps] {
        VerifyCodeController::Deps made = deps;
        made.auth = registry->find<AuthService>();
        return std::make_shared<VerifyCodeController>(std::move(made));
    });
}

} // namespace qm
