#include "app/features/question_sufficiency/bindings/sufficiency_bindings.h"

#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/vetting/question_sufficiency_service.h"
#include "app/features/question_sufficiency/controllers/sufficiency_course_controller.h"
#include "app/features/question_sufficiency/controllers/sufficiency_list_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QVariantMap>

namespace qm {

void SufficiencyListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<SufficiencyListController>([registry, navigator, clock] {
        return std::make_shared<SufficiencyListController>(registry->find<QuestionSufficiencyService>(),
                                                           registry->find<DisciplineAdminService>(),
                                                           navigator, *clock);
    });
}

void SufficiencyCourseBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString courseId = route.param(QStringLiteral("courseId"));
    std::optional<QString> title;
    if (route.arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant value = route.arguments.toMap().value(QStringLiteral("title"));
        if (value.typeId() == QMetaType::QString) title = value.toString();
    } else if (route.hasParam(QStringLiteral("title"))) {
        title = route.param(QStringLiteral("title"));
    }
    registry->lazyPut<SufficiencyCourseController>([registry, navigator, courseId, title] {
        return std::make_shared<SufficiencyCourseController>(registry->find<QuestionSufficiencyService>(),
                                                             navigator, courseId, title);
    });
}

} // namespace qm
