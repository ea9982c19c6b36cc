#include "app/features/subscriptions/bindings/subscriptions_binding.h"

#include "app/features/subscriptions/controllers/subscriptions_controller.h"

namespace qm {

void SubscriptionsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<SubscriptionsController>([registry] {
        return std::make_shared<SubscriptionsController>(
            SubscriptionsController::Deps::fromRegistry(*registry));
    });
}

} // namespace qm
