#include "platform/storage/key_value_box.h"

#include "platform/state/failure_text.h"
#include "platform/storage/storage_error.h"
#include "platform/storage/storage_log.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QtConcurrentRun>

#include <algorithm>
#include <coroutine>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qm {

namespace {

const QString kBoxFormatName = QStringLiteral("quillmere.box");
constexpr int kBoxFormatVersion = 1;
constexpr int kMaxBoxNameLength = 64;
constexpr int kMaxCorruptCopies = 100;

} // namespace

namespace storage_detail {

// The completion shared by every caller whose change one queue step carries.
struct StepCompletion
{
    struct Waiter
    {
        std::coroutine_handle<> handle;
        // Whether someone awaits the task this waiter belongs to.
        std::function<bool()> observed;
    };
    bool finished = false;
    std::exception_ptr error;
    std::vector<Waiter> waiters;
};

struct QueueStep
{
    enum class Kind { Write, Pause, Custom };
    Kind kind = Kind::Write;
    std::chrono::milliseconds pause{0};
    std::function<QCoro::Task<>()> action;
    bool failureExpected = true; // false for flush(): nothing to report
    std::shared_ptr<StepCompletion> completion = std::make_shared<StepCompletion>();
};

// One watch() of a key.
struct KeyWatch
{
    QString key;
    std::function<void()> listener;
    bool active = true;
};

struct BoxState
{
    QString folder;
    QString name;
    QString mainPath;
    QString backupPath;
    QJsonObject entries;
    BoxOpenReport report;
    std::deque<std::shared_ptr<QueueStep>> steps;
    bool running = false;
    KeyValueBox::FailureReporter reporter;
    std::vector<std::shared_ptr<KeyWatch>> watches;
};

} // namespace storage_detail

namespace {

using storage_detail::BoxState;
using storage_detail::QueueStep;
using storage_detail::StepCompletion;

// Awaits a StepCompletion. It records, for the coroutine that awaits it (the task a
// write returned), how to ask whether that task itself is being awaited.
class BoxStepAwaiter
{
public:
    explicit BoxStepAwaiter(std::shared_ptr<StepCompletion> completion) : _completion(std::move(completion))
    {}

    bool await_ready() const noexcept { return _completion->finished; }

    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle)
    {
        std::function<bool()> observed;
        if constexpr (requires(Promise & p) { p.hasAwaitingCoroutine(); }) {
            observed = [handle] { return handle.promise().hasAwaitingCoroutine(); };
        } else {
            observed = [] { return true; };
        }
        _completion->waiters.push_back({handle, std::move(observed)});
    }

    void await_resume() const
    {
        if (_completion->error) std::rethrow_exception(_completion->error);
    }

private:
    std::shared_ptr<StepCompletion> _completion;
};

QCoro::Task<> awaitBoxStep(std::shared_ptr<StepCompletion> completion)
{
    co_await BoxStepAwaiter(std::move(completion));
}

void reportBoxFailure(const BoxState& state, std::exception_ptr error)
{
    if (state.reporter) {
        try {
            state.reporter(error);
            return;
        } catch (...) {
            qCWarning(qmStorageLog).noquote() << "The failure reporter of box" << state.mainPath << "threw";
        }
    }
    qCWarning(qmStorageLog).noquote()
        << "Unawaited file work of box" << state.mainPath << "failed:" << failureText(error);
}

void completeBoxStep(const BoxState& state, const QueueStep& step, std::exception_ptr error)
{
    auto completion = step.completion;
    completion->finished = true;
    completion->error = error;
    auto waiters = std::move(completion->waiters);
    completion->waiters.clear();
    if (error && step.failureExpected) {
        bool anyoneAwaits = false;
        for (const auto& waiter : waiters)
            anyoneAwaits = anyoneAwaits || waiter.observed();
        if (!anyoneAwaits) reportBoxFailure(state, error);
    }
    for (auto& waiter : waiters)
        waiter.handle.resume();
}

QByteArray serialiseBox(const QJsonObject& entries)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), kBoxFormatName);
    root.insert(QStringLiteral("version"), kBoxFormatVersion);
    root.insert(QStringLiteral("entries"), entries);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// The outcome of one file write on the worker thread (no exceptions cross threads).
struct BoxWriteOutcome
{
    enum class Failure { None, Main, Backup };
    Failure failure = Failure::None;
    QString path;
    QString message;
};

