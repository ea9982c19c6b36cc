// The desktop's request for fewer animations: the service that hands a source's answer to the
// design system's platform answer, the host's and the portal's values, and the settings-portal
// source against a fake portal on a private bus of the test's own.
#include "app/app_entry.h"
#include "app/core/platform/desktop_motion.h"
#include "app/core/platform/linux/portal_desktop_motion.h"
#include "mascot/reduced_motion.h"

#include "log_capture.h"
#include "wait_limit.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Leaves the platform answer as "not known" after each test.
class DesktopMotion : public ::testing::Test
{
protected:
    void TearDown() override { setPlatformReducedMotion(std::nullopt); }
};

TEST_F(DesktopMotion, TheServiceHandsTheAnswerOverAndFollowsItsChanges)
{
    auto source = std::make_unique<FixedDesktopMotion>(true);
    FixedDesktopMotion* desktop = source.get();
    int heard = 0;
    QObject watcher;
    watchPlatformReducedMotion(&watcher, [&] { ++heard; });
    {
        DesktopMotionService service(std::move(source));
        EXPECT_EQ(platformReducedMotion(), true);
        EXPECT_TRUE(resolveReducedMotion(std::nullopt));
        EXPECT_EQ(heard, 1);

        desktop->set(false);
        EXPECT_EQ(platformReducedMotion(), false);
        EXPECT_EQ(service.current(), false);
        desktop->set(std::nullopt);
        EXPECT_EQ(platformReducedMotion(), std::nullopt);
        EXPECT_FALSE(resolveReducedMotion(std::nullopt)); // not known counts as full motion
        EXPECT_TRUE(resolveReducedMotion(true));          // a figure's own choice still wins
        desktop->set(true);
        EXPECT_EQ(heard, 4);
    }
    // Without the service the desktop is no longer followed: not known.
    EXPECT_EQ(platformReducedMotion(), std::nullopt);
}

TEST_F(DesktopMotion, WithoutASourceTheAnswerStaysAsItIs)
{
    setPlatformReducedMotion(true); // as the host of another platform hands it over
    {
        DesktopMotionService service(nullptr);
        EXPECT_EQ(service.current(), std::nullopt);
        EXPECT_EQ(platformReducedMotion(), true);
    }
    EXPECT_EQ(platformReducedMotion(), true);
}

TEST_F(DesktopMotion, TheHostsAndThePortalsValues)
{
    EXPECT_EQ(reducedMotionFromHost(QM_REDUCED_MOTION_ON), true);
    EXPECT_EQ(reducedMotionFromHost(QM_REDUCED_MOTION_OFF), false);
    EXPECT_EQ(reducedMotionFromHost(QM_REDUCED_MOTION_UNKNOWN), std::nullopt);
    EXPECT_EQ(reducedMotionFromHost(7), std::nullopt);

    const QVariant once = QVariant::fromValue(QDBusVariant(false));
    const QVariant twice = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(true))));
    struct Case
    {
        const char* name;
        QVariant value;
        std::optional<bool> reduced;
    } cases[] = {
        {"animations off", QVariant(false), true},
        {"animations on", QVariant(true), false},
        {"in a variant", once, true},
        {"in two variants (Read)", twice, false},
        {"a number", QVariant(0), std::nullopt},
        {"a text", QVariant(QStringLiteral("false")), std::nullopt}, {"nothing", QVariant(), std::nullopt},
        };
    for (const Case& c : cases)
        EXPECT_EQ(reducedMotionFromPortalValue(c.value), c.reduced) << c.name;
}

