#include "app/features/vasks/bindings/vasks_binding.h"

#include "app/core/common/kept_alive.h"
#include "app/features/vasks/controllers/my_courses_controller.h"
#include "app/features/vasks/controllers/vasks_controller.h"

namespace qm {

void VasksBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    KeptAlive::put<VasksController>(
        [registry, navigator, clock] {
            return std::make_shared<VasksController>(
                VasksController::Deps::fromRegistry(*registry, navigator, clock));
        },
        *registry);
    KeptAlive::put<MyCoursesController>(
        [registry, navigator, clock] {
            return std::make_shared<MyCoursesController>(
                MyCoursesController::Deps::fromRegistry(*registry, navigator, clock));
        },
        *registry);
}

} // namespace qm
