#include "app/features/unknown_link/bindings/unknown_link_binding.h"

#include "app/features/unknown_link/controllers/unknown_link_controller.h"

namespace qm {

void UnknownLinkBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<UnknownLinkController>(
        [registry] { return std::make_shared<UnknownLinkController>(registry); });
}

} // namespace qm