TEST_F(DesktopMotion, WhereNoSessionBusCanBeNothingIsAskedAndNothingIsKnown)
{
    const char* const names[] = {"DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS", "XDG_RUNTIME_DIR",
                                 "DISPLAY"};
    std::vector<std::optional<QByteArray>> saved;
    for (const char* name : names) {
        saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                        : std::nullopt);
        qunsetenv(name);
    }
    testing::LogCapture log;
    {
        auto portal = std::make_unique<PortalDesktopMotion>();
        EXPECT_TRUE(portal->settled());
        EXPECT_EQ(portal->current(), std::nullopt);
        setPlatformReducedMotion(false);
        DesktopMotionService service(std::move(portal));
        EXPECT_EQ(platformReducedMotion(), std::nullopt);
    }
    EXPECT_TRUE(log.texts(QtWarningMsg).isEmpty());
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    EXPECT_TRUE(log.texts(QtInfoMsg).isEmpty());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) qputenv(names[i], *saved[i]);
    }
}

// --- The settings portal on a private bus ---

constexpr auto fakePortalBus = "qm-fake-settings-portal";
constexpr auto adapterBus = "qm-desktop-motion";

// A portal's settings interface with ReadOne (and the older Read). `animations` empty: it has no
// such setting. With `holdReads` a read's answer waits until the test sends it.
class FakeSettingsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::optional<bool> animations = true;
    bool holdReads = false;
    QStringList asked;
    std::vector<QDBusMessage> held;

    QDBusMessage answerTo(const QDBusMessage& call, bool wrapTwice) const
    {
        const QList<QVariant> args = call.arguments();
        if (!animations || args.size() != 2 ||
            args[0].toString() != QLatin1String("org.gnome.desktop.interface") ||
            args[1].toString() != QLatin1String("enable-animations"))
            return call.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                        QStringLiteral("Requested setting not found"));
        const QVariant value =
            wrapTwice ? QVariant::fromValue(QDBusVariant(QVariant(*animations))) : QVariant(*animations);
        return call.createReply(QVariant::fromValue(QDBusVariant(value)));
    }

public Q_SLOTS:
    QDBusVariant ReadOne(const QString&, const QString&, const QDBusMessage& call)
    {
        return answer(call, QStringLiteral("ReadOne"), false);
    }
    QDBusVariant Read(const QString&, const QString&, const QDBusMessage& call)
    {
        return answer(call, QStringLiteral("Read"), true);
    }

private:
    QDBusVariant answer(const QDBusMessage& call, const QString& method, bool wrapTwice)
    {
        asked << method;
        call.setDelayedReply(true);
        if (holdReads) {
            held.push_back(call);
        } else {
            QDBusConnection(QLatin1String(fakePortalBus)).send(answerTo(call, wrapTwice));
        }
        return {};
    }
};

// A portal from before ReadOne: only Read.
class OlderSettingsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    FakeSettingsPortal* answers = nullptr;

public Q_SLOTS:
    QDBusVariant Read(const QString& ns, const QString& key, const QDBusMessage& call)
    {
        return answers->Read(ns, key, call);
    }
};

class PrivateSettingsBus : public DesktopMotion
{
protected:
    void SetUp() override
    {
        // A session bus of its own with no service folders, so that no portal installed on the
        // machine is started on it.
        ASSERT_TRUE(_folder.isValid());
        const QString config = _folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                .arg(_folder.path())
                .toUtf8());
        file.close();
        _daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                            QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!_daemon.waitForStarted(testing::scaledWaitMs(3000)) ||
            !_daemon.waitForReadyRead(testing::scaledWaitMs(3000)))
            GTEST_SKIP() << "no dbus-daemon here to run a private bus on";
        _address = QString::fromUtf8(_daemon.readLine()).trimmed();
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QLatin1String(fakePortalBus));
        QDBusConnection::disconnectFromBus(QLatin1String(adapterBus));
        _daemon.kill();
        _daemon.waitForFinished(3000);
        DesktopMotion::TearDown();
    }

    // Serves `object` as the settings portal.
    void serve(QObject* object)
    {
        QDBusConnection bus = QDBusConnection::connectToBus(_address, QLatin1String(fakePortalBus));
        ASSERT_TRUE(bus.isConnected());
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), object,
                                                      QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    QDBusConnection appBus() { return QDBusConnection::connectToBus(_address, QLatin1String(adapterBus)); }

    void announce(const QString& ns, const QString& key, const QVariant& value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << ns << key << QVariant::fromValue(QDBusVariant(value));
        QDBusConnection(QLatin1String(fakePortalBus)).send(signal);
    }

    static bool settle(const PortalDesktopMotion& motion)
    {
        return QTest::qWaitFor([&] { return motion.settled(); }, testing::scaledWaitMs(5000));
    }

    QTemporaryDir _folder;
    QProcess _daemon;
    QString _address;
};