// Writes one file atomically; returns an empty string or what went wrong.
QString saveBoxFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Could not open the file for writing: ") + file.errorString();
    }
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Could not write the file: ") + why;
    }
    if (!file.commit()) return QStringLiteral("Could not save the file: ") + file.errorString();
    return {};
}

BoxWriteOutcome writeBoxFiles(QString folder, QString mainPath, QString backupPath, QByteArray bytes)
{
    if (!QDir().mkpath(folder)) {
        return {BoxWriteOutcome::Failure::Main, folder, QStringLiteral("Could not create the folder")};
    }
    QString problem = saveBoxFile(mainPath, bytes);
    if (!problem.isEmpty()) return {BoxWriteOutcome::Failure::Main, mainPath, problem};
    problem = saveBoxFile(backupPath, bytes);
    if (!problem.isEmpty()) return {BoxWriteOutcome::Failure::Backup, backupPath, problem};
    return {};
}

QCoro::Task<> writeBoxSnapshot(std::shared_ptr<BoxState> state)
{
    const QByteArray bytes = serialiseBox(state->entries);
    const BoxWriteOutcome outcome =
        co_await QtConcurrent::run(writeBoxFiles, state->folder, state->mainPath, state->backupPath, bytes);
    switch (outcome.failure) {
    case BoxWriteOutcome::Failure::None:
        break;
    case BoxWriteOutcome::Failure::Main:
        throw StorageError(outcome.path, outcome.message);
    case BoxWriteOutcome::Failure::Backup:
        throw BackupWriteError(outcome.path, outcome.message);
    }
}

// Runs the queue of one box until it is empty. Never fails.
QCoro::Task<> runBoxQueue(std::shared_ptr<BoxState> state)
{
    while (!state->steps.empty()) {
        std::shared_ptr<QueueStep> step = state->steps.front();
        state->steps.pop_front();
        std::exception_ptr error;
        try {
            switch (step->kind) {
            case QueueStep::Kind::Write:
                co_await writeBoxSnapshot(state);
                break;
            case QueueStep::Kind::Pause:
                co_await QCoro::sleepFor(step->pause);
                break;
            case QueueStep::Kind::Custom: {
                auto action = std::move(step->action);
                if (action) co_await action();
                break;
            }
            }
        } catch (...) {
            error = std::current_exception();
        }
        completeBoxStep(*state, *step, error);
    }
    state->running = false;
}

// Starts the queue on the next turn of the event loop, so that changes made in the
// current turn coalesce into the first write.
void startBoxQueue(const std::shared_ptr<BoxState>& state)
{
    if (state->running) return;
    state->running = true;
    QTimer::singleShot(0, [state] { runBoxQueue(state); });
}

std::shared_ptr<StepCompletion> appendBoxStep(const std::shared_ptr<BoxState>& state,
                                              std::shared_ptr<QueueStep> step)
{
    auto completion = step->completion;
    state->steps.push_back(std::move(step));
    startBoxQueue(state);
    return completion;
}

// --- opening ---

enum class BoxFileStatus { Missing, Valid, Bad };

struct BoxFileRead
{
    BoxFileStatus status = BoxFileStatus::Missing;
    QJsonObject entries;
    QString problem;
};

BoxFileRead readBoxFile(const QString& path)
{
    BoxFileRead result;
    QFileInfo info(path);
    if (!info.exists()) return result;
    result.status = BoxFileStatus::Bad;
    if (!info.isFile()) {
        result.problem = QStringLiteral("%1 is not a file").arg(path);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.problem = QStringLiteral("%1 is not valid JSON: %2").arg(path, parseError.errorString());
        return result;
    }
    const QJsonObject root = document.object();
    const QJsonValue entries = root.value(QStringLiteral("entries"));
    if (!document.isObject() ||
        root.value(QStringLiteral("format")).toString() != kBoxFormatName ||
                   root.value(QStringLiteral("version")).toInt(-1) != kBoxFormatVersion ||
                              !entries.isObject()) {
        result.problem =
            QStringLiteral("%1 is not a box file of version %2").arg(path).arg(kBoxFormatVersion);
        return result;
    }
    result.status = BoxFileStatus::Valid;
    result.entries = entries.toObject();
    return result;
}

