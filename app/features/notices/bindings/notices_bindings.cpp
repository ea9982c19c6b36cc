#include "app/features/notices/bindings/notices_bindings.h"

#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/message_person_controller.h"
#include "app/features/notices/controllers/admin_conversations.h"
#include "app/features/notices/controllers/admin_inbox_controller.h"
#include "app/features/notices/controllers/member_conversations.h"
#include "app/features/notices/controllers/notice_compose_controller.h"
#include "app/features/notices/controllers/space_notices_controller.h"
#include "app/features/notices/notice_flags.h"
#include "app/features/notices/views/admin_inbox_view.h"

namespace qm {

void MyAdminAlertBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString id = route.param(QStringLiteral("alertId"));
    registry->lazyPut<MyAdminAlertController>(
        [registry, id] { return std::make_shared<MyAdminAlertController>(id, noticesService(*registry)); });
}

void NoticeDetailBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString id = route.param(QStringLiteral("noticeId"));
    registry->lazyPut<NoticeDetailController>(
        [registry, id] { return std::make_shared<NoticeDetailController>(id, noticesService(*registry)); });
}

void QuillmereConversationBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<QuillmereConversationController>(
        [registry] { return std::make_shared<QuillmereConversationController>(noticesService(*registry)); });
}

void SpaceNoticesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString id = route.param(QStringLiteral("spaceId"));
    registry->lazyPut<SpaceNoticesController>(
        [registry, id] { return std::make_shared<SpaceNoticesController>(noticesService(*registry), id); });
}

void NoticeComposeBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    NoticeComposeController::Options options;
    options.initialSpaceIds = NoticeComposeController::spaceIdsOf(route.arguments);
    options.clock = &route.clock();
    registry->lazyPut<NoticeComposeController>([registry, options] {
        return std::make_shared<NoticeComposeController>(noticesService(*registry), options);
    });
}

void NoticeEditBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    NoticeComposeController::Options options;
    options.noticeId = route.param(QStringLiteral("noticeId"));
    options.clock = &route.clock();
    registry->lazyPut<NoticeComposeController>([registry, options] {
        return std::make_shared<NoticeComposeController>(noticesService(*registry), options);
    });
}

void AdminNoticeBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString id = route.param(QStringLiteral("noticeId"));
    registry->lazyPut<AdminNoticeController>(
        [registry, id] { return std::make_shared<AdminNoticeController>(noticesService(*registry), id); });
}

void AdminAlertBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString id = route.param(QStringLiteral("alertId"));
    registry->lazyPut<AdminAlertController>(
        [registry, id] { return std::make_shared<AdminAlertController>(noticesService(*registry), id); });
}

void AdminThreadBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString id = route.param(QStringLiteral("threadId"));
    registry->lazyPut<AdminThreadController>(
        [registry, id] { return std::make_shared<AdminThreadController>(noticesService(*registry), id); });
}

void AdminInboxBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    registry->lazyPut<AdminInboxController>([registry] {
        return std::make_shared<AdminInboxController>(
            noticesService(*registry), FeatureSwitch(adminAlertsEnabled, registry),
            FeatureSwitch(classNoticesEnabled, registry), adminMessagesEnabled(registry));
    });
    const QString pane = AdminInboxView::paneTag;
    registry->lazyPut<AdminNoticeController>(
        [registry] { return std::make_shared<AdminNoticeController>(noticesService(*registry)); }, pane);
    registry->lazyPut<AdminAlertController>(
        [registry] { return std::make_shared<AdminAlertController>(noticesService(*registry)); }, pane);
    registry->lazyPut<AdminThreadController>(
        [registry] { return std::make_shared<AdminThreadController>(noticesService(*registry)); }, pane);
    registry->lazyPut<MessagePersonController>([registry, clock] {
        return std::make_shared<MessagePersonController>(noticesService(*registry), clock);
    });
}

} // namespace qm
