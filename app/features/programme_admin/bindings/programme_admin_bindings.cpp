#include "app/features/programme_admin/bindings/programme_admin_bindings.h"

#include "app/core/preferences/feature_switches.h"
#include "app/features/programme_admin/controllers/programme_manage_controller.h"
#include "app/features/programme_admin/controllers/programme_subjects_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

void ProgrammeManageBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    ProgrammeManageController::Inputs inputs;
    inputs.programmeId = route.param(QStringLiteral("programmeId"));
    inputs.removeStudentsEnabled = FeatureSwitch(stageRemoveStudentsEnabled, registry);
    inputs.noticesEnabled = FeatureSwitch(classNoticesEnabled, registry);
    registry->lazyPut<ProgrammeManageController>([registry, navigator, inputs] {
        return std::make_shared<ProgrammeManageController>(
            inputs, ProgrammeManageController::Deps::fromRegistry(registry, navigator));
    });
}

QString ProgrammeSubjectsBinding::tagOf(const QString& programmeId, const QString& stageId)
{
    return stageId.isEmpty() ? programmeId : programmeId + QLatin1Char('/') + stageId;
}

void ProgrammeSubjectsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    ProgrammeSubjectsController::Inputs inputs;
    inputs.programmeId = route.param(QStringLiteral("programmeId"));
    const QString stageId = route.param(QStringLiteral("stageId"));
    if (!stageId.isEmpty()) inputs.stageId = stageId;
    inputs.multiReference = FeatureSwitch(multiReferenceEnabled, registry);
    inputs.removeStudentsEnabled = FeatureSwitch(stageRemoveStudentsEnabled, registry);
    inputs.mainCourseEnabled = FeatureSwitch(subjectMainCourseEnabled, registry);
    registry->lazyPut<ProgrammeSubjectsController>(
        [registry, navigator, inputs] {
            return std::make_shared<ProgrammeSubjectsController>(
                inputs, ProgrammeSubjectsController::Deps::fromRegistry(registry, navigator));
        },
        tagOf(inputs.programmeId, stageId));
}

} // namespace qm
