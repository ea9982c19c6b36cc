#include "app/features/tests/choose/choose_test_questions_binding.h"

#include "app/features/tests/choose/choose_test_questions_controller.h"
#include "platform/state/router.h"

#include <stdexcept>

namespace qm {

void ChooseTestQuestionsBinding::dependencies(const RouteContext& route)
{
    if (!route.arguments.canConvert<CuratedTestDraft>() ||
        route.arguments.metaType() != QMetaType::fromType<CuratedTestDraft>())
        throw std::invalid_argument("the question chooser needs a CuratedTestDraft");
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const CuratedTestDraft draft = route.arguments.value<CuratedTestDraft>();
    registry->lazyPut<ChooseTestQuestionsController>([registry, navigator, clock, draft] {
        return std::make_shared<ChooseTestQuestionsController>(
            draft, ChooseTestQuestionsController::Deps::fromRegistry(*registry, navigator, clock));
    });
}

} // namespace qm
