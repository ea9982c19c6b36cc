// The chat store and the live stream, each against raw SQLite in the same run:
//   - 10,000 chat messages stored in one transaction through ChatStore::putMessages (the worker
//     hop, JSON encoding, the receipt check) and as raw sqlite3 prepared inserts of the same rows
//     (their payloads encoded beforehand) in one transaction, in turns, each into a fresh
//     database (targets: at most 1.3x, and at most 50 ms). Both sides find their database as
//     the app's database leaves it: made with its schema, opened as it opens (write-ahead log,
//     no connection mutex), committing as the store commits a page of the server's messages
//     (synchronous NORMAL: no disk sync), the statement the store prepares, and the log the
//     schema was written to still there. (The raw side used to open the file after the app's
//     database had closed it, so its commit also created the log, synced its header and synced
//     the folder: three disk syncs against the store's one.) The encoding of the same messages
//     alone is printed beside them: it is the part of the work raw does not do, which the store
//     does beside its inserts on a second thread;
//   - the channel list with unread counts from a store of 100 channels and 500,000 messages
//     (target: at most 5 ms), with the same read done raw;
//   - 10 MB of event stream through the reader in 16 KiB chunks, on the reading thread's
//     processor time (target: at least 100 MB/s).
#include "app/core/chat/chat_event_stream.h"
#include "app/core/local_db/app_database.h"
#include "app/core/local_db/chat_store.h"
#include "bench_figures.h"
#include "bench_tasks.h"

#include "quillmere_api_client/src/json_codec.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kInsertCount = 10'000;
constexpr int kChannels = 100;
constexpr int kBigStoreMessages = 500'000;
constexpr qsizetype kStreamBytes = 10 * 1024 * 1024;

using qm::bench::finish;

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

constexpr int kInsertTurns = 15;
constexpr int kListSamples = 21;
constexpr int kStreamSamples = 9;
constexpr double kInsertRatioTarget = 1.3;
constexpr double kInsertTargetMs = 50.0;
constexpr double kListTargetMs = 5.0;
constexpr double kStreamTargetMBps = 100.0;

// The page through the chat store into a fresh database; ms.
double insertThroughStore(const QTemporaryDir& dir, int round, const std::vector<qm::api::MessageDto>& page)
{
    auto db = freshDatabase(dir, QStringLiteral("ours%1").arg(round));
    qm::ChatStore store(db);
    // The store takes the page it is handed, as the sync hands over the page it read.
    std::vector<qm::api::MessageDto> handed = page;
    const long long start = qm::bench::steadyNs();
    finish(store.putMessages(QStringLiteral("c"), std::move(handed)));
    return qm::bench::msSince(start);
}

// The same rows as raw prepared inserts in one transaction, into a fresh database in the
// state the store finds its own in; ms.
double insertRaw(const QTemporaryDir& dir, int round, const std::vector<qm::api::MessageDto>& page,
                 const std::vector<QByteArray>& payloads)
{
    // The app's database stays open while raw writes, as the store's does while it writes: the
    // log of its schema stays, and closing raw's connection leaves the checkpoint to it.
    auto db = freshDatabase(dir, QStringLiteral("raw%1").arg(round));
    sqlite3* raw = nullptr;
    sqlite3_open_v2(db->path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // The store commits a page of the server's messages without waiting for the disk
    // (synchronous NORMAL for that commit): raw commits the same way.
    sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
    const QByteArray sql = qm::ChatStore::insertMessageSql().toUtf8();
    const long long start = qm::bench::steadyNs();
    sqlite3_stmt* insert = nullptr;
    sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &insert, nullptr);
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
    const double ms = qm::bench::msSince(start);
    sqlite3_close(raw);
    return ms;
}

// The page's messages encoded one after another into one buffer, as the store encodes them; ms.
double encodeOnly(const std::vector<qm::api::MessageDto>& page)
{
    const long long start = qm::bench::steadyNs();
    rapidjson::StringBuffer payload;
    std::size_t bytes = 0;
    for (const auto& m : page) {
        payload.Clear();
        qm::api::toJson(m, payload);
        bytes += payload.GetSize();
    }
    benchmark::DoNotOptimize(bytes);
    return qm::bench::msSince(start);
}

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

