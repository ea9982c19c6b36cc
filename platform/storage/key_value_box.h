#pragma once
// KeyValueBox: a named set of JSON values by text key, kept in memory and persisted as
// one file `<folder>/<name>.box` with a backup copy `<name>.box.bak`.
//
// Opening is synchronous (the files are small and boxes are opened at start-up, before
// anything reads); normally through BoxStore, which keeps one box per name:
//
//     qm::BoxStore store(dataFolder);
//     qm::KeyValueBox& box = store.open(QStringLiteral("default"));
//     bool pending = box.get(QStringLiteral("auth_sign_out_pending")).toBool(false);
//     co_await box.put(QStringLiteral("textScale"), 1.2);   // done once on disk
//
// Reads (get, contains, keys, toObject, toMap) are synchronous and come from memory.
// watch(key, fn) calls fn each time a write changes that key in memory, before the write
// returns (so whoever keeps a copy of a value follows every writer of its key).
// Writes (put, putAll, remove, clear) change memory at once and return a task that
// completes when a file write that includes the change has finished. The task may be
// dropped: the write still happens, and a failure nobody is awaiting is handed to the
// failure reporter (by default a warning in "qm.storage" with the file's path).
// "Nobody is awaiting" is judged when the failure happens: a task that is kept and
// awaited only later gets the failure too, after it was also reported. A caller that
// treats backup-copy failures as harmless installs a reporter that drops
// BackupWriteError and passes everything else on.
//
// File queue: each box has one queue of file work that runs one step after another,
// in call order. Writes queued back to back coalesce into one file write (the contents
// are taken when the write starts, so every coalesced change is in it); a write asked
// for while a file write is in progress gets a write of its own after it.
// appendPause() puts a pause into the queue (to space out bursts of writes);
// enqueue() puts any step into it; flush() completes when everything queued before it
// has run.
//
// One file write: serialise the entries on the calling thread, then on a worker thread
// (QtConcurrent) create the folder if missing, write the main file atomically
// (QSaveFile), then the backup copy the same way. Failures:
//   StorageError      the folder or the main file (the backup is not attempted);
//   BackupWriteError  only the backup copy (see storage_error.h).
//
// File format (UTF-8 JSON): {"format": "quillmere.box", "version": 1, "entries": {...}}.
//
// Recovery on open (reported by openReport(), logged as warnings with the path):
//   main file valid                 -> its contents (the backup is not consulted);
//   main missing, backup valid      -> the backup's contents;
//   main unreadable or bad shape    -> the backup's contents; the bad main file is
//                                      renamed to `<name>.box.corrupt` (or .corrupt.N);
//   both bad or missing             -> empty; every bad file is kept aside the same way.
// Because the main file is replaced atomically before the backup, a crash between the
// two leaves a valid main file, which is preferred on the next open.
//
// Threading: use a box from the thread that opened it (the UI thread); it needs a
// running event loop for its writes to proceed (at shutdown, wait for flush() before
// leaving the event loop). A box may be destroyed with work queued: the queue keeps
// what it needs and finishes on its own. Box names: 1-64 characters from
// [A-Za-z0-9_-]; anything else throws std::invalid_argument.
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace qm {

// Where the contents of an opened box came from and what was wrong on the way.
struct BoxOpenReport
{
    enum class Source {
        Fresh,  // neither file existed
        Main,   // the main file
        Backup, // the backup copy, because the main file was missing or bad
        Empty,  // both files existed but neither was usable
    };
    Source source = Source::Fresh;
    // True when the main file could not be used although something was on disk.
    bool recovered = false;
    // One sentence per problem met, each naming the file.
    QStringList problems;
    // Files renamed aside (their new paths).
    QStringList keptAside;
};

namespace storage_detail {
struct BoxState;
}

class KeyValueBox
{
public:
    // Receives a failure of the file queue that no caller was awaiting.
    using FailureReporter = std::function<void(std::exception_ptr error)>;

    // Opens (loads) the box `name` in `folder`, recovering as described above.
    // Throws std::invalid_argument for a bad name.
    static std::unique_ptr<KeyValueBox> open(const QString& folder, const QString& name);
    static bool isValidName(const QString& name);

    ~KeyValueBox();
    KeyValueBox(const KeyValueBox&) = delete;
    KeyValueBox& operator=(const KeyValueBox&) = delete;

    QString name() const;
    QString filePath() const;   // <folder>/<name>.box
    QString backupPath() const; // <folder>/<name>.box.bak
    const BoxOpenReport& openReport() const;
    bool recovered() const { return openReport().recovered; }

    // Reads, from memory. get() gives an undefined QJsonValue for a missing key.
    QJsonValue get(const QString& key) const;
    QJsonValue get(const QString& key, const QJsonValue& fallback) const;
    bool contains(const QString& key) const;
    QStringList keys() const; // sorted
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    QJsonObject toObject() const;
    QVariantMap toMap() const;

    // Calls `listener` after every put or putAll of `key` and after a remove or clear that
    // took it away, on the writer's thread, once memory holds the new value. The function
    // returned stops it (harmless once the box is gone). A listener may read the box; one
    // added or stopped while listeners run takes effect from the next write.
    [[nodiscard]] std::function<void()> watch(QString key, std::function<void()> listener);

    // Writes: memory changes at once; the task completes when the change is on disk.
    // put() of an undefined value throws std::invalid_argument (use remove()).
    QCoro::Task<> put(QString key, QJsonValue value);
    [[nodiscard]] QCoro::Task<> putAll(QJsonObject values);
    QCoro::Task<> remove(QString key);
    [[nodiscard]] QCoro::Task<> clear();

    // File queue. The pause never fails; a step's failure fails its task (or goes to
    // the reporter when nobody awaits it). A step should be a named coroutine called
    // with its values, not a capturing lambda coroutine.
    [[nodiscard]] QCoro::Task<> appendPause(std::chrono::milliseconds pause);
    [[nodiscard]] QCoro::Task<> enqueue(std::function<QCoro::Task<>()> step);
    // Completes (never fails) once every step queued before it has run.
    [[nodiscard]] QCoro::Task<> flush();
    // Whether file work is queued or running.
    bool isBusy() const;

    // Replaces the reporter of unawaited failures; an empty function restores the
    // default (a warning in "qm.storage").
    void setFailureReporter(FailureReporter reporter);

    // Expires when this box object is destroyed, for work scheduled for later that holds
    // only the box's address.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }

private:
    explicit KeyValueBox(std::shared_ptr<storage_detail::BoxState> state);
    [[nodiscard]] QCoro::Task<> scheduleWrite();
    void announce(const QStringList& keys);

    std::shared_ptr<storage_detail::BoxState> _state;
    std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
};

} // namespace qm
