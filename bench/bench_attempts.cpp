// Saving test answers on the device, against raw SQLite in the same run: 1,000 answers written
// one by one through the attempt store (the worker hop, bound statements, one committed
// transaction each in WAL with synchronous=FULL, each awaited, so each is on the disk before it
// is reported) and the same rows as raw sqlite3 prepared inserts, one transaction each, with the
// same pragmas. Within a round the two take turns in chunks of 50; the medians of the times and
// of the per-round ratios are printed (target: at most 1.5).
#include "app/core/local_db/app_database.h"
#include "app/core/local_db/attempt_store.h"
#include "bench_figures.h"
#include "bench_tasks.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kAnswers = 1000;
constexpr int kRounds = 7;
constexpr int kQuestions = 40;
constexpr int kChunk = 50;
constexpr double kTargetRatio = 1.5;

using qm::bench::finish;

struct Row
{
    QString questionId;
    std::optional<QString> option;
    std::optional<QString> text;
};

std::vector<Row> rows()
{
    std::vector<Row> out;
    for (int i = 0; i < kAnswers; ++i) {
        Row row{QStringLiteral("q%1").arg(i % kQuestions), std::nullopt, std::nullopt};
        if (i % 3 == 0)
            row.text = QStringLiteral("The answer typed the %1th time, a sentence or two long.").arg(i);
        else
            row.option = QStringLiteral("opt-%1").arg(i % 4);
        out.push_back(row);
    }
    return out;
}

std::shared_ptr<qm::AppDatabase> freshDatabase(const QTemporaryDir& dir, const QString& name)
{
    qm::AppDatabase::Options options;
    options.supportDir = dir.filePath(name);
    options.documentsDir = dir.filePath(name + QStringLiteral("-docs"));
    auto db = std::make_shared<qm::AppDatabase>(options);
    finish(db->run<void>([](qm::SqlConnection&) {})); // opens and creates the file
    return db;
}

QCoro::Task<> saveRange(std::shared_ptr<qm::AppDatabase> db, const std::vector<Row>* all, int from, int to)
{
    qm::AttemptStore store(db);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = from; i < to; ++i) {
        const Row& row = (*all)[std::size_t(i)];
        auto write =
            store.writeAnswer(QStringLiteral("a1"), row.questionId, row.option, row.text, false, now);
        co_await std::move(write);
    }
}

void bindText(sqlite3_stmt* statement, int index, const std::optional<QString>& text)
{
    if (!text) {
        sqlite3_bind_null(statement, index);
        return;
    }
    const QByteArray bytes = text->toUtf8();
    sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// The raw side: its own file of the same schema, the same pragmas, one prepared statement.
class RawInserts
{
public:
    explicit RawInserts(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &_db);
        sqlite3_exec(_db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(
            _db,
            "INSERT OR REPLACE INTO local_answers (attempt_id, question_id, selected_option_id, "
            "response_text, synced, updated_at) VALUES (?, ?, ?, ?, 0, ?)",
            -1, &_insert, nullptr);
    }
    ~RawInserts()
    {
        sqlite3_finalize(_insert);
        sqlite3_close(_db);
    }
    void insertRange(const std::vector<Row>& all, int from, int to)
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (int i = from; i < to; ++i) {
            const Row& row = all[std::size_t(i)];
            // Autocommit: each insert is its own transaction, committed when the step returns.
            sqlite3_bind_text(_insert, 1, "a1", 2, SQLITE_STATIC);
            bindText(_insert, 2, row.questionId);
            bindText(_insert, 3, row.option);
            bindText(_insert, 4, row.text);
            sqlite3_bind_int64(_insert, 5, now);
            sqlite3_step(_insert);
            sqlite3_reset(_insert);
        }
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
};

struct Round
{
    double oursMs = 0;
    double rawMs = 0;
};

// One round: the two sides take turns in chunks, so a change of the disk's load during the round
// falls on both alike.
Round runRound(const QTemporaryDir& dir, int round, const std::vector<Row>& all)
{
    auto ours = freshDatabase(dir, QStringLiteral("ours%1").arg(round));
    auto rawDb = freshDatabase(dir, QStringLiteral("raw%1").arg(round));
    const QString rawPath = rawDb->path();
    rawDb.reset();
    RawInserts raw(rawPath);
    Round out;
    for (int from = 0; from < kAnswers; from += kChunk) {
        const int to = std::min(from + kChunk, kAnswers);
        QElapsedTimer timer;
        timer.start();
        finish(saveRange(ours, &all, from, to));
        out.oursMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        raw.insertRange(all, from, to);
        out.rawMs += double(timer.nsecsElapsed()) / 1e6;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    QTemporaryDir dir;
    const std::vector<Row> all = rows();
    qm::bench::Samples ours, raw, ratios;
    for (int round = 0; round < kRounds; ++round) {
        const Round r = runRound(dir, round, all);
        ours.add(r.oursMs);
        raw.add(r.rawMs);
        ratios.add(r.oursMs / r.rawMs);
    }
    std::printf("attempt answers saved one by one, each committed before it is reported (%d rows, %d rounds)\n",
                kAnswers, kRounds);
    qm::bench::reportPlain("answers saved through the attempt store", ours, " ms", 1);
    qm::bench::reportPlain("answers saved raw", raw, " ms", 1);
    qm::bench::reportAtMost("attempt store ratio over raw", ratios, kTargetRatio, "x");
    // What one trip to the database's worker thread costs without any SQL (the part of the
    // difference that is the thread hop, not the statement).
    {
        auto db = freshDatabase(dir, QStringLiteral("hop"));
        const long long start = qm::bench::steadyNs();
        for (int i = 0; i < kAnswers; ++i)
            finish(db->run<void>([](qm::SqlConnection&) {}));
        std::printf("  worker hop: %.3f ms per job (no statement)\n", qm::bench::msSince(start) / kAnswers);
    }
    return qm::bench::summary();
}
