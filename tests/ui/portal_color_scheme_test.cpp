// The settings-portal adapter against a fake portal on a private bus of its own.
#include "theme/portal_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace qm {
namespace {

constexpr auto fakePortalBusName = "qm-fake-portal";

class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    int scheme = 1;

public Q_SLOTS:
    // The portal's Read answers the value wrapped in one more variant.
    QDBusVariant Read(const QString& ns, const QString& key)
    {
        if (ns != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant(0u));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(uint(scheme)))));
    }
};

class PrivateBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _daemon.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!_daemon.waitForStarted(3000) || !_daemon.waitForReadyRead(3000))
            GTEST_SKIP() << "no dbus-daemon here";
        _address = QString::fromUtf8(_daemon.readLine()).trimmed();
        // The fake answers from its own thread, since the adapter's first read blocks this one.
        _thread.start();
    }
    void TearDown() override
    {
        if (_portal) QMetaObject::invokeMethod(_portal, "deleteLater", Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
        QDBusConnection::disconnectFromBus(QLatin1String(fakePortalBusName));
        QDBusConnection::disconnectFromBus(QStringLiteral("qm-adapter"));
        _daemon.kill();
        _daemon.waitForFinished(3000);
    }

    void servePortal(int scheme)
    {
        _portal = new FakePortal;
        _portal->scheme = scheme;
        _portal->moveToThread(&_thread);
        QDBusConnection bus = QDBusConnection::connectToBus(_address, QLatin1String(fakePortalBusName));
        ASSERT_TRUE(bus.isConnected());
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), _portal,
                                                      QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    QDBusConnection adapterBus()
    {
        return QDBusConnection::connectToBus(_address, QStringLiteral("qm-adapter"));
    }

    void announce(const QString& ns, const QString& key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << ns << key << QVariant::fromValue(QDBusVariant(QVariant(value)));
        QDBusConnection(QLatin1String(fakePortalBusName)).send(signal);
    }

    QProcess _daemon;
    QString _address;
    QThread _thread;
    FakePortal* _portal = nullptr;
};

TEST_F(PrivateBus, ReadsDarkAndFollowsChanges)
{
    servePortal(1);
    PortalColorScheme scheme(adapterBus());
    EXPECT_EQ(scheme.current(), Brightness::dark);

    QSignalSpy changed(&scheme, &SystemColorScheme::changed);
    announce(QStringLiteral("org.freedesktop.other"), QStringLiteral("color-scheme"), 2);
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_EQ(scheme.current(), Brightness::light);
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(PrivateBus, NoPreferenceIsLight)
{
    servePortal(0);
    PortalColorScheme scheme(adapterBus());
    EXPECT_EQ(scheme.current(), Brightness::light);
}

TEST_F(PrivateBus, NoPortalIsLight)
{
    PortalColorScheme scheme(adapterBus());
    EXPECT_EQ(scheme.current(), Brightness::light);
}

} // namespace
} // namespace qm

#include "portal_color_scheme_test.moc"
