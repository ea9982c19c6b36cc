// The desktop toast layers: the freedesktop notifications over D-Bus (unavailable without a bus
// or without a notification service; Notify, clicks through ActionInvoked, replacing, escaping
// for services that read markup) on a private bus with a fake service, and the portable toast
// table of the Windows toasts (its document, escaping and activation).
#include "app/core/platform/desktop_toast_table.h"
#include "app/core/platform/linux/dbus_desktop_toasts.h"

#include "fake_notification_server.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using qm::DBusDesktopToasts;
using qm::TableDesktopToasts;
using qm::Toast;
using qm::ToastSetup;
using qm::testing::FakeNotificationServer;
using qm::testing::finish;
using qm::testing::spinUntil;

Toast toast(quint32 id, const QString& title, std::optional<QString> payload)
{
    Toast t;
    t.id = id;
    t.title = title;
    t.body = QStringLiteral("Open Quillmere to read it.");
    t.payload = std::move(payload);
    return t;
}

TEST(DBusDesktopToastsTest, WithoutASessionBusTheToastsAreUnavailable)
{
    const QString name = QStringLiteral("qm-toasts-nobus");
    {
        DBusDesktopToasts toasts(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/qm-no-bus"), name));
        EXPECT_FALSE(toasts.available());
        EXPECT_EQ(finish(toasts.setUp(ToastSetup::quillmere(), [](const QString&) {}))->value, false);
        EXPECT_EQ(finish(toasts.show(toast(1, QStringLiteral("New message"), std::nullopt)))->value, false);
    }
    QDBusConnection::disconnectFromBus(name);
}

// A private bus daemon for one test.
class PrivateBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                                       QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted(5000));
        QByteArray line;
        while (!line.contains('\n') && bus.waitForReadyRead(5000))
            line += bus.readAllStandardOutput();
        address = QString::fromUtf8(line).trimmed();
        ASSERT_FALSE(address.isEmpty());
        server = std::make_unique<FakeNotificationServer>(QDBusConnection::connectToBus(address, serverName));
        client = std::make_unique<DBusDesktopToasts>(QDBusConnection::connectToBus(address, clientName));
        ASSERT_TRUE(client->available());
    }

    void TearDown() override
    {
        client.reset();
        server.reset();
        QDBusConnection::disconnectFromBus(clientName);
        QDBusConnection::disconnectFromBus(serverName);
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished(5000);
        }
    }

    bool setUp()
    {
        const auto ready =
            finish(client->setUp(ToastSetup::quillmere(), [this](const QString& p) { clicked.append(p); }));
        return ready->succeeded() && ready->value == true;
    }

    bool shown(const Toast& t)
    {
        const auto result = finish(client->show(t));
        return result->succeeded() && result->value == true;
    }

    const QString serverName = QStringLiteral("qm-toasts-server");
    const QString clientName = QStringLiteral("qm-toasts-client");
    QProcess bus;
    QString address;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<DBusDesktopToasts> client;
    QStringList clicked;
};

TEST_F(PrivateBusTest, ABusWithoutANotificationServiceShowsNothing)
{
    EXPECT_FALSE(setUp());
    EXPECT_FALSE(shown(toast(1, QStringLiteral("New message"), QStringLiteral("/home/chat/c/c1"))));
}

TEST_F(PrivateBusTest, ShowsToastsAndHandsBackThePayloadOfAClick)
{
    ASSERT_TRUE(server->publish());
    ASSERT_TRUE(setUp());

    ASSERT_TRUE(
        shown(toast(7, QStringLiteral("New message in <b>Physics</b>"), QStringLiteral("/home/chat/c/c1"))));
    ASSERT_TRUE(shown(toast(8, QStringLiteral("New message"), std::nullopt)));
    ASSERT_EQ(server->calls.size(), 2);
    const auto& first = server->calls[0];
    EXPECT_EQ(first.appName, QStringLiteral("Quillmere"));
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, QStringLiteral("New message in <b>Physics</b>")); // the summary is plain text
    EXPECT_EQ(first.body, QStringLiteral("Open Quillmere to read it."));
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open")}));
    EXPECT_TRUE(server->calls[1].actions.isEmpty()); // nothing to open

    // Clicks on the body of our toast only; another action or another id is ignored.
    server->emitSignal(QStringLiteral("ActionInvoked"), {uint(100), QStringLiteral("other")});
    server->emitSignal(QStringLiteral("ActionInvoked"), {uint(555), QStringLiteral("default")});
    server->emitSignal(QStringLiteral("ActionInvoked"), {uint(101), QStringLiteral("default")});
    server->emitSignal(QStringLiteral("ActionInvoked"), {uint(100), QStringLiteral("default")});
    ASSERT_TRUE(spinUntil([&] { return !clicked.isEmpty(); }));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("/home/chat/c/c1")});

    // The same toast id again replaces the notification it showed.
    ASSERT_TRUE(shown(toast(7, QStringLiteral("New message in Physics"), QStringLiteral("/home/chat/c/c1"))));
    EXPECT_EQ(server->calls.last().replacesId, 100u);

    // Once closed, a late click finds nothing.
    server->emitSignal(QStringLiteral("NotificationClosed"), {uint(100), uint(2)});
    server->emitSignal(QStringLiteral("ActionInvoked"), {uint(100), QStringLiteral("default")});
    ASSERT_TRUE(shown(toast(9, QStringLiteral("New message"), std::nullopt))); // a round trip after both
    EXPECT_EQ(clicked.size(), 1);
    ASSERT_TRUE(shown(toast(7, QStringLiteral("New message"), QStringLiteral("/home/chat/c/c1"))));
    EXPECT_EQ(server->calls.last().replacesId, 0u);
}

