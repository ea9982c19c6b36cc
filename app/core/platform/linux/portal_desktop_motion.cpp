#include "app/core/platform/linux/portal_desktop_motion.h"

#include "theme/portal_color_scheme.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>

namespace qm {

namespace {

// Debug records only, off unless asked for (QT_LOGGING_RULES="DesktopMotion.debug=true").
Q_LOGGING_CATEGORY(lcDesktopMotion, "DesktopMotion", QtInfoMsg)

const QString readOneMethod = QStringLiteral("ReadOne");
const QString readMethod = QStringLiteral("Read");
const QString unknownMethodError = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");

} // namespace

std::optional<bool> reducedMotionFromPortalValue(const QVariant& value)
{
    QVariant v = value;
    for (int depth = 0; depth < 3; ++depth) {
        if (v.userType() == qMetaTypeId<QDBusVariant>()) {
            v = qvariant_cast<QDBusVariant>(v).variant();
            continue;
        }
        if (v.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument argument = qvariant_cast<QDBusArgument>(v);
            if (argument.currentType() != QDBusArgument::VariantType) return std::nullopt;
            QDBusVariant inner;
            argument >> inner;
            v = inner.variant();
            continue;
        }
        break;
    }
    if (v.userType() != QMetaType::Bool) return std::nullopt;
    return !v.toBool();
}

PortalDesktopMotion::PortalDesktopMotion(QObject* parent) : DesktopMotionSource(parent)
{
    if (sessionBusMayExist()) {
        ask(QDBusConnection::sessionBus());
    } else {
        qCDebug(lcDesktopMotion) << "no session bus: the desktop's animation setting is not known";
        _settled = true;
    }
}

PortalDesktopMotion::PortalDesktopMotion(QDBusConnection bus, QObject* parent) : DesktopMotionSource(parent)
{
    ask(bus);
}

PortalDesktopMotion::~PortalDesktopMotion()
{
    if (_listening && _bus && _bus->isConnected())
        _bus->disconnect(service, path, interfaceName,
                         QStringLiteral("SettingChanged"), this,
                                        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

void PortalDesktopMotion::ask(const QDBusConnection& bus)
{
    if (!bus.isConnected()) {
        qCDebug(lcDesktopMotion) << "the session bus is not there:" << bus.lastError().message();
        _settled = true;
        return;
    }
    _bus = bus;
    // The slot's argument types are looked up by name, which finds QDBusVariant only once its
    // type is registered; nothing else in the process may have used it yet.
    qRegisterMetaType<QDBusVariant>();
    // Listening first: a change between the read and its answer is not lost.
    _listening = _bus->connect(service, path, interfaceName,
                               QStringLiteral("SettingChanged"), this,
                                              SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(readOneMethod);
}

void PortalDesktopMotion::read(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interfaceName, method);
    call << settingNamespace << settingKey;
    auto* watcher = new QDBusPendingCallWatcher(_bus->asyncCall(call, readTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* finished) { onRead(finished, method); });
}

void PortalDesktopMotion::onRead(QDBusPendingCallWatcher* call, const QString& method)
{
    const QDBusMessage reply = call->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // A portal older than ReadOne has only Read (its answer wrapped in one more variant).
        if (method == readOneMethod && reply.errorName() == unknownMethodError) {
            read(readMethod);
            return;
        }
        qCDebug(lcDesktopMotion) << "the settings portal did not say:" << reply.errorName()
                                 << reply.errorMessage();
    } else if (!_heardChange && !reply.arguments().isEmpty()) {
        take(reducedMotionFromPortalValue(reply.arguments().constFirst()));
    }
    settle();
}

void PortalDesktopMotion::onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
{
    if (ns != settingNamespace || key != settingKey) return;
    _heardChange = true;
    take(reducedMotionFromPortalValue(value.variant()));
}

void PortalDesktopMotion::take(std::optional<bool> reduced)
{
    if (reduced == _reduced) return;
    _reduced = reduced;
    Q_EMIT changed(reduced);
}

void PortalDesktopMotion::settle()
{
    if (_settled) return;
    _settled = true;
    Q_EMIT settledNow();
}

} // namespace qm
