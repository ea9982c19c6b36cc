#include "app/features/disputes/bindings/disputes_bindings.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/disputes/controllers/class_disputes_controller.h"
#include "app/features/disputes/controllers/dispute_thread_controller.h"
#include "app/features/disputes/controllers/disputes_controller.h"
#include "app/features/disputes/controllers/tutor_disputes_controller.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QPointer>

namespace qm {

void DisputesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<DisputesController>([registry, navigator] {
        DisputesController::Deps deps;
        deps.disputes = registry->find<DisputeService>();
        deps.toNamed = [nav = QPointer<Navigator>(navigator)](const QString& path) {
            if (nav) NavigationService(nav.data()).toNamed(path);
        };
        deps.tutorFirst = [registry] { return tutorFirstDisputesEnabled(registry); };
        deps.messages = [registry] { return disputeMessagesEnabled(registry); };
        deps.remark = [registry] { return keyChangeRemarkEnabled(registry); };
        return std::make_shared<DisputesController>(std::move(deps));
    });
}

namespace {

std::function<void(const QString&)> pusher(Navigator* navigator)
{
    return [nav = QPointer<Navigator>(navigator)](const QString& path) {
        if (nav) NavigationService(nav.data()).toNamed(path);
    };
}

} // namespace

void ClassDisputesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString spaceId = route.param(QStringLiteral("spaceId"));
    auto toNamed = pusher(route.navigator);
    registry->lazyPut<ClassDisputesController>(
        [registry, spaceId, toNamed] {
            return std::make_shared<ClassDisputesController>(
                registry->find<DisputeService>(), spaceId, toNamed,
                [registry] { return disputeMessagesEnabled(registry); },
                [registry] { return tutorFirstDisputesEnabled(registry); });
        },
        spaceId);
}

void TutorDisputesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    Navigator* navigator = route.navigator;
    registry->lazyPut<TutorDisputesController>([registry, clock, navigator] {
        TutorDisputesController::Deps deps;
        deps.disputes = registry->find<DisputeService>();
        deps.toNamed = pusher(navigator);
        deps.toNamedForResult = [nav = QPointer<Navigator>(navigator)](QString path, QVariant arguments) {
            return NavigationService(nav.data()).toNamedForResult(std::move(path), std::move(arguments));
        };
        deps.messages = [registry] { return disputeMessagesEnabled(registry); };
        deps.clock = clock;
        return std::make_shared<TutorDisputesController>(std::move(deps));
    });
}

void TutorDisputeEditBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString disputeId = route.param(QStringLiteral("disputeId"));
    std::optional<qm::api::SmeQueueItem> item;
    if (route.arguments.canConvert<qm::api::SmeQueueItem>() &&
        route.arguments.metaType() == QMetaType::fromType<qm::api::SmeQueueItem>())
        item = route.arguments.value<qm::api::SmeQueueItem>();
    Navigator* navigator = route.navigator;
    registry->lazyPut<TutorDisputeEditController>(
        [registry, disputeId, item, navigator] {
            TutorDisputeEditController::Deps deps;
            deps.disputes = registry->find<DisputeService>();
            deps.backWithResult = [nav = QPointer<Navigator>(navigator)](QVariant result) {
                if (nav) NavigationService(nav.data()).backWithResult(result);
            };
            deps.back = [nav = QPointer<Navigator>(navigator)] {
                if (nav) NavigationService(nav.data()).backOr(Routes::tutorDisputes);
            };
            return std::make_shared<TutorDisputeEditController>(std::move(deps), disputeId, item);
        },
        disputeId);
}

void DisputeThreadBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    const QString disputeId = route.param(QStringLiteral("disputeId"));
    registry->lazyPut<DisputeThreadController>(
        [registry, clock, disputeId] {
            return std::make_shared<DisputeThreadController>(registry->find<DisputeService>(), disputeId,
                                                             clock);
        },
        disputeId);
}

} // namespace qm
