#include "platform/storage/keychain_secure_store.h"

#include "platform/storage/storage_log.h"

#include <qt6keychain/keychain.h>

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>

#include <dlfcn.h>
#endif

#include <coroutine>
#include <memory>

namespace qm {

// Named (not anonymous) because the member coroutines' frames hold these types.
namespace keychain_detail {

struct KeychainJobDeleter
{
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <typename Job>
using KeychainJobPtr = std::unique_ptr<Job, KeychainJobDeleter>;

// Starts a job and resumes the awaiting coroutine from the event loop once it has
// finished (connected before the start, so an early finish is not missed).
class KeychainJobAwaiter
{
public:
    explicit KeychainJobAwaiter(QKeychain::Job* job) : _job(job) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        QObject::connect(
            _job, &QKeychain::Job::finished, _job, [handle](QKeychain::Job*) { handle.resume(); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        _job->start();
    }

    void await_resume() const noexcept {}

private:
    QKeychain::Job* _job;
};

template <typename Job>
KeychainJobPtr<Job> makeKeychainJob(const QString& service, const QString& key)
{
    KeychainJobPtr<Job> job(new Job(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

SecureStoreError keychainError(const QKeychain::Job& job, const QString& action, const QString& key)
{
    SecureStoreError::Kind kind = SecureStoreError::Kind::Failed;
    switch (job.error()) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        kind = SecureStoreError::Kind::AccessDenied;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        kind = SecureStoreError::Kind::Unavailable;
        break;
    default:
        break;
    }
    QString message = QStringLiteral("The secure store could not %1 '%2' (%3)") .arg(
        action, key, secureStoreErrorKindName(kind));
    if (!job.errorString().isEmpty()) message += QStringLiteral(": ") + job.errorString();
    qCWarning(qmStorageLog).noquote() << message;
    return SecureStoreError(kind, message);
}

#if defined(Q_OS_LINUX)
// libdbus finds the session bus through DBUS_SESSION_BUS_ADDRESS (in a process the bus started,
// also DBUS_STARTER_ADDRESS), else as "bus" in the user's runtime folder, else by autolaunching one
// for the X11 display. With none of these there is no bus to find, and asking QtDBus would only
// start its connection thread and load libdbus to learn so. (PortalColorScheme makes the same test.)
bool sessionBusMayExist()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        !qEnvironmentVariableIsEmpty("DBUS_STARTER_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Every desktop keychain qtkeychain reaches on Linux (the Secret Service, KWallet) answers on the
// session bus. Without one no operation can succeed, so it is refused at once instead of loading
// the keychain's client library and its own bus connection only to find that out.
bool sessionBusReachable() { return sessionBusMayExist() && QDBusConnection::sessionBus().isConnected(); }

// Whether the Secret Service will ask the person at the desktop before it answers: its default
// keyring is locked, or there is none yet (the service then asks for the new keyring's
// password). False when there is no Secret Service on the session bus or it cannot tell.
bool secretServiceWillPrompt()
{
    const QString name = QStringLiteral("org.freedesktop.secrets");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(name)) return false;
    QDBusMessage readAlias = QDBusMessage::createMethodCall(
        name, QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("ReadAlias"));
    readAlias << QStringLiteral("default");
    const QDBusMessage alias = bus.call(readAlias, QDBus::Block, 2000);
    if (alias.type() != QDBusMessage::ReplyMessage || alias.arguments().isEmpty()) return false;
    const QString collection = alias.arguments().first().value<QDBusObjectPath>().path();
    if (collection.isEmpty() || collection == QLatin1String("/")) return true;
    QDBusMessage get = QDBusMessage::createMethodCall(name, collection, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage locked = bus.call(get, QDBus::Block, 2000);
    if (locked.type() != QDBusMessage::ReplyMessage || locked.arguments().isEmpty()) return false;
    return locked.arguments().first().value<QDBusVariant>().variant().toBool();
}
#else
bool sessionBusReachable() { return true; }

// The Windows credential store never asks.
bool secretServiceWillPrompt() { return false; }
#endif

SecureStoreError keychainUnreachable(const QString& action, const QString& key)
{
    const QString message =
        QStringLiteral("The secure store could not %1 '%2' (%3): there is no session bus to reach the desktop's keychain")
            .arg(action, key, secureStoreErrorKindName(SecureStoreError::Kind::Unavailable));
    qCWarning(qmStorageLog).noquote() << message;
    return SecureStoreError(SecureStoreError::Kind::Unavailable, message);
}

} // namespace keychain_detail

using namespace keychain_detail;

// Says that an operation waits for the desktop's prompt for as long as it lives.
class KeychainSecureStore::PromptScope
{
public:
    explicit PromptScope(KeychainSecureStore& store) : _store(store), _asks(secretServiceWillPrompt())
    {
        if (_asks) _store.setPrompting(true);
    }
    ~PromptScope() { done(); }
    void done()
    {
        if (_asks && !_done) _store.setPrompting(false);
        _done = true;
    }
    // The store asked, and its keyring is still locked: the prompt was refused or cancelled
    // (whatever the job itself reports, a read then "finds" nothing).
    bool refused() const { return _asks && secretServiceWillPrompt(); }
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;

private:
    KeychainSecureStore& _store;
    bool _asks;
    bool _done = false;
};

namespace keychain_detail {

SecureStoreError keychainRefused(const QString& action, const QString& key)
{
    const QString message = QStringLiteral("The secure store could not %1 '%2' (%3): the keyring stayed locked")
                                .arg(action, key, secureStoreErrorKindName(SecureStoreError::Kind::AccessDenied));
    qCWarning(qmStorageLog).noquote() << message;
    return SecureStoreError(SecureStoreError::Kind::AccessDenied, message);
}

} // namespace keychain_detail

KeychainSecureStore::KeychainSecureStore(QString service) : _service(std::move(service)) {}

void KeychainSecureStore::prepareClient()
{
#if defined(Q_OS_LINUX)
    // No bus, no job: the library would never be used.
    if (!sessionBusReachable()) return;
    (void)dlopen("libsecret-1.so.0", RTLD_NOW);
#endif
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    if (!sessionBusReachable()) throw keychainUnreachable(QStringLiteral("read"), key);
    auto job = makeKeychainJob<QKeychain::ReadPasswordJob>(_service, key);
    PromptScope prompt(*this);
    co_await KeychainJobAwaiter(job.get());
    const bool refused = prompt.refused();
    prompt.done();
    if (refused) throw keychainRefused(QStringLiteral("read"), key);
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) throw keychainError(*job, QStringLiteral("read"), key);
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    if (!sessionBusReachable()) throw keychainUnreachable(QStringLiteral("write"), key);
    auto job = makeKeychainJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    PromptScope prompt(*this);
    co_await KeychainJobAwaiter(job.get());
    const bool refused = prompt.refused();
    prompt.done();
    if (refused) throw keychainRefused(QStringLiteral("write"), key);
    if (job->error() != QKeychain::NoError) throw keychainError(*job, QStringLiteral("write"), key);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    if (!sessionBusReachable()) throw keychainUnreachable(QStringLiteral("remove"), key);
    auto job = makeKeychainJob<QKeychain::DeletePasswordJob>(_service, key);
    PromptScope prompt(*this);
    co_await KeychainJobAwaiter(job.get());
    const bool refused = prompt.refused();
    prompt.done();
    if (refused) throw keychainRefused(QStringLiteral("remove"), key);
    if (job->error() == QKeychain::EntryNotFound || job->error() == QKeychain::NoError) co_return;
    throw keychainError(*job, QStringLiteral("remove"), key);
}

} // namespace qm
