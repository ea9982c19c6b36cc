#pragma once
// DBusDesktopToasts: desktop toasts through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus).
//
//   auto toasts = std::make_shared<qm::DBusDesktopToasts>(QDBusConnection::sessionBus());
//
// setUp asks the service for its capabilities: no bus, no service or no answer within the call
// time limit leaves the toasts unavailable (setUp and show give false). A toast is sent with
// Notify and one "default" action (a click on its body); the service's ActionInvoked signal
// for that action hands the toast's payload to the click callback. Showing a toast id again
// replaces the notification it showed before. The title goes out as the summary (plain text
// by the protocol); the body is escaped when the service reads markup in bodies.
//
// UI thread only; the object must outlive nothing: calls that finish after it is destroyed do
// nothing.
#include "app/core/platform/desktop_toasts.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

namespace qm {

class DBusDesktopToasts : public QObject, public DesktopToasts
{
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
    // The time limit of one call to the notification service.
    static constexpr int callTimeoutMs = 5000;

    explicit DBusDesktopToasts(QDBusConnection connection);
    ~DBusDesktopToasts() override;

    bool available() const override;
    [[nodiscard]] QCoro::Task<bool> setUp(ToastSetup setup, ClickHandler onClick) override;
    [[nodiscard]] QCoro::Task<bool> show(Toast toast) override;

private Q_SLOTS:
    void onActionInvoked(uint notificationId, const QString& actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    void listen();

    QDBusConnection _connection;
    ToastSetup _setup;
    ClickHandler _onClick;
    bool _ready = false;
    bool _listening = false;
    bool _bodyMarkup = false;
    // The service's notification id of each toast id shown, and the payload of each
    // notification that is still open.
    QHash<quint32, uint> _shown;
    QHash<uint, QString> _payloads;
};

} // namespace qm
