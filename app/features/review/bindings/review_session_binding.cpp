#include "app/features/review/bindings/review_session_binding.h"

#include "app/features/review/controllers/review_session_controller.h"

namespace qm {

void ReviewSessionBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<ReviewSessionController>([registry, navigator] {
        return std::make_shared<ReviewSessionController>(
            ReviewSessionController::Deps::fromRegistry(*registry, navigator));
    });
}

} // namespace qm
