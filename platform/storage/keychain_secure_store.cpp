#include "platform/storage/keychain_secure_store.h"

#include "platform/storage/storage_log.h"

#include <qt6keychain/keychain.h>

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

} // namespace keychain_detail

using namespace keychain_detail;

KeychainSecureStore::KeychainSecureStore(QString service) : _service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = makeKeychainJob<QKeychain::ReadPasswordJob>(_service, key);
    co_await KeychainJobAwaiter(job.get());
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) throw keychainError(*job, QStringLiteral("read"), key);
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    auto job = makeKeychainJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    co_await KeychainJobAwaiter(job.get());
    if (job->error() != QKeychain::NoError) throw keychainError(*job, QStringLiteral("write"), key);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto job = makeKeychainJob<QKeychain::DeletePasswordJob>(_service, key);
    co_await KeychainJobAwaiter(job.get());
    if (job->error() == QKeychain::EntryNotFound || job->error() == QKeychain::NoError) co_return;
    throw keychainError(*job, QStringLiteral("remove"), key);
}

} // namespace qm
