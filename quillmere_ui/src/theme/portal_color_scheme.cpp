#include "theme/portal_color_scheme.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>

namespace qm {

namespace {
constexpr auto portalService = "org.freedesktop.portal.Desktop";
constexpr auto portalPath = "/org/freedesktop/portal/desktop";
constexpr auto portalInterface = "org.freedesktop.portal.Settings";
constexpr auto appearanceNamespace = "org.freedesktop.appearance";
constexpr auto colorSchemeKey = "color-scheme";
// A portal that does not answer quickly is treated as absent; start-up must not hang on it.
constexpr int portalReadTimeoutMs = 500;
} // namespace

int unwrapPortalInt(const QVariant& value)
{
    QVariant v = value;
    for (int depth = 0; depth < 3; ++depth) {
        if (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>()) {
            v = qvariant_cast<QDBusVariant>(v).variant();
            continue;
        }
        if (v.userType() == qMetaTypeId<QDBusArgument>()) {
            QDBusVariant inner;
            qvariant_cast<QDBusArgument>(v) >> inner;
            v = inner.variant();
            continue;
        }
        break;
    }
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : -1;
}

bool sessionBusMayExist()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        !qEnvironmentVariableIsEmpty("DBUS_STARTER_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY"); // autolaunched for the X11 display
}

PortalColorScheme::PortalColorScheme(QObject* parent) : SystemColorScheme(parent)
{
    if (sessionBusMayExist()) ask(QDBusConnection::sessionBus());
}

PortalColorScheme::PortalColorScheme(QDBusConnection bus, QObject* parent) : SystemColorScheme(parent)
{
    ask(bus);
}

void PortalColorScheme::ask(QDBusConnection bus)
{
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, "Read");
    call << QString::fromLatin1(appearanceNamespace) << QString::fromLatin1(colorSchemeKey);
    const QDBusMessage reply = bus.call(call, QDBus::Block, portalReadTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        apply(reply.arguments().constFirst());
    bus.connect(portalService, portalPath, portalInterface, "SettingChanged", this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

void PortalColorScheme::onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
{
    if (ns != QLatin1String(appearanceNamespace) || key != QLatin1String(colorSchemeKey)) return;
    const Brightness before = _brightness;
    apply(value.variant());
    if (_brightness != before) Q_EMIT changed(_brightness);
}

void PortalColorScheme::apply(const QVariant& value)
{
    _brightness = brightnessFromPortalValue(unwrapPortalInt(value));
}

} // namespace qm