TEST_F(PrivateBusTest, BodiesAreEscapedForServicesThatReadMarkup)
{
    server->capabilities.append(QStringLiteral("body-markup"));
    ASSERT_TRUE(server->publish());
    ASSERT_TRUE(setUp());
    Toast t = toast(1, QStringLiteral("New message"), std::nullopt);
    t.body = QStringLiteral("<a href=\"x\">R&D</a>");
    ASSERT_TRUE(shown(t));
    EXPECT_EQ(server->calls[0].body, QStringLiteral("&lt;a href=&quot;x&quot;&gt;R&amp;D&lt;/a&gt;"));
}

// --- The portable toast table ---

TEST(TableDesktopToastsTest, TheDocumentEscapesEveryValue)
{
    Toast t = toast(3, QStringLiteral("New message in <Tom & \"Jo's\">"), QStringLiteral("/home/chat/c/a&b"));
    EXPECT_EQ(
        TableDesktopToasts::document(t),
        QStringLiteral("<toast launch=\"/home/chat/c/a&amp;b\"><visual><binding template=\"ToastGeneric\">"
                             "<text>New message in &lt;Tom &amp; &quot;Jo&apos;s&quot;&gt;</text>"
                             "<text>Open Quillmere to read it.</text></binding></visual></toast>"));
    t.payload.reset();
    EXPECT_TRUE(TableDesktopToasts::document(t).startsWith(QStringLiteral("<toast><visual>")));
    EXPECT_EQ(TableDesktopToasts::tag(4000000000u), QStringLiteral("4000000000"));
}

TEST(TableDesktopToastsTest, SetUpShowAndActivationGoThroughTheTable)
{
    TableDesktopToasts none{qm::ToastFunctions{}};
    EXPECT_FALSE(none.available());
    EXPECT_EQ(finish(none.setUp(ToastSetup::quillmere(), [](const QString&) {}))->value, false);

    QString registeredId;
    qm::ToastFunctions::Activated activate;
    QStringList tags;
    bool accept = true;
    qm::ToastFunctions table;
    table.initialize = [&](const ToastSetup& setup, qm::ToastFunctions::Activated onActivated) {
        registeredId = setup.appUserModelId;
        activate = std::move(onActivated);
        return accept;
    };
    table.show = [&](const QString& tag, const QString&) {
        tags.append(tag);
        return true;
    };

    TableDesktopToasts toasts(table);
    EXPECT_EQ(finish(toasts.show(toast(1, QStringLiteral("x"), std::nullopt)))->value, false); // not set up

    QStringList clicked;
    ASSERT_EQ(
        finish(toasts.setUp(ToastSetup::quillmere(), [&](const QString& p) { clicked.append(p); }))->value,
        true);
    EXPECT_EQ(registeredId, QStringLiteral("Quillmere.Desktop"));
    EXPECT_EQ(finish(toasts.show(toast(12, QStringLiteral("x"), std::nullopt)))->value, true);
    EXPECT_EQ(tags, QStringList{QStringLiteral("12")});

    activate(QString()); // a toast without a launch text
    activate(QStringLiteral("/home/chat/c/c1"));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("/home/chat/c/c1")});

    accept = false;
    EXPECT_EQ(finish(toasts.setUp(ToastSetup::quillmere(), [](const QString&) {}))->value, false);
    EXPECT_EQ(finish(toasts.show(toast(1, QStringLiteral("x"), std::nullopt)))->value, false);
}

} // namespace
