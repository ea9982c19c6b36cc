#pragma once
// PortalDesktopMotion: the desktop's request for fewer animations from the freedesktop settings
// portal (org.freedesktop.portal.Settings of org.freedesktop.portal.Desktop on the session bus),
// the setting "enable-animations" of the namespace "org.gnome.desktop.interface": false asks for
// fewer animations.
//
//   auto motion = std::make_unique<qm::PortalDesktopMotion>();   // asks the session bus
//
// It listens to the portal's SettingChanged first, then reads the setting without waiting
// (ReadOne; Read from a portal older than ReadOne), so start-up goes on meanwhile; a change heard
// before the read answered wins over that answer. The answer stays "not known" (none) where no
// session bus can be there (nothing is asked then), without a bus or a portal, when the portal
// has no such setting or answers something else than true or false; none of that is logged above
// debug. GNOME's own store of the setting (dconf, through GIO) is not read: this build has no GIO,
// and every desktop that stores it there serves it through its portal.
//
// UI thread only.
#include "app/core/platform/desktop_motion.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

#include <optional>

class QDBusPendingCallWatcher;

namespace qm {

class PortalDesktopMotion final : public DesktopMotionSource
{
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.portal.Settings");
    static inline const QString settingNamespace = QStringLiteral("org.gnome.desktop.interface");
    static inline const QString settingKey = QStringLiteral("enable-animations");
    // How long the first read may take (it blocks nothing; a portal being started takes a while).
    static constexpr int readTimeoutMs = 10000;

    // Asks the session bus, unless none can be there.
    explicit PortalDesktopMotion(QObject* parent = nullptr);
    // Asks the given bus (tests run a private one).
    explicit PortalDesktopMotion(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalDesktopMotion() override;

    std::optional<bool> current() const override { return _reduced; }
    // The first read has ended (with a value or without one); at once when nothing was asked.
    bool settled() const { return _settled; }

Q_SIGNALS:
    void settledNow();

private Q_SLOTS:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    void ask(const QDBusConnection& bus);
    void read(const QString& method);
    void onRead(QDBusPendingCallWatcher* call, const QString& method);
    void take(std::optional<bool> reduced);
    void settle();

    std::optional<QDBusConnection> _bus;
    bool _listening = false;
    bool _heardChange = false;
    bool _settled = false;
    std::optional<bool> _reduced;
};

// The portal's value of "enable-animations" (the bare value or one wrapped in one or two
// variants) as an answer: true for false, false for true, none for anything but a boolean.
std::optional<bool> reducedMotionFromPortalValue(const QVariant& value);

} // namespace qm
