#include "app/features/library/bindings/library_binding.h"

#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/features/library/controllers/library_controller.h"
#include "platform/state/registry.h"

namespace qm {

void LibraryBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<LibraryController>([registry, navigator, clock] {
        LibraryController::Deps deps;
        deps.smes = registry->find<SmeDisciplinesService>();
        deps.disciplines = registry->find<DisciplineAdminService>();
        deps.library = registry->find<LibraryAdminService>();
        deps.navigator = navigator;
        deps.clock = clock;
        if (auto auth = registry->findOrNull<AuthService>()) {
            const auto holds = [&auth](const char* role) {
                return auth->hasGlobalRole(QString::fromLatin1(role));
            };
            deps.mayAdminister = holds("ADMIN") || holds("SUPERVISOR");
            deps.mayManage = deps.mayAdminister || holds("CURATOR");
        }
        deps.libraryTutorsOn = FeatureSwitch(libraryTutorsEnabled, registry);
        deps.outlineOn = FeatureSwitch(outlineMergeEnabled, registry);
        return std::make_shared<LibraryController>(std::move(deps));
    });
}

} // namespace qm
