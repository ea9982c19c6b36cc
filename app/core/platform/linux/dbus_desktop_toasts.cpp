#include "app/core/platform/linux/dbus_desktop_toasts.h"

#include <QCoro/QCoroSignal>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace qm {

namespace dbus_toasts_internal {

// The action key of a click on the notification's body.
const QString defaultAction = QStringLiteral("default");
// Notify's expire timeout: the service's own default.
constexpr int expireAsServerDefault = -1;

// Sends a method call and waits for its answer (an error message when it failed or timed out).
QCoro::Task<QDBusMessage> callService(QDBusConnection connection, QDBusMessage call)
{
    const QDBusPendingCall pending = connection.asyncCall(call, DBusDesktopToasts::callTimeoutMs);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(pending);
    if (!watcher->isFinished()) {
        auto finished = qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
        co_await finished;
    }
    QDBusMessage reply = watcher->reply();
    co_return reply;
}

QDBusMessage methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(DBusDesktopToasts::service, DBusDesktopToasts::path,
                                          DBusDesktopToasts::interfaceName, method);
}

} // namespace dbus_toasts_internal

using namespace dbus_toasts_internal;

DBusDesktopToasts::DBusDesktopToasts(QDBusConnection connection) : _connection(std::move(connection)) {}

DBusDesktopToasts::~DBusDesktopToasts()
{
    if (_listening && _connection.isConnected()) {
        _connection.disconnect(service, path, interfaceName,
                               QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
        _connection.disconnect(service, path, interfaceName,
                               QStringLiteral("NotificationClosed"), this,
                                              SLOT(onNotificationClosed(uint, uint)));
    }
}

bool DBusDesktopToasts::available() const { return _connection.isConnected(); }

QCoro::Task<bool> DBusDesktopToasts::setUp(ToastSetup setup, ClickHandler onClick)
{
    _setup = std::move(setup);
    _onClick = std::move(onClick);
    if (!available()) {
        _ready = false;
        co_return false;
    }
    listen();

    QPointer<DBusDesktopToasts> self(this);
    QDBusMessage ask = methodCall(QStringLiteral("GetCapabilities"));
    const QDBusMessage answer = co_await callService(_connection, std::move(ask));
    if (!self) co_return false;
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        _ready = false;
        co_return false;
    }
    const QStringList capabilities = answer.arguments().constFirst().toStringList();
    _bodyMarkup = capabilities.contains(QStringLiteral("body-markup"));
    _ready = true;
    co_return true;
}

QCoro::Task<bool> DBusDesktopToasts::show(Toast toast)
{
    if (!_ready || !available()) co_return false;

    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    const uint replaces = _shown.value(toast.id, 0);
    QStringList actions;
    if (toast.payload) actions << defaultAction << QStringLiteral("Open");
    const QString body = _bodyMarkup ? toast.body.toHtmlEscaped() : toast.body;
    call << _setup.appName << replaces << QString() << toast.title << body << actions << QVariantMap()
         << qint32(expireAsServerDefault);

    QPointer<DBusDesktopToasts> self(this);
    const QDBusMessage answer = co_await callService(_connection, std::move(call));
    if (!self) co_return false;
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) co_return false;

    bool ok = false;
    const uint notificationId = answer.arguments().constFirst().toUInt(&ok);
    if (!ok || notificationId == 0) co_return false;
    if (replaces != 0 && replaces != notificationId) _payloads.remove(replaces);
    _shown.insert(toast.id, notificationId);
    if (toast.payload) {
        _payloads.insert(notificationId, *toast.payload);
    } else {
        _payloads.remove(notificationId);
    }
    co_return true;
}

void DBusDesktopToasts::listen()
{
    if (_listening) return;
    _listening =
        _connection.connect(service, path, interfaceName,
                            QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    _connection.connect(service, path, interfaceName,
                        QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

void DBusDesktopToasts::onActionInvoked(uint notificationId, const QString& actionKey)
{
    if (actionKey != defaultAction) return;
    // Only notifications this object showed carry a payload; other applications' ids are unknown.
    const auto found = _payloads.constFind(notificationId);
    if (found == _payloads.constEnd()) return;
    const QString payload = *found;
    if (_onClick) _onClick(payload);
}

void DBusDesktopToasts::onNotificationClosed(uint notificationId, uint /*reason*/)
{
    _payloads.remove(notificationId);
    for (auto it = _shown.begin(); it != _shown.end();) {
        if (it.value() == notificationId) {
            it = _shown.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace qm
