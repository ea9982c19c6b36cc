#include "app/features/vasks/bindings/archived_vasks_binding.h"

#include "app/features/vasks/controllers/archived_vasks_controller.h"

namespace qm {

void ArchivedVasksBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<ArchivedVasksController>([registry, navigator] {
        return std::make_shared<ArchivedVasksController>(
            ArchivedVasksController::Deps::forVasks(*registry, navigator));
    });
}

void ClassArchivedCoursesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    registry->lazyPut<ArchivedVasksController>(
        [registry, navigator, spaceId] {
            return std::make_shared<ArchivedVasksController>(
                ArchivedVasksController::Deps::forClassCourses(*registry, navigator, spaceId));
        },
        spaceId);
}

} // namespace qm