// Renames a bad file so the next write cannot overwrite it.
void keepBoxFileAside(const QString& path, BoxOpenReport& report)
{
    QString target = path + QStringLiteral(".corrupt");
    for (int n = 2; QFileInfo::exists(target) && n <= kMaxCorruptCopies; ++n) {
        target = path + QStringLiteral(".corrupt.") + QString::number(n);
    }
    if (!QFileInfo::exists(target) && QFile::rename(path, target)) {
        report.keptAside.append(target);
        qCWarning(qmStorageLog).noquote() << "Kept the unusable file" << path << "aside as" << target;
    } else {
        report.problems.append(QStringLiteral("Could not keep %1 aside").arg(path));
        qCWarning(qmStorageLog).noquote() << "Could not keep the unusable file" << path << "aside";
    }
}

void noteBoxProblem(BoxOpenReport& report, const QString& problem)
{
    report.problems.append(problem);
    qCWarning(qmStorageLog).noquote() << problem;
}

} // namespace

// --- KeyValueBox ---

namespace {

// An atomic write that was killed before its rename leaves its temporary file beside the box
// ("<name>.box.XXXXXX" or "<name>.box.bak.XXXXXX" where the platform has no unnamed temporary
// files). Nothing else is named like that, so such files are removed when the box opens.
void removeStaleTemporaryFiles(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (!dir.exists()) return;
    static const QRegularExpression suffix(QStringLiteral("^\\.box(\\.bak)?\\.[A-Za-z0-9]{6}$"));
    const QStringList candidates =
        dir.entryList({name + QStringLiteral(".box.*")}, QDir::Files | QDir::Hidden);
    for (const QString& file : candidates) {
        if (!suffix.match(QStringView(file).mid(name.size())).hasMatch()) continue;
        if (QFile::remove(dir.filePath(file))) {
            qCWarning(qmStorageLog).noquote() << "Removed the unfinished write" << dir.filePath(file);
        }
    }
}

} // namespace

bool KeyValueBox::isValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxBoxNameLength) return false;
    // Checked by hand: the first box opens during start-up, and a first pattern match there
    // compiles the pattern and sets up the matcher's per-thread stack on the UI thread.
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' ||
               u == u'-';
    });
}

std::unique_ptr<KeyValueBox> KeyValueBox::open(const QString& folder, const QString& name)
{
    if (!isValidName(name)) {
        throw std::invalid_argument("A box name is 1-64 characters of A-Z, a-z, 0-9, '_' and '-'");
    }
    auto state = std::make_shared<BoxState>();
    state->folder = QDir::cleanPath(folder);
    state->name = name;
    state->mainPath = QDir(state->folder).filePath(name + QStringLiteral(".box"));
    state->backupPath = state->mainPath + QStringLiteral(".bak");
    removeStaleTemporaryFiles(state->folder, name);

    BoxOpenReport& report = state->report;
    const BoxFileRead main = readBoxFile(state->mainPath);
    if (main.status == BoxFileStatus::Valid) {
        report.source = BoxOpenReport::Source::Main;
        state->entries = main.entries;
        return std::unique_ptr<KeyValueBox>(new KeyValueBox(std::move(state)));
    }
    const BoxFileRead backup = readBoxFile(state->backupPath);
    if (main.status == BoxFileStatus::Missing && backup.status == BoxFileStatus::Missing) {
        return std::unique_ptr<KeyValueBox>(new KeyValueBox(std::move(state)));
    }
    report.recovered = true;
    if (main.status == BoxFileStatus::Missing) {
        noteBoxProblem(report, QStringLiteral("%1 is missing").arg(state->mainPath));
    } else {
        noteBoxProblem(report, main.problem);
        keepBoxFileAside(state->mainPath, report);
    }
    if (backup.status == BoxFileStatus::Valid) {
        report.source = BoxOpenReport::Source::Backup;
        state->entries = backup.entries;
        qCWarning(qmStorageLog).noquote()
            << "Opened box" << state->mainPath << "from its backup copy" << state->backupPath;
    } else {
        report.source = BoxOpenReport::Source::Empty;
        if (backup.status == BoxFileStatus::Missing) {
            noteBoxProblem(report, QStringLiteral("%1 is missing").arg(state->backupPath));
        } else {
            noteBoxProblem(report, backup.problem);
            keepBoxFileAside(state->backupPath, report);
        }
        qCWarning(qmStorageLog).noquote() << "Opened box" << state->mainPath << "empty: no usable file";
    }
    return std::unique_ptr<KeyValueBox>(new KeyValueBox(std::move(state)));
}

KeyValueBox::KeyValueBox(std::shared_ptr<BoxState> state) : _state(std::move(state)) {}

// Queued work keeps the shared state alive and finishes after the box is gone.
KeyValueBox::~KeyValueBox() = default;

