#pragma once
// StorageWrites: every write to and removal from the key-value store goes through here.
//
//     co_await qm::StorageWrites::write(box, QStringLiteral("textScale"), 1.2);
//     co_await qm::StorageWrites::remove(box, QStringLiteral("pending_invite"));
//     co_await qm::StorageWrites::run(box, [&box, values] { return box.putAll(values); });
//     qm::StorageWrites::installOn(boxStore);   // once at start-up: the unawaited-failure rules
//
// What it adds to a box's own write:
//   - A failure of the backup copy (a StorageError whose path, in lower case, ends with ".bak")
//     is harmless: it is logged at debug level and never fails a write. The main file holds
//     the change and the next write of the box writes the backup again.
//   - Every other failure fails the caller's task. When nobody awaits that task at the time of
//     the failure, the failure also goes to the failure handler (setFailureHandler; by default
//     a warning in "qm.core.storage_writes"). installOn() makes a box (or every box of a store)
//     report its own unawaited file failures by the same rules.
//   - One pause of `settle` (150 ms) per box per turn of the UI thread: the first write to a
//     box in a turn schedules, for the end of that turn, a pause step on the box's file queue,
//     behind the file write of that turn's changes. Three writes in one turn append one pause;
//     a write in the next turn appends another. The pause waits on Clock::instance(), so tests
//     drive it with a FakeClock.
//
// When a write completes: the box changes its memory at once and writes its file from its own
// queue. The task of write()/remove()/run() completes when the box's task does, that is when
// the file write carrying the change has finished (a backup-copy failure counting as success),
// so a caller that awaits knows the value is on disk; a caller that only needs the value taken
// may drop the task (the write goes on, and its failure goes to the handler). The caller never
// waits for the pause its own write scheduled; a write in a later turn queues behind an
// earlier pause of its box, which is the spacing this is for.
//
// Everything runs on the UI thread. A box destroyed before the end of the turn in which it was
// written simply gets no pause (boxes of a BoxStore live as long as the store).
#include "platform/storage/box_store.h"
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>

namespace qm {

class StorageWrites
{
public:
    // The pause appended after a burst of writes to one box.
    static constexpr std::chrono::milliseconds settle{150};

    // A store action; it should call a box operation (or a named coroutine), not be a
    // capturing coroutine lambda itself.
    using Action = std::function<QCoro::Task<>()>;
    using FailureHandler = std::function<void(std::exception_ptr error)>;

    StorageWrites() = delete;

    // box.put(key, value) under the rules above. An undefined value fails the task with
    // std::invalid_argument (use remove()).
    [[nodiscard]] static QCoro::Task<> write(KeyValueBox& box, QString key, QJsonValue value);
    // box.remove(key) under the rules above.
    [[nodiscard]] static QCoro::Task<> remove(KeyValueBox& box, QString key);
    // Runs any action on `box` under the rules above. A failure thrown by the action at once
    // fails the task and schedules no pause.
    [[nodiscard]] static QCoro::Task<> run(KeyValueBox& box, Action action);

    // A file-system failure (StorageError) whose path, in lower case, ends with ".bak".
    static bool isBackupCopyFailure(std::exception_ptr error);
    static bool isBackupCopyFailure(const std::exception& error);

    // The rule for failures nobody awaits: a backup-copy failure is logged at debug level and
    // dropped; anything else goes to the failure handler unchanged.
    static void uncaught(std::exception_ptr error);
    // Makes uncaught() the failure reporter of the box / of every box of the store.
    static void installOn(KeyValueBox& box);
    static void installOn(BoxStore& store);
    // Where unawaited non-backup failures go; an empty function restores the default warning.
    static void setFailureHandler(FailureHandler handler);

private:
    [[nodiscard]] static QCoro::Task<> runAction(KeyValueBox* box, Action action);
    static void pauseAfterSave(KeyValueBox& box);
    static void schedulePause(KeyValueBox& box);
};

} // namespace qm
