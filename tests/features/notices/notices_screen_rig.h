#pragma once
// The notices screens over the screen harness: the demo service, ClassNoticesService over it
// (as the student, or any demo account), the notice switches, and the notices routes with a
// stand-in page for any other route they open. Shots go to shots/notices/.
#include "account_transport.h"
#include "app/core/navigation/routes.h"
#include "app/core/notifications/notification_service.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/features/notices/bindings/notices_bindings.h"
#include "app/features/notices/views/member_conversation_views.h"
#include "app/features/notices/views/space_notices_view.h"
#include "box_switches.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "overlay_settle.h"
#include "qt_printers.h"
#include "request_settle.h"
#include "quillmere_api_client/api/notices_api.h"
#include "quillmere_api_client/api/notifications_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

// The notice switches of a registry, kept in a box of its own.
class NoticeSwitches : public BoxSwitches
{
public:
    using BoxSwitches::BoxSwitches;
    void allOn()
    {
        set(QJsonObject{{"class_notices", true}, {"admin_alerts", true}, {"admin_messages", true}});
    }
};

template <class B, class V>
qm::RouteEntry noticeRoute(const QString& pattern)
{
    qm::RouteEntry entry;
    entry.pattern = pattern;
    entry.binding = std::make_shared<B>();
    entry.view = [](const qm::RouteContext& route) -> QWidget* { return new V(route); };
    return entry;
}

// A page that only shows which route it is, for the routes the notices screens open.
inline qm::RouteEntry standIn(const QString& pattern)
{
    qm::RouteEntry entry;
    entry.pattern = pattern;
    entry.view = [pattern](const qm::RouteContext& route) -> QWidget* {
        auto* label = new QLabel(route.path);
        label->setObjectName(QStringLiteral("stand-in"));
        label->setProperty("pattern", pattern);
        return label;
    };
    return entry;
}

class NoticesScreens : public ::testing::Test
{
protected:
    ScreenHarness screen;
    NoticeSwitches switches{screen.registry()};
    std::shared_ptr<qm::ClassNoticesService> notices;

    // A sheet still open (the person search, the message form) is closed as Escape would, then
    // the requests still on their way end.
    void TearDown() override
    {
        closeOverlays(screen);
        endRequests(screen, _network);
    }

    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/notices"));
        switches.allOn();
        // The demo's times are relative to the real present; the pages' clock starts there too.
        if (screen.fakeClock()) screen.fakeClock()->setNow(QDateTime::currentDateTimeUtc());
        signInAs(demoStudentEmail);
        screen.setRoutes(routes());
    }

    // Every later request goes out as this demo account.
    void signInAs(const char* email)
    {
        auto transport = demoAccountTransport(screen, _network, email);
        notices = std::make_shared<qm::ClassNoticesService>(std::make_shared<qm::api::NoticesApi>(transport));
        screen.registry().remove<qm::ClassNoticesService>({}, true);
        screen.registry().put(notices);
        screen.registry().remove<qm::NotificationService>({}, true);
        screen.registry().put(std::make_shared<qm::NotificationService>(
            std::make_shared<qm::api::NotificationsApi>(transport)));
    }

    virtual std::vector<qm::RouteEntry> routes()
    {
        return {
            noticeRoute<qm::MyAdminAlertBinding, qm::MyAdminAlertView>(qm::Routes::myAdminAlert),
            noticeRoute<qm::NoticeDetailBinding, qm::NoticeDetailView>(qm::Routes::noticeDetail),
            noticeRoute<qm::QuillmereConversationBinding, qm::QuillmereConversationView>(
                qm::Routes::quillmereMessages),
            noticeRoute<qm::SpaceNoticesBinding, qm::SpaceNoticesView>(qm::Routes::spaceNotices),
            standIn(qm::Routes::homeFeed),
        };
    }

    QString shotName(const QString& name) const { return QStringLiteral("notices/") + name; }

private:
    QNetworkAccessManager _network;
};

} // namespace qm::test
