#include "app/features/tests/detail/bindings/test_detail_binding.h"

#include "app/features/tests/detail/controllers/test_detail_controller.h"
#include "platform/state/clock.h"

#include <QTimer>

#include <stdexcept>

namespace qm {

void TestDetailBinding::dependencies(const RouteContext& route)
{
    const QString testId = route.param(QStringLiteral("testId"));
    if (testId.isEmpty()) throw std::invalid_argument("the test page needs a test id");
    ServiceRegistry* registry = &route.services();
    if (registry->isConstructed<TestDetailController>(testId)) {
        std::weak_ptr<TestDetailController> live = registry->find<TestDetailController>(testId);
        QTimer::singleShot(0, [live] {
            if (auto controller = live.lock(); controller && !controller->isClosed()) controller->load();
        });
        return;
    }
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<TestDetailController>(
        [registry, testId, navigator, clock] {
            auto deps = TestDetailController::Deps::fromRegistry(*registry, testId, navigator);
            deps.clock = clock;
            return std::make_shared<TestDetailController>(std::move(deps));
        },
        testId);
}

} // namespace qm
