#include "app/features/result/bindings/test_result_binding.h"

#include "app/core/flash/vasker_flag.h"
#include "app/features/result/controllers/test_result_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

QString TestResultBinding::tagOf(const RouteContext& route)
{
    return route.param(QStringLiteral("attemptId"));
}

void TestResultBinding::dependencies(const RouteContext& route)
{
    const bool mascot = flash::flashMascotEnabled(&route.services());
    route.services().lazyPut<TestResultController>(
        [route, mascot] {
            return std::make_shared<TestResultController>(
                TestResultController::Deps::fromRoute(route, mascot));
        },
        tagOf(route));
}

} // namespace qm
