#include "app/features/review/bindings/review_code_binding.h"

#include "app/features/review/controllers/review_code_controller.h"

namespace qm {

void ReviewCodeBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<ReviewCodeController>([registry, navigator] {
        return std::make_shared<ReviewCodeController>(
            ReviewCodeController::Deps::fromRegistry(*registry, navigator));
    });
}

} // namespace qm
