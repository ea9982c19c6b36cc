#include "app/features/notifications/bindings/notifications_binding.h"

#include "app/core/notifications/notification_service.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/seams/score_change_hook.h"
#include "app/features/notifications/controllers/notifications_controller.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

namespace qm {

void NotificationsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    registry->lazyPut<NotificationsController>([registry, clock] {
        NotificationsController::Options options;
        options.notifications = registry->find<NotificationService>();
        options.scoreChanges = registry->findOrNull<ScoreChangeHook>();
        options.notices = registry->findOrNull<ClassNoticesService>();
        options.registry = registry;
        options.clock = clock;
        return std::make_shared<NotificationsController>(std::move(options));
    });
}

} // namespace qm
