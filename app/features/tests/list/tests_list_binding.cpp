#include "app/features/tests/list/tests_list_binding.h"

#include "app/features/tests/list/tests_list_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

void TestsListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const QVariant arguments = route.arguments;
    registry->lazyPut<TestsListController>([registry, navigator, clock, arguments] {
        return std::make_shared<TestsListController>(
            TestsListController::Deps::fromRegistry(*registry, navigator, clock), arguments);
    });
}

} // namespace qm
