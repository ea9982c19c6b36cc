#include "app/features/privacy/bindings/privacy_binding.h"

#include "app/core/organisation/people/privacy_service.h"
#include "app/features/privacy/controllers/privacy_controller.h"
#include "app/features/privacy/views/privacy_view.h"

namespace qm {

void PrivacyBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<PrivacyService>([registry] { return makePrivacyService(*registry); });
    registry->lazyPut<PrivacyController>([registry] {
        PrivacyController::Deps deps = PrivacyController::Deps::fromRegistry(*registry);
        deps.confirmErase = [] { return showEraseConfirmation(); };
        return std::make_shared<PrivacyController>(std::move(deps));
    });
}

} // namespace qm
