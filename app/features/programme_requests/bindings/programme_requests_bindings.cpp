#include "app/features/programme_requests/bindings/programme_requests_bindings.h"

#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/message_person_controller.h"
#include "app/features/programme_requests/controllers/class_request_queue_controller.h"
#include "app/features/programme_requests/controllers/programme_admin_list_controller.h"
#include "app/features/programme_requests/controllers/programme_create_controller.h"
#include "app/features/programme_requests/controllers/programme_request_queue_controller.h"
#include "app/features/programme_requests/controllers/verification_queue_controller.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

void ProgrammeAdminListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    registry->lazyPut<ProgrammeAdminListController>([registry, navigator, clock] {
        return std::make_shared<ProgrammeAdminListController>(
            ProgrammeAdminListController::Deps::fromRegistry(registry, navigator, clock));
    });
}

void ProgrammeCreateBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    ProgrammeCreateController::Inputs inputs =
        ProgrammeCreateController::Inputs::fromArguments(route.arguments);
    inputs.multiReference = multiReferenceEnabled(registry);
    registry->lazyPut<ProgrammeCreateController>([registry, navigator, inputs] {
        return std::make_shared<ProgrammeCreateController>(
            inputs, ProgrammeCreateController::Deps::fromRegistry(registry, navigator));
    });
}

void VerificationQueueBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    registry->lazyPut<VerificationQueueController>([registry] {
        return std::make_shared<VerificationQueueController>(
            VerificationQueueController::Deps::fromRegistry(registry));
    });
    registry->lazyPut<NodeRequestQueueController>([registry] {
        return std::make_shared<NodeRequestQueueController>(
            NodeRequestQueueController::Deps::fromRegistry(registry));
    });
    registry->lazyPut<MessagePersonController>([registry, clock] {
        return std::make_shared<MessagePersonController>(registry->find<ClassNoticesService>(), clock);
    });
}

void ClassRequestQueueBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<ClassRequestQueueController>([registry] {
        return std::make_shared<ClassRequestQueueController>(
            ClassRequestQueueController::Deps::fromRegistry(registry));
    });
}

void ProgrammeRequestQueueBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<ProgrammeRequestQueueController>([registry, navigator] {
        return std::make_shared<ProgrammeRequestQueueController>(
            ProgrammeRequestQueueController::Deps::fromRegistry(registry, navigator));
    });
}

} // namespace qm
