// Answers survive being killed: a child process saves answers against the fake service without
// end and is killed with SIGKILL at random moments, 22 times. After every restart whose replay
// finished, each answer the child had reported saved is on the server (or a later answer of the
// same question is); no question ever receives an older value after a newer one; and after the
// last, uninterrupted run the server holds every question's last reported value.
#include "fake_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kAttemptCrashQuestions = 5;
constexpr int kAttemptCrashKills = 22;
constexpr int kAttemptCrashShortestRunMs = 30;
constexpr int kAttemptCrashLongestRunMs = 400;
constexpr int kAttemptCrashWireMs = 3;
constexpr int kAttemptCrashFinalRunMs = 60'000;
constexpr int kPollMs = 20;
constexpr int kProgressLimitMs = 30'000;

struct AttemptCrashReceived
{
    std::mutex mutex;
    std::map<std::string, std::vector<int>> byQuestion; // every value sent, in arrival order
};

struct Log
{
    std::map<std::string, int> lastSaved; // question -> the last n reported saved
    int replays = 0;                      // "R" lines
    int saves = 0;                        // "S" lines
};

Log readLog(const QString& path)
{
    Log log;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return log;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line == "R") ++log.replays;
        if (!line.startsWith("S ")) continue;
        const int n = line.mid(2).toInt();
        ++log.saves;
        log.lastSaved["q" + std::to_string(n % kAttemptCrashQuestions)] = n;
    }
    return log;
}

// question -> (n of the answer the device holds, synced), read from the child's database file.
std::map<std::string, std::pair<int, bool>> deviceRows(const QString& folder)
{
    std::map<std::string, std::pair<int, bool>> rows;
    sqlite3* db = nullptr;
    const QByteArray path = QDir(folder).filePath("quillmere_attempts.sqlite").toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT question_id, response_text, synced FROM local_answers", -1, &query,
                       nullptr);
    while (sqlite3_step(query) == SQLITE_ROW) {
        const std::string question = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
        rows[question] = {std::stoi(text.substr(1)), sqlite3_column_int(query, 2) != 0};
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

} // namespace

TEST(AttemptCrashTest, SavedAnswersReachTheServerAcrossKills)
{
    qm::test::FakeService service;
    service.start();
    auto received = std::make_shared<AttemptCrashReceived>();
    service.route("PUT", "/api/v1/attempts/:attemptId/answers", [received](const qm::test::FakeRequest& r) {
        const QJsonObject body = r.json.object();
        const std::string question = body.value("questionId").toString().toStdString();
        const int n = body.value("responseText").toString().mid(1).toInt();
        // A little time on the wire, so that kills land while sends are under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(kAttemptCrashWireMs));
        std::lock_guard lock(received->mutex);
        received->byQuestion[question].push_back(n);
        return qm::test::FakeResponse::json(200, std::string("{}"));
    });

    QTemporaryDir folder;
    const QString logPath = QDir(folder.path()).filePath("saved.log");
    const QStringList saving{folder.path(), service.baseUrl(), QStringLiteral("save")};
    const QStringList finishing{folder.path(), service.baseUrl(), QStringLiteral("finish")};
    auto* random = QRandomGenerator::global();
    auto serverHolds = [&](const std::map<std::string, int>& saved) {
        std::lock_guard lock(received->mutex);
        for (const auto& [question, n] : saved) {
            const auto& values = received->byQuestion[question];
            if (values.empty() || values.back() < n) return question + " lacks v" + std::to_string(n);
        }
        return std::string();
    };

    int checkedRestarts = 0;
    for (int run = 0; run < kAttemptCrashKills; ++run) {
        const Log before = readLog(logPath);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(QM_ATTEMPT_CRASH_CHILD), saving);
        ASSERT_TRUE(child.waitForStarted());
        if (run == kAttemptCrashKills - 1) {
            // The last run is killed only once its restart replay is done and every question
            // has an answer, so a slow machine cannot leave those checks without a case.
            QElapsedTimer waited;
            waited.start();
            auto progressed = [&] {
                const Log now = readLog(logPath);
                return now.replays > before.replays && int(now.lastSaved.size()) == kAttemptCrashQuestions &&
                       now.saves > before.saves;
            };
            while (!progressed() && waited.elapsed() < kProgressLimitMs)
                ASSERT_FALSE(child.waitForFinished(kPollMs)) << "the child ended by itself";
        } else {
            const int lifetime = int(random->bounded(kAttemptCrashShortestRunMs, kAttemptCrashLongestRunMs));
            ASSERT_FALSE(child.waitForFinished(lifetime)) << "the child ended by itself";
        }
        child.kill(); // SIGKILL
        child.waitForFinished();
        // This run's restart replay finished: everything reported before it is on the server.
        if (readLog(logPath).replays > before.replays) {
            ++checkedRestarts;
            EXPECT_EQ(serverHolds(before.lastSaved), "") << "after restart " << run;
        }
    }
    QProcess last;
    last.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    last.start(QStringLiteral(QM_ATTEMPT_CRASH_CHILD), finishing);
    ASSERT_TRUE(last.waitForFinished(kAttemptCrashFinalRunMs));
    ASSERT_EQ(last.exitCode(), 0);

    EXPECT_GT(checkedRestarts, 0);
    const Log final = readLog(logPath);
    ASSERT_EQ(int(final.lastSaved.size()), kAttemptCrashQuestions);
    EXPECT_EQ(serverHolds(final.lastSaved), "");
    // The device's rows: all sent, each the reported answer or one written just before a kill.
    const std::map<std::string, std::pair<int, bool>> device = deviceRows(folder.path());
    std::lock_guard lock(received->mutex);
    for (const auto& [question, values] : received->byQuestion) {
        // Repeats of one value are fine (a send whose answer the kill swallowed); an older value
        // after a newer one would overwrite a newer answer.
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_LE(values[i - 1], values[i]) << question << " at " << i;
        ASSERT_TRUE(device.count(question)) << question;
        EXPECT_TRUE(device.at(question).second) << question << " still unsent";
        EXPECT_EQ(values.back(), device.at(question).first) << question;
        EXPECT_GE(device.at(question).first, final.lastSaved.at(question)) << question;
    }
    service.stop();
}
