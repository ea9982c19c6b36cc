#include "app/features/programme_admin/bindings/programme_admin_bindings.h"

#include "app/core/preferences/feature_switches.h"
#include "app/features/programme_admin/controllers/programme_manage_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

void ProgrammeManageBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    ProgrammeManageController::Inputs inputs;
    inputs.programmeId = route.param(QStringLiteral("programmeId"));
    inputs.removeStudentsEnabled = stageRemoveStudentsEnabled(registry);
    inputs.noticesEnabled = classNoticesEnabled(registry);
    registry->lazyPut<ProgrammeManageController>([registry, navigator, inputs] {
        return std::make_shared<ProgrammeManageController>(inputs,
                                                           ProgrammeManageController::Deps::fromRegistry(registry, navigator));
    });
}

} // namespace qm
