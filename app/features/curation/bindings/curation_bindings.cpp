#include "app/features/curation/bindings/curation_bindings.h"

#include "app/features/curation/controllers/curation_editor_controller.h"
#include "app/features/curation/controllers/curation_queue_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

QString CurationEditorBinding::tagOf(const RouteContext& route)
{
    return route.param(QStringLiteral("curationId"));
}

void CurationEditorBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString id = tagOf(route);
    registry->lazyPut<CurationEditorController>(
        [registry, id] {
            return std::make_shared<CurationEditorController>(
                id, CurationEditorController::Deps::fromRegistry(*registry));
        },
        id);
}

void CurationQueueBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<CurationQueueController>([registry] {
        return std::make_shared<CurationQueueController>(
            CurationQueueController::Deps::fromRegistry(*registry));
    });
}

} // namespace qm