QString KeyValueBox::name() const { return _state->name; }
QString KeyValueBox::filePath() const { return _state->mainPath; }
QString KeyValueBox::backupPath() const { return _state->backupPath; }
const BoxOpenReport& KeyValueBox::openReport() const { return _state->report; }

QJsonValue KeyValueBox::get(const QString& key) const { return _state->entries.value(key); }

QJsonValue KeyValueBox::get(const QString& key, const QJsonValue& fallback) const
{
    const auto it = _state->entries.constFind(key);
    return it == _state->entries.constEnd() ? fallback : it.value();
}

bool KeyValueBox::contains(const QString& key) const { return _state->entries.contains(key); }
QStringList KeyValueBox::keys() const { return _state->entries.keys(); }
qsizetype KeyValueBox::size() const { return _state->entries.size(); }
QJsonObject KeyValueBox::toObject() const { return _state->entries; }
QVariantMap KeyValueBox::toMap() const { return _state->entries.toVariantMap(); }

QCoro::Task<> KeyValueBox::scheduleWrite()
{
    // Join a write that is queued but not started: it will take the contents, this
    // change included, when it starts.
    if (!_state->steps.empty() && _state->steps.back()->kind == QueueStep::Kind::Write) {
        return awaitBoxStep(_state->steps.back()->completion);
    }
    return awaitBoxStep(appendBoxStep(_state, std::make_shared<QueueStep>()));
}

std::function<void()> KeyValueBox::watch(QString key, std::function<void()> listener)
{
    auto entry = std::make_shared<storage_detail::KeyWatch>();
    entry->key = std::move(key);
    entry->listener = std::move(listener);
    _state->watches.push_back(entry);
    std::weak_ptr<BoxState> weakState = _state;
    return [weakState, weakEntry = std::weak_ptr<storage_detail::KeyWatch>(entry)] {
        auto entry = weakEntry.lock();
        if (!entry) return;
        entry->active = false;
        if (auto state = weakState.lock()) std::erase(state->watches, entry);
    };
}

void KeyValueBox::announce(const QStringList& keys)
{
    if (_state->watches.empty() || keys.isEmpty()) return;
    // A copy: a listener may add or stop watches.
    const auto watches = _state->watches;
    for (const auto& entry : watches)
        if (entry->active && keys.contains(entry->key)) entry->listener();
}

QCoro::Task<> KeyValueBox::put(QString key, QJsonValue value)
{
    if (value.isUndefined())
        throw std::invalid_argument("An undefined value cannot be stored; remove the key");
    _state->entries.insert(key, value);
    auto written = scheduleWrite();
    announce({key});
    return written;
}

QCoro::Task<> KeyValueBox::putAll(QJsonObject values)
{
    // A QJsonObject never holds an undefined value.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        _state->entries.insert(it.key(), it.value());
    auto written = scheduleWrite();
    announce(values.keys());
    return written;
}

QCoro::Task<> KeyValueBox::remove(QString key)
{
    const bool present = _state->entries.contains(key);
    _state->entries.remove(key);
    auto written = scheduleWrite();
    if (present) announce({key});
    return written;
}

QCoro::Task<> KeyValueBox::clear()
{
    const QStringList present = _state->entries.keys();
    _state->entries = QJsonObject();
    auto written = scheduleWrite();
    announce(present);
    return written;
}

QCoro::Task<> KeyValueBox::appendPause(std::chrono::milliseconds pause)
{
    auto step = std::make_shared<QueueStep>();
    step->kind = QueueStep::Kind::Pause;
    step->pause = pause;
    return awaitBoxStep(appendBoxStep(_state, std::move(step)));
}

QCoro::Task<> KeyValueBox::enqueue(std::function<QCoro::Task<>()> action)
{
    auto step = std::make_shared<QueueStep>();
    step->kind = QueueStep::Kind::Custom;
    step->action = std::move(action);
    return awaitBoxStep(appendBoxStep(_state, std::move(step)));
}

QCoro::Task<> KeyValueBox::flush()
{
    auto step = std::make_shared<QueueStep>();
    step->kind = QueueStep::Kind::Custom;
    step->failureExpected = false;
    return awaitBoxStep(appendBoxStep(_state, std::move(step)));
}

bool KeyValueBox::isBusy() const { return _state->running; }

void KeyValueBox::setFailureReporter(FailureReporter reporter) { _state->reporter = std::move(reporter); }

} // namespace qm
