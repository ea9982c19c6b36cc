#include "app/features/my_space/bindings/hierarchy_bindings.h"

#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/shared_ui/programmes_entry.h"
#include "app/core/shared_ui/study_feed_binding.h"
#include "app/features/my_space/controllers/hierarchy_controllers.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

HierarchyLevelController::RouteIds idsOf(const RouteContext& route)
{
    HierarchyLevelController::RouteIds ids;
    ids.courseId = route.param(QStringLiteral("courseId"));
    ids.moduleId = route.param(QStringLiteral("moduleId"));
    ids.subtopicId = route.param(QStringLiteral("subtopicId"));
    const QString group = route.param(QStringLiteral("groupSpaceId"));
    if (!group.isEmpty()) ids.groupSpaceId = group;
    return ids;
}

template <class C>
void registerLevel(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const HierarchyLevelController::RouteIds ids = idsOf(route);
    registry->lazyPut<C>(
        [registry, navigator, clock, ids] {
            return std::make_shared<C>(
                HierarchyLevelController::Deps::fromRegistry(*registry, navigator, clock), ids);
        },
        hierarchyTag(route));
}

} // namespace

QString hierarchyTag(const RouteContext& route)
{
    for (const char* key : {"subtopicId", "moduleId", "courseId"}) {
        const QString id = route.param(QString::fromLatin1(key));
        if (!id.isEmpty()) return id + u'@' + route.param(QStringLiteral("groupSpaceId"));
    }
    return {};
}

void CoursesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<CoursesController>([registry, navigator, clock] {
        return std::make_shared<CoursesController>(
            HierarchyLevelController::Deps::fromRegistry(*registry, navigator, clock));
    });
    registerStudyFeed(route);
    if (registry->isRegistered<ProgrammesService>())
        registry->lazyPut<ProgrammesEntryController>([registry, navigator] {
            return std::make_shared<ProgrammesEntryController>(registry->find<ProgrammesService>(),
                                                               navigator);
        });
}

void ModulesBinding::dependencies(const RouteContext& route) { registerLevel<ModulesController>(route); }
void SubtopicsBinding::dependencies(const RouteContext& route) { registerLevel<SubtopicsController>(route); }
void KnowledgePointsBinding::dependencies(const RouteContext& route)
{
    registerLevel<KnowledgePointsController>(route);
}

} // namespace qm
