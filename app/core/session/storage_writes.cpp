#include "app/core/session/storage_writes.h"

#include "platform/state/clock.h"
#include "platform/state/failure_text.h"
#include "platform/storage/storage_error.h"

#include <QLoggingCategory>
#include <QTimer>

#include <coroutine>
#include <stdexcept>
#include <unordered_set>
#include <utility>

Q_LOGGING_CATEGORY(storageWritesLog, "qm.core.storage_writes", QtWarningMsg)

namespace qm {

namespace {

// The boxes with a pause due at the end of the current turn, by identity.
std::unordered_set<const KeyValueBox*>& boxesWithPauseDue()
{
    static std::unordered_set<const KeyValueBox*> boxes;
    return boxes;
}

StorageWrites::FailureHandler& storageWritesHandler()
{
    static StorageWrites::FailureHandler handler;
    return handler;
}

void reportToStorageWritesHandler(std::exception_ptr error)
{
    if (const auto& handler = storageWritesHandler()) {
        try {
            handler(error);
            return;
        } catch (...) {
            qCWarning(storageWritesLog) << "The storage failure handler threw";
        }
    }
    qCWarning(storageWritesLog).noquote() << "A key-value store write failed:" << failureText(error);
}

void logSkippedBackupCopy(std::exception_ptr error)
{
    qCDebug(storageWritesLog).noquote()
        << "A backup copy of the key-value store was not written this time:" << failureText(error);
}

QCoro::Task<> storageWritesSettle() { co_await Clock::instance().sleep(StorageWrites::settle); }

} // namespace

// Named, not anonymous: the coroutine frame of a class member holds it.
namespace storage_writes_detail {

// Gives the coroutine that awaits it a way to ask, later, whether anyone awaits that
// coroutine's own task. Never suspends.
class StorageWritesAwaitedProbe
{
public:
    bool await_ready() const noexcept { return false; }

    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) noexcept
    {
        if constexpr (requires(Promise & p) { p.hasAwaitingCoroutine(); }) {
            _observed = [handle] { return handle.promise().hasAwaitingCoroutine(); };
        } else {
            _observed = [] { return true; };
        }
        return false;
    }

    std::function<bool()> await_resume() { return std::move(_observed); }

private:
    std::function<bool()> _observed;
};

} // namespace storage_writes_detail

bool StorageWrites::isBackupCopyFailure(const std::exception& error)
{
    const auto* storageError = dynamic_cast<const StorageError*>(&error);
    return storageError && storageError->path().toLower().endsWith(QStringLiteral(".bak"));
}

bool StorageWrites::isBackupCopyFailure(std::exception_ptr error)
{
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return isBackupCopyFailure(e);
    } catch (...) {
        return false;
    }
}

void StorageWrites::uncaught(std::exception_ptr error)
{
    if (isBackupCopyFailure(error)) {
        logSkippedBackupCopy(error);
        return;
    }
    reportToStorageWritesHandler(error);
}

void StorageWrites::installOn(KeyValueBox& box) { box.setFailureReporter(&StorageWrites::uncaught); }

void StorageWrites::installOn(BoxStore& store) { store.setFailureReporter(&StorageWrites::uncaught); }

void StorageWrites::setFailureHandler(FailureHandler handler) { storageWritesHandler() = std::move(handler); }

QCoro::Task<> StorageWrites::write(KeyValueBox& box, QString key, QJsonValue value)
{
    return run(box, [&box, key = std::move(key), value = std::move(value)] { return box.put(key, value); });
}

QCoro::Task<> StorageWrites::remove(KeyValueBox& box, QString key)
{
    return run(box, [&box, key = std::move(key)] { return box.remove(key); });
}

QCoro::Task<> StorageWrites::run(KeyValueBox& box, Action action)
{
    return runAction(&box, std::move(action));
}

QCoro::Task<> StorageWrites::runAction(KeyValueBox* box, Action action)
{
    storage_writes_detail::StorageWritesAwaitedProbe probe;
    const std::function<bool()> awaited = co_await probe;
    // Started before anything else; a failure thrown here fails the caller and adds no pause.
    if (!action) throw std::invalid_argument("StorageWrites::run needs an action");
    QCoro::Task<> started = action();
    schedulePause(*box);
    try {
        co_await started;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (isBackupCopyFailure(error)) {
            logSkippedBackupCopy(error);
            co_return;
        }
        if (!awaited()) reportToStorageWritesHandler(error);
        throw;
    }
}

void StorageWrites::schedulePause(KeyValueBox& box)
{
    if (!boxesWithPauseDue().insert(&box).second) return;
    KeyValueBox* target = &box;
    // A box destroyed before the turn ends gets no pause (and another box may take its address).
    std::weak_ptr<const void> alive = box.lifetime();
    QTimer::singleShot(0, [target, alive] {
        boxesWithPauseDue().erase(target);
        if (!alive.expired()) pauseAfterSave(*target);
    });
}

void StorageWrites::pauseAfterSave(KeyValueBox& box)
{
    try {
        (void)box.enqueue([] { return storageWritesSettle(); });
    } catch (...) {
        // A pause that cannot be appended is simply left out.
    }
}

} // namespace qm
