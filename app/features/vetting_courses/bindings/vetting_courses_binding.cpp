#include "app/features/vetting_courses/bindings/vetting_courses_binding.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/features/vetting_courses/controllers/vetting_courses_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

namespace {

QCoro::Task<std::optional<QVariant>> vcbOpen(Navigator* navigator, QString route, QVariant arguments)
{
    auto shown = NavigationService(navigator).toNamedForResult(std::move(route), std::move(arguments));
    co_return co_await std::move(shown);
}

} // namespace

void VettingCoursesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<VettingCoursesController>([registry, navigator, clock] {
        return std::make_shared<VettingCoursesController>(
            difficultyChecksEnabled(registry), registry->find<QuestionBankService>(),
            [navigator](QString path, QVariant arguments) {
                return vcbOpen(navigator, std::move(path), std::move(arguments));
            },
            [navigator] { NavigationService(navigator).backOr(Routes::homeFeed); }, *clock);
    });
}

} // namespace qm
