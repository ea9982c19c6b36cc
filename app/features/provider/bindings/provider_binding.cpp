#include "app/features/provider/bindings/provider_binding.h"

#include "app/core/organisation/money/provider_class_service.h"
#include "app/features/provider/controllers/class_roster_controller.h"
#include "app/features/provider/controllers/my_enrolments_controller.h"
#include "app/features/provider/controllers/provider_classes_controller.h"

namespace qm {

namespace {
void ensureService(const RouteContext& route) { ProviderClassService::ensureRegistered(route.services()); }
} // namespace

void ProviderClassesBinding::dependencies(const RouteContext& route)
{
    ensureService(route);
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<ProviderClassesController>([registry, navigator] {
        return std::make_shared<ProviderClassesController>(
            ProviderClassesController::Deps::fromRegistry(*registry, navigator));
    });
}

void ClassRosterBinding::dependencies(const RouteContext& route)
{
    ensureService(route);
    ServiceRegistry* registry = &route.services();
    const QString classId = route.param(QStringLiteral("classId"));
    registry->lazyPut<ClassRosterController>(
        [registry, classId] {
            return std::make_shared<ClassRosterController>(
                ClassRosterController::Deps::fromRegistry(*registry, classId));
        },
        classId);
}

void MyEnrolmentsBinding::dependencies(const RouteContext& route)
{
    ensureService(route);
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    registry->lazyPut<MyEnrolmentsController>([registry, clock] {
        return std::make_shared<MyEnrolmentsController>(MyEnrolmentsController::Deps::fromRegistry(*registry),
                                                        clock);
    });
}

} // namespace qm
