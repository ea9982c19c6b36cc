#include "app/features/tests/create/test_create_binding.h"

#include "app/features/tests/create/test_create_controller.h"
#include "platform/state/router.h"

namespace qm {

void TestCreateBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const QVariant arguments = route.arguments;
    registry->lazyPut<TestCreateController>([registry, navigator, clock, arguments] {
        return std::make_shared<TestCreateController>(
            TestCreateController::Deps::fromRegistry(*registry, navigator, clock), arguments);
    });
}

} // namespace qm
