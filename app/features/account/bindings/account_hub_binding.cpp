#include "app/features/account/bindings/account_hub_binding.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/shared_ui/update_dialog.h"
#include "app/core/updater/update_service.h"
#include "app/features/account/controllers/account_hub_controller.h"
#include "app/features/account/views/account_hub_view.h"

namespace qm {

void AccountSecurityBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<AccountSecurityController>([registry, navigator] {
        AccountSecurityController::Deps deps = AccountSecurityController::Deps::fromRegistry(*registry);
        const NavigationService navigation(navigator);
        deps.toNamedForResult = [navigation](QString path, QVariant arguments) {
            return navigation.toNamedForResult(std::move(path), std::move(arguments));
        };
        if (const auto update = registry->findOrNull<UpdateService>())
            deps.showUpdateDialog = [update](bool mandatory) { return showUpdateDialog(update, mandatory); };
        deps.pickLockWait = [](int current) { return showLockAfterDialog(current); };
        return std::make_shared<AccountSecurityController>(std::move(deps));
    });
}

} // namespace qm
