#include "app/features/sme_disciplines/bindings/sme_bindings.h"

#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/features/sme_disciplines/controllers/sme_library_controller.h"
#include "app/features/sme_disciplines/controllers/sme_requests_controller.h"
#include "platform/state/registry.h"

namespace qm {

void SmeLibraryBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    registry->lazyPut<SmeLibraryController>([registry, clock] {
        return std::make_shared<SmeLibraryController>(registry->find<SmeDisciplinesService>(), *clock);
    });
}

void SmeRequestsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<SmeRequestsController>([registry] {
        return std::make_shared<SmeRequestsController>(registry->find<SmeDisciplinesService>());
    });
}

} // namespace qm