// The channel list with its unread counts through the store; ms.
double channelList(qm::ChatStore& store)
{
    const long long start = qm::bench::steadyNs();
    const auto list = finish(store.channels());
    qint64 unread = 0;
    for (const auto& c : list)
        unread += c.unread.value_or(0);
    benchmark::DoNotOptimize(unread);
    return qm::bench::msSince(start);
}

// The same rows' payloads read raw; ms.
double channelListRaw(sqlite3* raw)
{
    const long long start = qm::bench::steadyNs();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(raw, "SELECT payload FROM chat_channels", -1, &select, nullptr);
    std::size_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW)
        bytes += std::size_t(sqlite3_column_bytes(select, 0));
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(bytes);
    return qm::bench::msSince(start);
}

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

// The stream through the reader in the chunks a socket hands over; the events read.
std::size_t readStream(const QByteArray& bytes)
{
    constexpr qsizetype kChunk = 16 * 1024;
    qm::ChatEventStreamParser parser;
    std::size_t events = 0;
    for (qsizetype at = 0; at < bytes.size(); at += kChunk)
        events += parser.feed(bytes.mid(at, kChunk)).size();
    events += parser.finish().size();
    return events;
}

// For profiling the store's insert alone: --benchmark_filter=InsertThroughChatStore.
void BM_InsertThroughChatStore(benchmark::State& state)
{
    QTemporaryDir dir;
    const auto page = messages(kInsertCount, QStringLiteral("c"));
    int round = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(insertThroughStore(dir, round++, page));
}
BENCHMARK(BM_InsertThroughChatStore)->Unit(benchmark::kMillisecond)->Iterations(20);

// For profiling the reader alone: --benchmark_filter=ParseEventStream.
void BM_ParseEventStream(benchmark::State& state)
{
    const QByteArray bytes = streamBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(readStream(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ParseEventStream)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;

    QTemporaryDir dir;
    const auto page = messages(kInsertCount, QStringLiteral("c"));
    std::vector<QByteArray> payloads;
    for (const auto& m : page)
        payloads.push_back(qm::ChatStore::encode(m).toUtf8());
    int round = 0;
    const qm::bench::Turns insert = qm::bench::alternate(
        kInsertTurns, [&] { return insertThroughStore(dir, round++, page); },
        [&] { return insertRaw(dir, round++, page, payloads); });
    qm::bench::reportAtMost("insert 10,000 messages through the chat store", insert.ours, kInsertTargetMs,
                            " ms", 1);
    qm::bench::reportPlain("insert 10,000 messages raw", insert.peer, " ms", 1);
    qm::bench::reportAtMost("insert ratio, chat store over raw", insert.ratio, kInsertRatioTarget, "x");
    const qm::bench::Samples encoding = qm::bench::timesMs(kInsertTurns, [&] { encodeOnly(page); });
    qm::bench::reportPlain("encode the same 10,000 messages alone", encoding, " ms", 1);

    qm::ChatStore store(bigStore().db);
    sqlite3* raw = nullptr;
    sqlite3_open(bigStore().db->path().toUtf8().constData(), &raw);
    const qm::bench::Turns list =
        qm::bench::alternate(kListSamples, [&] { return channelList(store); }, [&] { return channelListRaw(raw); });
    sqlite3_close(raw);
    qm::bench::reportAtMost("channel list with unread counts, 100 channels over 500,000 messages", list.ours,
                            kListTargetMs, " ms", 3);
    qm::bench::reportPlain("the same rows read raw", list.peer, " ms", 3);

    // The reader runs on one thread: its speed is taken on that thread's processor time, with
    // the wall-clock speed beside it.
    const QByteArray bytes = streamBytes();
    const double megabytes = double(bytes.size()) / (1024.0 * 1024.0);
    qm::bench::Samples speed, wallSpeed;
    std::size_t events = readStream(bytes);
    for (int i = 0; i < kStreamSamples; ++i) {
        const long long wall = qm::bench::steadyNs();
        const long long cpu = qm::bench::threadCpuNs();
        events = readStream(bytes);
        speed.add(megabytes / (qm::bench::cpuMsSince(cpu) / 1000.0));
        wallSpeed.add(megabytes / (qm::bench::msSince(wall) / 1000.0));
    }
    qm::bench::reportAtLeast("event stream reader, 10 MB (" + std::to_string(events) + " events), processor time",
                             speed, kStreamTargetMBps, " MB/s", 1);
    qm::bench::reportPlain("event stream reader, wall clock", wallSpeed, " MB/s", 1);
    return qm::bench::summary();
}
