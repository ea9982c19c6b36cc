#pragma once
// A freedesktop notification service for tests: registered on a private session bus, it
// records Notify calls and answers with its own ids; the test emits its signals.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qm::testing {

class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        int expireTimeout = 0;
    };

    explicit FakeNotificationServer(QDBusConnection connection) : _connection(std::move(connection)) {}

    bool publish()
    {
        return _connection.registerObject(
            QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots) &&
            _connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void emitSignal(const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        _connection.send(signal);
    }

    QStringList capabilities{QStringLiteral("body"), QStringLiteral("actions")};
    QList<Call> calls;
    uint nextId = 100;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }

    uint Notify(const QString& appName, uint replacesId, const QString& /*appIcon*/, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& /*hints*/,
                int expireTimeout)
    {
        calls.append(Call{appName, replacesId, summary, body, actions, expireTimeout});
        return replacesId != 0 ? replacesId : nextId++;
    }

    void CloseNotification(uint /*id*/) {}

private:
    QDBusConnection _connection;
};

} // namespace qm::testing
