// The chat store and the live stream, each against raw SQLite in the same run:
//   - 10,000 chat messages stored in one transaction through ChatStore (worker hop, JSON
//     encoding, the receipt check) and as raw sqlite3 prepared inserts of the same rows; the
//     ratio is printed (target: at most 1.3, and at most 50 ms);
//   - the channel list with unread counts from a store of 100 channels and 500,000 messages
//     (target: at most 5 ms), with the same read done raw;
//   - 10 MB of event stream through the reader (target: at least 100 MB/s).
#include "app/core/chat/chat_event_stream.h"
#include "app/core/local_db/app_database.h"
#include "app/core/local_db/chat_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kInsertCount = 10'000;
constexpr int kChannels = 100;
constexpr int kBigStoreMessages = 500'000;
constexpr qsizetype kStreamBytes = 10 * 1024 * 1024;

// The fastest of the five rounds of each (a shared machine's other work only ever adds time).
double gOursInsertMs = 0;
double gRawInsertMs = 0;

void keepFastest(double& best, double ms) { best = best > 0 ? std::min(best, ms) : ms; }

} // namespace

// Not file-local: feed's coroutine frame holds it (docs/coroutines.md).
template <class T>
struct Outcome
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
};

namespace {

template <class T>
QCoro::Task<> feed(QCoro::Task<T> task, Outcome<T>* out)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            out->value.emplace(true);
        } else {
            out->value.emplace(co_await task);
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

// Runs a task to its end on this thread's event loop.
template <class T>
T finish(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    auto running = feed<T>(std::move(task), &outcome);
    while (!outcome.done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

std::vector<qm::api::MessageDto> messages(int count, const QString& channel)
{
    std::vector<qm::api::MessageDto> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        qm::api::MessageDto m;
        m.id = QStringLiteral("%1-m%2").arg(channel).arg(i);
        m.seq = i + 1;
        m.channelId = channel;
        m.authorId = QStringLiteral("u%1").arg(i % 7);
        m.authorName = QStringLiteral("Person %1").arg(i % 7);
        m.body = QStringLiteral("Message number %1 about the homework for Thursday").arg(i);
        m.receipt = QStringLiteral("SENT");
        out.push_back(std::move(m));
    }
    return out;
}

std::shared_ptr<qm::AppDatabase> freshDatabase(const QTemporaryDir& dir, const QString& name)
{
    qm::AppDatabase::Options options;
    options.supportDir = dir.filePath(name);
    options.documentsDir = dir.filePath(name + QStringLiteral("-docs"));
    auto db = std::make_shared<qm::AppDatabase>(options);
    finish(db->holdsAnyUserData()); // opens and creates the file
    return db;
}

void BM_InsertThroughChatStore(benchmark::State& state)
{
    QTemporaryDir dir;
    const auto page = messages(kInsertCount, QStringLiteral("c"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshDatabase(dir, QStringLiteral("ours%1").arg(round++));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        finish(db->transaction<void>(
            [&page](qm::SqlConnection& c) { qm::ChatStore::putMessagesOn(c, QStringLiteral("c"), page); }));
        keepFastest(gOursInsertMs, double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["ms"] = gOursInsertMs;
}
BENCHMARK(BM_InsertThroughChatStore)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InsertRawSqlite(benchmark::State& state)
{
    QTemporaryDir dir;
    const auto page = messages(kInsertCount, QStringLiteral("c"));
    std::vector<QByteArray> payloads;
    for (const auto& m : page)
        payloads.push_back(qm::ChatStore::encode(m).toUtf8());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshDatabase(dir, QStringLiteral("raw%1").arg(round++));
        const QString path = db->path();
        db.reset();
        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* insert = nullptr;
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(raw,
                           "INSERT INTO chat_messages (id, channel_id, seq, payload) VALUES (?, ?, ?, ?)", -1,
                           &insert, nullptr);
        for (std::size_t i = 0; i < page.size(); ++i) {
            const QByteArray id = page[i].id->toUtf8();
            sqlite3_bind_text(insert, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, "c", 1, SQLITE_STATIC);
            sqlite3_bind_int64(insert, 3, *page[i].seq);
            sqlite3_bind_text(insert, 4, payloads[i].constData(), int(payloads[i].size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        keepFastest(gRawInsertMs, double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        sqlite3_close(raw);
        state.ResumeTiming();
    }
    state.counters["ms"] = gRawInsertMs;
}
BENCHMARK(BM_InsertRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

struct BigStore
{
    QTemporaryDir dir;
    std::shared_ptr<qm::AppDatabase> db;
};

BigStore& bigStore()
{
    static BigStore store = [] {
        BigStore s;
        s.db = freshDatabase(s.dir, QStringLiteral("big"));
        finish(s.db->transaction<void>([](qm::SqlConnection& c) {
            for (int ch = 0; ch < kChannels; ++ch) {
                qm::api::ChannelSummaryDto summary;
                summary.channelId = QStringLiteral("ch%1").arg(ch);
                summary.title = QStringLiteral("Channel %1").arg(ch);
                summary.unread = ch % 9;
                qm::ChatStore::putChannelOn(c, summary);
            }
            const auto page = messages(kBigStoreMessages / kChannels, QStringLiteral("x"));
            for (int ch = 0; ch < kChannels; ++ch) {
                const QString key = QStringLiteral("ch%1").arg(ch);
                for (const auto& m : page) {
                    c.execute(QStringLiteral("INSERT INTO chat_messages (id, channel_id, seq, payload) VALUES (?, ?, ?, ?)"),
                        {qm::SqlValue(key + *m.id), qm::SqlValue(key), qm::SqlValue(*m.seq),
                         qm::SqlValue(qm::ChatStore::encode(m))});
                }
            }
        }));
        return s;
    }();
    return store;
}

void BM_ChannelListWithUnread(benchmark::State& state)
{
    qm::ChatStore store(bigStore().db);
    qint64 unread = 0;
    for (auto _ : state) {
        const auto list = finish(store.channels());
        unread = 0;
        for (const auto& c : list)
            unread += c.unread.value_or(0);
        benchmark::DoNotOptimize(unread);
    }
    state.counters["unread"] = double(unread);
}
BENCHMARK(BM_ChannelListWithUnread)->Unit(benchmark::kMillisecond);

void BM_ChannelListRawSqlite(benchmark::State& state)
{
    const QString path = bigStore().db->path();
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(raw, "SELECT payload FROM chat_channels", -1, &select, nullptr);
        std::size_t bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW)
            bytes += std::size_t(sqlite3_column_bytes(select, 0));
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(raw);
}
BENCHMARK(BM_ChannelListRawSqlite)->Unit(benchmark::kMillisecond);

QByteArray streamBytes()
{
    QByteArray out;
    out.reserve(kStreamBytes + 1024);
    int n = 0;
    while (out.size() < kStreamBytes) {
        out += ": heartbeat\r\n\r\n";
        out += "event: message\ndata: {\"type\":\"message\",\"message\":{\"id\":\"m";
        out += QByteArray::number(n++);
        out += "\",\"channelId\":\"c1\",\"seq\":";
        out += QByteArray::number(n);
        out += ",\"body\":\"Revision notes for chapter 4 are in the shared folder, see you Thursday\"}}\n\n";
    }
    return out;
}

void BM_ParseEventStream(benchmark::State& state)
{
    const QByteArray bytes = streamBytes();
    constexpr qsizetype kChunk = 16 * 1024;
    std::size_t events = 0;
    for (auto _ : state) {
        qm::ChatEventStreamParser parser;
        events = 0;
        for (qsizetype at = 0; at < bytes.size(); at += kChunk)
            events += parser.feed(bytes.mid(at, kChunk)).size();
        events += parser.finish().size();
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["events"] = double(events);
}
BENCHMARK(BM_ParseEventStream)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRawInsertMs > 0)
        std::printf("insert 10,000 messages: %.1f ms through the chat store, %.1f ms raw: %.2fx raw\n",
                    gOursInsertMs, gRawInsertMs, gOursInsertMs / gRawInsertMs);
    return 0;
}
