#pragma once
// Light or dark from the freedesktop settings portal (org.freedesktop.portal.Settings) on the
// session bus: Read("org.freedesktop.appearance", "color-scheme") once, then its SettingChanged
// signal. No bus, no portal or an unreadable answer counts as light.
#include "theme/system_color_scheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

namespace qm {

class PortalColorScheme final : public SystemColorScheme
{
    Q_OBJECT
public:
    // Asks the session bus (nothing where there can be none: light).
    explicit PortalColorScheme(QObject* parent = nullptr);
    // Asks the given bus (tests run a private one).
    PortalColorScheme(QDBusConnection bus, QObject* parent = nullptr);
    Brightness current() const override { return _brightness; }

private Q_SLOTS:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    void ask(QDBusConnection bus);
    void apply(const QVariant& value);
    Brightness _brightness = Brightness::light;
};

// The portal wraps the value in one or two variants; gives the integer inside, or -1.
int unwrapPortalInt(const QVariant& value);

// Whether a session bus may be there to ask: with none of the places libdbus looks for it,
// QDBusConnection::sessionBus() would only start QtDBus's connection thread and load libdbus to
// learn that there is none. (The secure store makes the same test below this library.)
bool sessionBusMayExist();

} // namespace qm
