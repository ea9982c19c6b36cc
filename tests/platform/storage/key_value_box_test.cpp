// Key-value boxes: persistence, the file queue, recovery on open and failure reports.
#include "platform/state/failure_text.h"
#include "platform/storage/box_store.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/storage_error.h"

#include "log_capture.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <ostream>

// Readable failure output for compared box contents.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QJsonObject& object, std::ostream* os)
{
    *os << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}
QT_END_NAMESPACE

using namespace std::chrono_literals;

namespace {

QJsonObject boxFileEntries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("entries")).toObject();
}

QByteArray boxFileBytes(const QJsonObject& entries)
{
    QJsonObject root{{QStringLiteral("format"), QStringLiteral("quillmere.box")},
                      {QStringLiteral("version"), 1}, {QStringLiteral("entries"), entries}};
    return QJsonDocument(root).toJson();
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readRaw(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QCoro::Task<> captureFailure(QCoro::Task<> task, std::exception_ptr* failure)
{
    try {
        co_await task;
    } catch (...) {
        *failure = std::current_exception();
    }
}

// Runs the task to its end and returns its failure, if any. (QCoro::waitFor itself
// never returns when the task throws.)
std::exception_ptr failureOf(QCoro::Task<> task)
{
    std::exception_ptr failure;
    QCoro::waitFor(captureFailure(std::move(task), &failure));
    return failure;
}

// Runs the task to its end; a failure fails the test.
void finish(QCoro::Task<> task)
{
    if (const std::exception_ptr error = failureOf(std::move(task)))
        ADD_FAILURE() << qm::failureText(error).toStdString();
}

template <typename Error>
std::optional<Error> failureAs(std::exception_ptr error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const Error& e) {
        return e;
    } catch (...) {}
    return std::nullopt;
}

QCoro::Task<> recordCompletion(QCoro::Task<> task, std::vector<QString>* log, QString label)
{
    co_await task;
    log->push_back(label);
}

QCoro::Task<> logStep(std::vector<QString>* log, QString label)
{
    log->push_back(label);
    co_return;
}

QCoro::Task<> failingStep()
{
    throw std::runtime_error("step failed");
    co_return;
}

// Collects warnings of the "qm.storage" category while alive.
class StorageWarnings : public qm::testing::LogCapture
{
public:
    QStringList messages() const { return texts(QtWarningMsg, QStringLiteral("qm.storage")); }
    bool anyContains(const QString& text) const
    {
        for (const QString& message : messages()) {
            if (message.contains(text)) return true;
        }
        return false;
    }
};

class KeyValueBoxTest : public ::testing::Test
{
protected:
    QString folder() const { return _dir.path() + QStringLiteral("/nested/boxes"); }
    QString mainPath() const { return folder() + QStringLiteral("/prefs.box"); }
    QString backupPath() const { return mainPath() + QStringLiteral(".bak"); }
    std::unique_ptr<qm::KeyValueBox> openBox()
    {
        return qm::KeyValueBox::open(folder(), QStringLiteral("prefs"));
    }

    // A folder path below a plain file: it can never be created.
    QString blockedFolder() const
    {
        const QString blocker = _dir.path() + QStringLiteral("/blocker");
        QFile file(blocker);
        if (file.open(QIODevice::WriteOnly)) file.write("x");
        return blocker + QStringLiteral("/boxes");
    }

    QTemporaryDir _dir;
};

TEST_F(KeyValueBoxTest, ValuesSurviveReopenAndTheBackupMatches)
{
    const QJsonObject nested{{QStringLiteral("deep"), QJsonArray{1, QStringLiteral("two"), false}}};
    {
        auto box = openBox();
        EXPECT_EQ(box->openReport().source, qm::BoxOpenReport::Source::Fresh);
        QCoro::Task<> first = box->put(QStringLiteral("text"), QStringLiteral("Grüße 漢字"));
        (void)box->put(QStringLiteral("int"), 42);
        (void)box->put(QStringLiteral("fraction"), 1.25);
        (void)box->put(QStringLiteral("flag"), true);
        (void)box->put(QStringLiteral("nothing"), QJsonValue::Null);
        (void)box->put(QStringLiteral("ключ"), nested);
        (void)box->putAll({{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}});
        QCoro::Task<> last = box->remove(QStringLiteral("a"));
        // Reads see the changes before any file work.
        EXPECT_EQ(box->get(QStringLiteral("int")).toInt(), 42);
        EXPECT_FALSE(box->contains(QStringLiteral("a")));
        finish(std::move(first));
        finish(std::move(last));
    }
    auto box = openBox();
    EXPECT_EQ(box->openReport().source, qm::BoxOpenReport::Source::Main);
    EXPECT_FALSE(box->recovered());
    const QJsonObject expected{{QStringLiteral("text"), QStringLiteral("Grüße 漢字")},
                                {QStringLiteral("int"), 42}, {QStringLiteral("fraction"), 1.25},
                                                              {QStringLiteral("flag"), true},
                                                               {QStringLiteral("nothing"), QJsonValue::Null},
                                                                {QStringLiteral("ключ"), nested},
                                                                 {QStringLiteral("b"), 2}};
    EXPECT_EQ(box->toObject(), expected);
    EXPECT_EQ(boxFileEntries(box->backupPath()), expected);
    EXPECT_TRUE(box->get(QStringLiteral("missing")).isUndefined());
    EXPECT_EQ(box->get(QStringLiteral("missing"), 7).toInt(), 7);
    EXPECT_EQ(box->keys(), expected.keys());
    EXPECT_EQ(box->toMap().value(QStringLiteral("int")).toInt(), 42);

    finish(box->clear());
    EXPECT_TRUE(openBox()->isEmpty());
}

TEST_F(KeyValueBoxTest, AWatchHearsEveryWriteOfItsKeyOnceMemoryHoldsIt)
{
    auto box = openBox();
    const QString key = QStringLiteral("watched");
    std::vector<QJsonValue> heard;
    auto stop = box->watch(key, [&] { heard.push_back(box->get(key)); });
    const auto expectHeard = [&](std::vector<QJsonValue> expected, const char* what) {
        EXPECT_EQ(heard, expected) << what;
        heard.clear();
    };

    (void)box->put(key, 1);
    expectHeard({QJsonValue(1)}, "put, heard with the new value");
    (void)box->put(QStringLiteral("other"), 2);
    (void)box->remove(QStringLiteral("other"));
    expectHeard({}, "other keys");
    (void)box->putAll({{key, 3}, {QStringLiteral("other"), 4}});
    expectHeard({QJsonValue(3)}, "putAll naming it");
    (void)box->remove(key);
    expectHeard({QJsonValue(QJsonValue::Undefined)}, "remove");
    (void)box->remove(key);
    expectHeard({}, "removing what is not there changes nothing");
    (void)box->put(key, 5);
    heard.clear();
    finish(box->clear());
    expectHeard({QJsonValue(QJsonValue::Undefined)}, "clear of a present key");

    // A listener may stop itself and add another; the new one hears the next write only.
    std::function<void()> stopSecond;
    int second = 0;
    auto stopSelf = std::make_shared<std::function<void()>>();
    *stopSelf = box->watch(key, [&, stopSelf] {
        (*stopSelf)();
        stopSecond = box->watch(key, [&] { ++second; });
    });
    (void)box->put(key, 6);
    EXPECT_EQ(second, 0);
    (void)box->put(key, 7);
    EXPECT_EQ(second, 1);
    heard.clear();

    stop();
    finish(box->put(key, 8));
    EXPECT_TRUE(heard.empty()) << "stopped";
    box.reset();
    stopSecond(); // harmless once the box is gone
}

TEST_F(KeyValueBoxTest, UndefinedValuesAreRejected)
{
    auto box = openBox();
    EXPECT_THROW((void)box->put(QStringLiteral("k"), QJsonValue(QJsonValue::Undefined)),
                                std::invalid_argument);
    EXPECT_TRUE(box->isEmpty());
}

TEST_F(KeyValueBoxTest, WritesCompleteInCallOrderAndTheFileHoldsTheLast)
{
    auto box = openBox();
    std::vector<QString> completed;
    std::vector<QCoro::Task<>> tasks;
    for (int i = 1; i <= 6; ++i) {
        tasks.push_back(recordCompletion(box->put(QStringLiteral("n"), i), &completed, QString::number(i)));
        // Every other write starts the queue, so some writes coalesce and some do not.
        if (i % 2 == 0) QCoreApplication::processEvents();
    }
    for (int i = 0; i < int(tasks.size()); ++i) {
        finish(std::move(tasks[i]));
        // A completed write is on disk (the file may already hold a later value).
        EXPECT_GE(boxFileEntries(mainPath()).value(QStringLiteral("n")).toInt(), i + 1);
    }
    EXPECT_EQ(completed, (std::vector<QString>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(openBox()->get(QStringLiteral("n")).toInt(), 6);
}

TEST_F(KeyValueBoxTest, AChangeMadeDuringAFileWriteGetsAWriteOfItsOwn)
{
    auto box = openBox();
    QThreadPool* pool = QThreadPool::globalInstance();
    const int oldMax = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore gate;
    pool->start([&gate] { gate.acquire(); });

    std::vector<QString> log;
    QCoro::Task<> before = box->enqueue([&log] { return logStep(&log, "before"); });
    QCoro::Task<> first = box->put(QStringLiteral("a"), 1);
    // Right after the step the queue starts the write, which waits for the worker.
    finish(std::move(before));
    QCoro::Task<> second = box->put(QStringLiteral("b"), 2);
    // The worker's next job after the first write holds it, so the second write, which the queue
    // starts once the first has finished, waits until the file has been looked at in between.
    QSemaphore secondGate;
    pool->start([&secondGate] { secondGate.acquire(); });
    gate.release();

    finish(std::move(first));
    EXPECT_EQ(boxFileEntries(mainPath()), (QJsonObject{{QStringLiteral("a"), 1}}));
    secondGate.release();
    finish(std::move(second));
    EXPECT_EQ(boxFileEntries(mainPath()), (QJsonObject{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}));
    pool->setMaxThreadCount(oldMax);
}

TEST_F(KeyValueBoxTest, PausesAndStepsRunInQueueOrder)
{
    auto box = openBox();
    std::vector<QString> log;
    std::vector<QCoro::Task<>> tasks;
    tasks.push_back(recordCompletion(box->put(QStringLiteral("a"), 1), &log, "write a"));
    tasks.push_back(recordCompletion(box->appendPause(50ms), &log, "pause"));
    tasks.push_back(
        recordCompletion(box->enqueue([&log] { return logStep(&log, "step runs"); }), &log, "step"));
    tasks.push_back(recordCompletion(box->put(QStringLiteral("b"), 2), &log, "write b"));
    EXPECT_TRUE(log.empty());
    finish(std::move(tasks.back()));
    EXPECT_EQ(log, (std::vector<QString>{"write a", "pause", "step runs", "step", "write b"}));
    EXPECT_FALSE(box->isBusy());
    EXPECT_EQ(boxFileEntries(mainPath()).value(QStringLiteral("b")).toInt(), 2);
}

TEST_F(KeyValueBoxTest, AFailingStepFailsItsTaskAndTheQueueGoesOn)
{
    auto box = openBox();
    QCoro::Task<> step = box->enqueue([] { return failingStep(); });
    QCoro::Task<> write = box->put(QStringLiteral("k"), 1);
    EXPECT_NE(failureOf(std::move(step)), nullptr);
    EXPECT_EQ(failureOf(std::move(write)), nullptr);
    EXPECT_EQ(boxFileEntries(mainPath()).value(QStringLiteral("k")).toInt(), 1);
}

TEST_F(KeyValueBoxTest, OpeningRecoversFromBadOrMissingFiles)
{
    using Source = qm::BoxOpenReport::Source;
    const QJsonObject mainEntries{{QStringLiteral("k"), QStringLiteral("main")}};
    const QJsonObject backupEntries{{QStringLiteral("k"), QStringLiteral("backup")}};
    const QByteArray goodMain = boxFileBytes(mainEntries);
    const QByteArray goodBackup = boxFileBytes(backupEntries);
    const QByteArray badJson = "{\"format\": \"quillmere.box\", ";
    struct Case
    {
        const char* name;
        std::optional<QByteArray> main;
        std::optional<QByteArray> backup;
        Source source;
        bool recovered;
        QJsonObject entries;
        QStringList keptAside; // file names
    };
    const std::vector<Case> cases = {
        {"no files", std::nullopt, std::nullopt, Source::Fresh, false, {}, {}},
        {"main preferred over a differing backup",
         goodMain,
         goodBackup,
         Source::Main,
         false,
         mainEntries,
         {}},
        {"good main, bad backup", goodMain, badJson, Source::Main, false, mainEntries, {}},
        {"missing main", std::nullopt, goodBackup, Source::Backup, true, backupEntries, {}},
        {"main not JSON", badJson, goodBackup, Source::Backup, true, backupEntries, {"prefs.box.corrupt"}},
        {"main an array",
         QByteArray("[1, 2]"),
         goodBackup,
         Source::Backup,
         true,
         backupEntries,
         {"prefs.box.corrupt"}},
        {"main of another version",
         QByteArray(R"({"format": "quillmere.box", "version": 2, "entries": {}})"),
         goodBackup,
         Source::Backup,
         true,
         backupEntries,
         {"prefs.box.corrupt"}},
        {"main entries not an object",
         QByteArray(R"({"format": "quillmere.box", "version": 1, "entries": [1]})"),
         goodBackup,
         Source::Backup,
         true,
         backupEntries,
         {"prefs.box.corrupt"}},
        {"both bad",
         badJson,
         QByteArray("garbage"),
         Source::Empty,
         true,
         {},
         {"prefs.box.corrupt", "prefs.box.bak.corrupt"}},
        {"missing main, bad backup",
         std::nullopt,
         badJson,
         Source::Empty,
         true,
         {},
         {"prefs.box.bak.corrupt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        if (c.main) writeRaw(mainPath(), *c.main);
        if (c.backup) writeRaw(backupPath(), *c.backup);

        StorageWarnings warnings;
        auto box = openBox();
        EXPECT_EQ(box->openReport().source, c.source);
        EXPECT_EQ(box->recovered(), c.recovered);
        EXPECT_EQ(box->toObject(), c.entries);
        QStringList keptAside;
        for (const QString& path : box->openReport().keptAside)
            keptAside.append(QFileInfo(path).fileName());
        EXPECT_EQ(keptAside, c.keptAside);
        // Nothing is lost: a file kept aside holds exactly the bytes that were there.
        for (const QString& name : c.keptAside) {
            const QByteArray original =
                name.startsWith(QStringLiteral("prefs.box.bak")) ? *c.backup : *c.main;
            EXPECT_EQ(readRaw(folder() + QLatin1Char('/') + name), original) << name.toStdString();
        }
        if (c.recovered) {
            EXPECT_FALSE(box->openReport().problems.isEmpty());
            EXPECT_TRUE(warnings.anyContains(folder())) << warnings.messages().join('\n').toStdString();
            // The next write puts a valid main file back.
            finish(box->put(QStringLiteral("after"), true));
            auto reopened = openBox();
            EXPECT_EQ(reopened->openReport().source, Source::Main);
            EXPECT_TRUE(reopened->get(QStringLiteral("after")).toBool());
        }
    }
}

TEST_F(KeyValueBoxTest, AnEarlierCorruptCopyIsNotOverwritten)
{
    QDir().mkpath(folder());
    writeRaw(mainPath(), "first damage");
    writeRaw(mainPath() + QStringLiteral(".corrupt"), "older damage");
    auto box = openBox();
    ASSERT_EQ(box->openReport().keptAside, QStringList{mainPath() + QStringLiteral(".corrupt.2")});
    EXPECT_EQ(readRaw(mainPath() + QStringLiteral(".corrupt")), QByteArray("older damage"));
    EXPECT_EQ(readRaw(mainPath() + QStringLiteral(".corrupt.2")), QByteArray("first damage"));
}

// A write killed before its rename leaves "<file>.XXXXXX" behind; opening the box removes such
// files of its own and nothing else.
TEST_F(KeyValueBoxTest, OpeningRemovesUnfinishedWritesOfThisBoxOnly)
{
    QDir().mkpath(folder());
    const QStringList stale = {QStringLiteral("prefs.box.Ab12Cd"), QStringLiteral("prefs.box.bak.x9Y8z7")};
    const QStringList kept = {QStringLiteral("prefs.box.corrupt"),
        QStringLiteral("prefs.box.corrupt.2"), QStringLiteral("prefs.box.Ab12Cde"),
                                                              QStringLiteral("other.box.Ab12Cd")};
    for (const QString& name : stale + kept)
        writeRaw(folder() + QLatin1Char('/') + name, "left over");
    auto box = openBox();
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(folder() + QLatin1Char('/') + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder() + QLatin1Char('/') + name)) << name.toStdString();
}

TEST_F(KeyValueBoxTest, AnUnwritableFolderFailsTheWriteWithItsPath)
{
    const QString blocked = blockedFolder();
    auto box = qm::KeyValueBox::open(blocked, QStringLiteral("prefs"));
    const std::exception_ptr error = failureOf(box->put(QStringLiteral("k"), 1));
    const auto storageError = failureAs<qm::StorageError>(error);
    ASSERT_TRUE(storageError.has_value());
    EXPECT_FALSE(failureAs<qm::BackupWriteError>(error).has_value());
    EXPECT_EQ(storageError->path(), blocked);
    EXPECT_TRUE(QString::fromStdString(storageError->what()).contains(blocked));
    // The change stays in memory for the next attempt.
    EXPECT_EQ(box->get(QStringLiteral("k")).toInt(), 1);
}

TEST_F(KeyValueBoxTest, ABackupCopyFailureIsReportedApart)
{
    auto box = openBox();
    QDir().mkpath(backupPath()); // a folder where the backup file should go
    const std::exception_ptr error = failureOf(box->put(QStringLiteral("k"), 1));
    const auto backupError = failureAs<qm::BackupWriteError>(error);
    ASSERT_TRUE(backupError.has_value());
    EXPECT_EQ(backupError->path(), backupPath());
    EXPECT_EQ(boxFileEntries(mainPath()).value(QStringLiteral("k")).toInt(), 1);
}

TEST_F(KeyValueBoxTest, AFailureNobodyAwaitsIsLoggedWithThePath)
{
    const QString blocked = blockedFolder();
    auto box = qm::KeyValueBox::open(blocked, QStringLiteral("prefs"));
    {
        StorageWarnings warnings;
        (void)box->put(QStringLiteral("k"), 1); // task dropped
        finish(box->flush());
        ASSERT_EQ(warnings.messages().size(), 1) << warnings.messages().join('\n').toStdString();
        EXPECT_TRUE(warnings.messages().first().contains(blocked));
    }
    {
        StorageWarnings warnings;
        EXPECT_NE(failureOf(box->put(QStringLiteral("k"), 2)), nullptr);
        EXPECT_TRUE(warnings.messages().isEmpty()) << "an awaited failure goes to its caller only";
    }
    {
        StorageWarnings warnings;
        std::vector<QString> reportedPaths;
        box->setFailureReporter([&reportedPaths](std::exception_ptr error) {
            if (auto e = failureAs<qm::StorageError>(error)) reportedPaths.push_back(e->path());
        });
        (void)box->put(QStringLiteral("k"), 3);
        (void)box->enqueue([] { return failingStep(); });
        finish(box->flush());
        EXPECT_EQ(reportedPaths, std::vector<QString>{blocked});
        EXPECT_TRUE(warnings.messages().isEmpty());
    }
}

TEST_F(KeyValueBoxTest, AnUnawaitedBackupFailureIsLoggedWithTheBackupPath)
{
    auto box = openBox();
    QDir().mkpath(backupPath()); // a folder where the backup file should go
    StorageWarnings warnings;
    (void)box->put(QStringLiteral("k"), 1);
    finish(box->flush());
    ASSERT_EQ(warnings.messages().size(), 1);
    EXPECT_TRUE(warnings.messages().first().contains(backupPath()));
}

TEST_F(KeyValueBoxTest, TheStoreOpensEachBoxOnceAndChecksNames)
{
    qm::BoxStore store(folder());
    qm::KeyValueBox& first = store.open(QStringLiteral("prefs"));
    EXPECT_EQ(&store.open(QStringLiteral("prefs")), &first);
    EXPECT_EQ(store.find(QStringLiteral("other")), nullptr);
    qm::KeyValueBox& defaults = store.defaultBox();
    EXPECT_EQ(defaults.filePath(), folder() + QStringLiteral("/default.box"));
    EXPECT_EQ(store.openNames(), (QStringList{"default", "prefs"}));

    for (const QString& bad :
         {QString(),
          QStringLiteral("../prefs"),
              QStringLiteral("a/b"), QStringLiteral("a.b"), QStringLiteral("grüße"),
                                                                           QString(65, QLatin1Char('x')),
          // A line end after a valid name is no part of the rule either.
          QStringLiteral("prefs\n")}) {
        EXPECT_THROW(store.open(bad), std::invalid_argument) << bad.toStdString();
    }
    for (const QString& good : {QStringLiteral("a_b-9"), QStringLiteral("Z"), QString(64, QLatin1Char('x'))})
        EXPECT_EQ(store.open(good).filePath(), folder() + QLatin1Char('/') + good + QStringLiteral(".box"));

    (void)first.put(QStringLiteral("k"), 1);
    (void)defaults.put(QStringLiteral("k"), 2);
    finish(store.flushAll());
    EXPECT_EQ(boxFileEntries(first.filePath()).value(QStringLiteral("k")).toInt(), 1);
    EXPECT_EQ(boxFileEntries(defaults.filePath()).value(QStringLiteral("k")).toInt(), 2);
}

TEST_F(KeyValueBoxTest, TheStoreReporterReachesEveryBox)
{
    qm::BoxStore store(blockedFolder());
    qm::KeyValueBox& before = store.open(QStringLiteral("before"));
    int reports = 0;
    store.setFailureReporter([&reports](std::exception_ptr) { ++reports; });
    qm::KeyValueBox& after = store.open(QStringLiteral("after"));
    (void)before.put(QStringLiteral("k"), 1);
    (void)after.put(QStringLiteral("k"), 1);
    finish(store.flushAll());
    EXPECT_EQ(reports, 2);
}

} // namespace