TEST_F(PrivateSettingsBus, TheDesktopsSettingFlowsInAndItsChangesAreFollowed)
{
    FakeSettingsPortal portal;
    portal.animations = false;
    serve(&portal);
    DesktopMotionService service(std::make_unique<PortalDesktopMotion>(appBus()));
    ASSERT_TRUE(QTest::qWaitFor([] { return platformReducedMotion() == true; }, testing::scaledWaitMs(5000)));
    EXPECT_EQ(portal.asked, QStringList{QStringLiteral("ReadOne")});

    // Another namespace's or key's change is not this setting; the setting's own is.
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("enable-animations"), true);
    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("gtk-theme"), true);
    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return platformReducedMotion() == false; }, testing::scaledWaitMs(5000)));
    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
    ASSERT_TRUE(QTest::qWaitFor([] { return platformReducedMotion() == true; }, testing::scaledWaitMs(5000)));
    EXPECT_EQ(service.current(), true);
}

TEST_F(PrivateSettingsBus, APortalOlderThanReadOneIsReadWithRead)
{
    FakeSettingsPortal answers;
    answers.animations = true;
    OlderSettingsPortal portal;
    portal.answers = &answers;
    serve(&portal);
    PortalDesktopMotion motion(appBus());
    ASSERT_TRUE(settle(motion));
    EXPECT_EQ(motion.current(), false);
    EXPECT_EQ(answers.asked, QStringList{QStringLiteral("Read")});
}

TEST_F(PrivateSettingsBus, NoPortalOrNoSuchSettingIsNotKnownAndLogsNothing)
{
    testing::LogCapture log;
    {
        PortalDesktopMotion nobody(appBus());
        ASSERT_TRUE(settle(nobody));
        EXPECT_EQ(nobody.current(), std::nullopt);
    }
    FakeSettingsPortal portal;
    portal.animations.reset();
    serve(&portal);
    PortalDesktopMotion motion(appBus());
    ASSERT_TRUE(settle(motion));
    EXPECT_EQ(motion.current(), std::nullopt);
    EXPECT_EQ(portal.asked, QStringList{QStringLiteral("ReadOne")}); // no second try with Read
    EXPECT_TRUE(log.texts(QtWarningMsg).isEmpty());
    EXPECT_TRUE(log.texts(QtInfoMsg).isEmpty());
}

TEST_F(PrivateSettingsBus, AChangeHeardWhileTheReadIsOnItsWayWinsOverItsAnswer)
{
    FakeSettingsPortal portal;
    portal.animations = true;
    portal.holdReads = true;
    serve(&portal);
    PortalDesktopMotion motion(appBus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !portal.held.empty(); }, testing::scaledWaitMs(5000)));
    EXPECT_FALSE(motion.settled());
    EXPECT_EQ(motion.current(), std::nullopt);

    // The user turns animations off before the portal's answer (of the old value) arrives.
    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.current() == true; }, testing::scaledWaitMs(5000)));
    QDBusConnection(QLatin1String(fakePortalBus)).send(portal.answerTo(portal.held.front(), false));
    ASSERT_TRUE(settle(motion));
    EXPECT_EQ(motion.current(), true);
}

} // namespace
} // namespace qm

#include "desktop_motion_test.moc"
