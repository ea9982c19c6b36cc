#include "app/features/manage/bindings/manage_binding.h"

#include "app/core/common/kept_alive.h"
#include "app/features/manage/controllers/manage_controller.h"

namespace qm {

void ManageBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    KeptAlive::put<ManageController>(
        [registry] {
            return std::make_shared<ManageController>(ManageController::Deps::fromRegistry(registry));
        },
        *registry);
}

} // namespace qm
