#include "app/features/player/bindings/test_player_binding.h"

#include "app/core/flash/vasker_flag.h"
#include "app/features/player/controllers/test_player_controller.h"

#include <stdexcept>

namespace qm {

bool TestPlayerBinding::isFlash(const RouteContext& route)
{
    return route.param(flashParam) == QStringLiteral("1");
}

bool TestPlayerBinding::isGoFlow(const RouteContext& route)
{
    return isFlash(route) && flash::flashMascotEnabled(&route.services());
}

void TestPlayerBinding::dependencies(const RouteContext& route)
{
    const QString testId = route.param(QStringLiteral("testId"));
    const QString attemptId = route.param(QStringLiteral("attemptId"));
    if (testId.isEmpty() || attemptId.isEmpty())
        throw std::invalid_argument("The test player needs a test id and an attempt id");
    const bool flash = isFlash(route);
    const bool goFlow = isGoFlow(route);
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<TestPlayerController>(
        [registry, navigator, clock, testId, attemptId, flash, goFlow] {
            auto deps = TestPlayerController::Deps::fromRegistry(registry, navigator, testId, attemptId,
                                                                 flash, goFlow);
            deps.clock = clock;
            return std::make_shared<TestPlayerController>(std::move(deps));
        },
        attemptId);
}

} // namespace qm
