#include "app/core/local_db/chat_store.h"

#include "platform/state/clock.h"
#include "platform/state/thread_start.h"
#include "quillmere_api_client/src/json_codec.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <stop_token>
#include <thread>

namespace qm {

namespace {
const QString kChannels = QStringLiteral("chat_channels");
// Messages encoded in one go ahead of the inserts on a page of at least two runs (see
// putMessagesOn).
constexpr std::size_t kEncodeRun = 500;
const QString kChatInsertMessage = QStringLiteral(
    "INSERT INTO chat_messages (id, channel_id, seq, payload) VALUES (?, ?, ?, ?) ON CONFLICT (id) DO NOTHING");

qm::api::ChannelSummaryDto decodeChannel(const QString& payload)
{
    return qm::api::fromJson<qm::api::ChannelSummaryDto>(payload.toUtf8());
}

qm::api::MessageDto decodeMessage(const QString& payload)
{
    return qm::api::fromJson<qm::api::MessageDto>(payload.toUtf8());
}
} // namespace

ChatStore::ChatStore(std::shared_ptr<AppDatabase> database) : _db(std::move(database)) {}

int ChatStore::receiptRank(const std::optional<QString>& receipt)
{
    if (!receipt) return 0;
    if (*receipt == QLatin1String("SENT")) return 1;
    if (*receipt == QLatin1String("DELIVERED")) return 2;
    if (*receipt == QLatin1String("READ")) return 3;
    return 0;
}

QString ChatStore::channelKey(const qm::api::ChannelSummaryDto& summary)
{
    if (summary.channelId) return *summary.channelId;
    return QStringLiteral("space:") + summary.spaceId.value_or(QString());
}

const QString& ChatStore::insertMessageSql() { return kChatInsertMessage; }

QString ChatStore::encode(const qm::api::ChannelSummaryDto& summary)
{
    return QString::fromUtf8(qm::api::toJson(summary));
}

QString ChatStore::encode(const qm::api::MessageDto& message)
{
    return QString::fromUtf8(qm::api::toJson(message));
}

// ---- synchronous forms

std::vector<qm::api::ChannelSummaryDto> ChatStore::channelsOn(SqlConnection& c)
{
    std::vector<qm::api::ChannelSummaryDto> out;
    c.forEach(QStringLiteral("SELECT payload FROM chat_channels"), {}, [&out](const SqlRow& row) {
        out.push_back(decodeChannel(row.text(QStringLiteral("payload"))));
    });
    return out;
}

void ChatStore::putChannelOn(SqlConnection& c, const qm::api::ChannelSummaryDto& summary)
{
    const QString key = channelKey(summary);
    const QString payload = encode(summary);
    const int changed = c.execute(QStringLiteral("UPDATE chat_channels SET payload = ? WHERE key = ?"),
                                                 {SqlValue(payload), SqlValue(key)});
    if (changed > 0) return;
    ColumnValues values;
    values.set(QStringLiteral("key"), key).set(QStringLiteral("payload"), payload);
    localsql::insert(c, localdb::chatChannels(), values);
}

void ChatStore::replaceChannelsOn(SqlConnection& c, const std::vector<qm::api::ChannelSummaryDto>& summaries)
{
    c.transaction([&] {
        std::set<QString> keep;
        for (const auto& summary : summaries)
            keep.insert(channelKey(summary));
        std::vector<QString> gone;
        c.forEach(QStringLiteral("SELECT key FROM chat_channels"), {}, [&](const SqlRow& row) {
            QString key = row.text(QStringLiteral("key"));
            if (!keep.count(key)) gone.push_back(std::move(key));
        });
        for (const QString& key : gone) {
            c.execute(QStringLiteral("DELETE FROM chat_channels WHERE key = ?"), {SqlValue(key)});
            c.execute(QStringLiteral("DELETE FROM chat_messages WHERE channel_id = ?"), {SqlValue(key)});
        }
        for (const auto& summary : summaries)
            putChannelOn(c, summary);
    });
}

std::optional<qint64> ChatStore::holdsFromOn(SqlConnection& c, const QString& key)
{
    const auto row =
        c.queryOne(QStringLiteral("SELECT holds_from FROM chat_channels WHERE key = ?"), {SqlValue(key)});
    if (!row) return std::nullopt;
    return row->optionalInteger(QStringLiteral("holds_from"));
}

std::map<QString, std::optional<qint64>> ChatStore::holdsFromAllOn(SqlConnection& c)
{
    std::map<QString, std::optional<qint64>> out;
    c.forEach(QStringLiteral("SELECT key, holds_from FROM chat_channels"), {}, [&out](const SqlRow& row) {
        out[row.text(QStringLiteral("key"))] = row.optionalInteger(QStringLiteral("holds_from"));
    });
    return out;
}

void ChatStore::setHoldsFromOn(SqlConnection& c, const QString& key, std::optional<qint64> seq)
{
    c.execute(QStringLiteral("UPDATE chat_channels SET holds_from = ? WHERE key = ?"),
                             {sqlInt(seq), SqlValue(key)});
}

std::vector<qm::api::MessageDto> ChatStore::messagesOn(SqlConnection& c, const QString& key)
{
    std::vector<qm::api::MessageDto> out;
    c.forEach(QStringLiteral("SELECT payload FROM chat_messages WHERE channel_id = ? ORDER BY seq ASC"),
                             {SqlValue(key)}, [&out](const SqlRow& row) {
                                 out.push_back(decodeMessage(row.text(QStringLiteral("payload"))));
                             });
    return out;
}

std::optional<qm::api::MessageDto> ChatStore::messageOn(SqlConnection& c, const QString& id)
{
    const auto row =
        c.queryOne(QStringLiteral("SELECT payload FROM chat_messages WHERE id = ?"), {SqlValue(id)});
    if (!row) return std::nullopt;
    return decodeMessage(row->text(QStringLiteral("payload")));
}

namespace {
// The payloads of a run of a page's messages, encoded one after another into one buffer.
struct EncodedRun
{
    rapidjson::StringBuffer text;
    std::vector<std::size_t> ends; // where each message's payload ends in `text`
};

void encodeRun(const std::vector<qm::api::MessageDto>& messages, std::size_t from, std::size_t to,
               EncodedRun& run)
{
    run.ends.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        if (messages[i].id) qm::api::toJson(messages[i], run.text);
        run.ends.push_back(run.text.GetSize());
    }
}

// Encodes a long page run by run on a thread of its own while the database's thread inserts the
// runs already encoded. A run nobody has started when the inserts reach it is encoded by the
// inserting thread itself, so a helper that gets no processor costs no time. Each run is encoded
// by one thread only, which reads only that run's messages; the inserting thread touches them
// once the run is handed over. Leaving (also by a failed insert) stops the helper and waits for it.
class EncodeAhead
{
public:
    explicit EncodeAhead(const std::vector<qm::api::MessageDto>& messages)
        : _messages(messages), _runs((messages.size() + kEncodeRun - 1) / kEncodeRun), _states(_runs.size()),
          _errors(_runs.size()), _thread([this](std::stop_token stop) { work(stop); })
    {}
    EncodeAhead(const EncodeAhead&) = delete;
    EncodeAhead& operator=(const EncodeAhead&) = delete;

    // The run of the messages from `index * kEncodeRun`, once it is encoded. The runs are asked
    // for in order.
    EncodedRun& run(std::size_t index)
    {
        std::size_t unclaimed = index;
        if (_next.compare_exchange_strong(unclaimed, index + 1)) {
            encode(index);
        } else {
            for (int state = _states[index].load(std::memory_order_acquire); state == kPending;
                 state = _states[index].load(std::memory_order_acquire))
                _states[index].wait(kPending, std::memory_order_acquire);
        }
        if (_states[index].load(std::memory_order_acquire) == kFailed) std::rethrow_exception(_errors[index]);
        return _runs[index];
    }

private:
    enum State { kPending = 0, kDone = 1, kFailed = 2 };

    void work(const std::stop_token& stop)
    {
        ThreadStart::run();
        while (!stop.stop_requested()) {
            const std::size_t r = _next.fetch_add(1);
            if (r >= _runs.size()) return;
            encode(r);
        }
    }

    void encode(std::size_t r)
    {
        int state = kDone;
        try {
            const std::size_t from = r * kEncodeRun;
            encodeRun(_messages, from, std::min(_messages.size(), from + kEncodeRun), _runs[r]);
        } catch (...) {
            _errors[r] = std::current_exception();
            state = kFailed;
        }
        _states[r].store(state, std::memory_order_release);
        _states[r].notify_one();
    }

    const std::vector<qm::api::MessageDto>& _messages;
    std::vector<EncodedRun> _runs;
    std::vector<std::atomic<int>> _states;
    std::vector<std::exception_ptr> _errors;
    std::atomic<std::size_t> _next{0}; // the first run nobody has started
    std::jthread _thread;              // last: stopped and joined before the runs go
};
} // namespace

void ChatStore::putMessagesOn(SqlConnection& c, const QString& key,
                              const std::vector<qm::api::MessageDto>& messages)
{
    c.transaction([&] {
        // One prepared insert for the whole page; each payload goes from the encoder to SQLite as
        // UTF-8, never through a QString. A long page is encoded ahead on a second thread: the
        // encoding, a fifth of the time of a page done in turn, then hides behind the inserts.
        const QByteArray channel = key.toUtf8();
        SqlConnection::Statement insert = c.statement(kChatInsertMessage);
        const std::size_t total = messages.size();
        std::optional<EncodeAhead> ahead;
        EncodedRun whole;
        if (total >= 2 * kEncodeRun)
            ahead.emplace(messages);
        else
            encodeRun(messages, 0, total, whole);
        for (std::size_t from = 0; from < total;) {
            const std::size_t to = ahead ? std::min(total, from + kEncodeRun) : total;
            const EncodedRun& run = ahead ? ahead->run(from / kEncodeRun) : whole;
            const char* text = run.text.GetString();
            for (std::size_t i = from; i < to; ++i) {
                const auto& incoming = messages[i];
                if (!incoming.id) continue;
                const std::size_t start = i == from ? 0 : run.ends[i - from - 1];
                // A new message goes in at once; only a stored one needs its receipt compared.
                const int inserted = insert.bindText(1, incoming.id->toUtf8())
                                         .bindText(2, channel)
                                         .bindInteger(3, incoming.seq.value_or(0))
                                         .bindText(4, text + start, qsizetype(run.ends[i - from] - start))
                                         .run();
                if (inserted > 0) continue;
                qm::api::MessageDto message = incoming;
                if (const auto stored = messageOn(c, *message.id)) {
                    if (receiptRank(stored->receipt) > receiptRank(message.receipt))
                        message.receipt = stored->receipt;
                }
                c.execute(
                    QStringLiteral("UPDATE chat_messages SET channel_id = ?, seq = ?, payload = ? WHERE id = ?"),
                                   {SqlValue(key), SqlValue(message.seq.value_or(0)), SqlValue(encode(message)),
                                    SqlValue(*message.id)});
            }
            from = to;
        }
    });
}

void ChatStore::putReceiptsOn(SqlConnection& c, const std::vector<qm::api::ReceiptDto>& receipts)
{
    c.transaction([&] {
        for (const auto& receipt : receipts) {
            if (!receipt.messageId) continue;
            const auto row =
                c.queryOne(QStringLiteral("SELECT channel_id, payload FROM chat_messages WHERE id = ?"),
                                          {SqlValue(*receipt.messageId)});
            if (!row) continue;
            qm::api::MessageDto stored = decodeMessage(row->text(QStringLiteral("payload")));
            if (receiptRank(receipt.receipt) <= receiptRank(stored.receipt)) continue;
            stored.receipt = receipt.receipt;
            putMessagesOn(c, row->text(QStringLiteral("channel_id")), {stored});
        }
    });
}

void ChatStore::clearMessagesOn(SqlConnection& c, const QString& key)
{
    c.execute(QStringLiteral("DELETE FROM chat_messages WHERE channel_id = ?"), {SqlValue(key)});
}

qint64 ChatStore::evictOldestOn(SqlConnection& c, const QString& key, qint64 keep)
{
    qint64 freed = 0;
    c.transaction([&] {
        struct Held
        {
            QString id;
            qint64 seq;
            qint64 bytes;
        };
        std::vector<Held> rows;
        c.forEach(QStringLiteral("SELECT id, seq, LENGTH(CAST(payload AS BLOB)) AS bytes FROM chat_messages "
                                 "WHERE channel_id = ? ORDER BY seq DESC"),
            {SqlValue(key)}, [&rows](const SqlRow& row) {
                rows.push_back(
                    Held{row.text(QStringLiteral("id")),
                                  row.integer(QStringLiteral("seq")),
                                              row.optionalInteger(QStringLiteral("bytes")).value_or(0)});
            });
        const qint64 kept = std::max<qint64>(keep, 0);
        if (kept >= qint64(rows.size())) return;
        for (std::size_t i = std::size_t(kept); i < rows.size(); ++i) {
            freed += rows[i].bytes;
            c.execute(QStringLiteral("DELETE FROM chat_messages WHERE id = ?"), {SqlValue(rows[i].id)});
        }
        std::optional<qint64> from;
        if (kept > 0) from = rows[std::size_t(kept - 1)].seq;
        setHoldsFromOn(c, key, from);
    });
    return freed;
}

std::optional<qint64> ChatStore::cursorOn(SqlConnection& c)
{
    const auto row = c.queryOne(QStringLiteral("SELECT cursor FROM chat_sync_cursor WHERE id = 1"));
    if (!row) return std::nullopt;
    return row->optionalInteger(QStringLiteral("cursor"));
}

void ChatStore::setCursorOn(SqlConnection& c, qint64 cursor)
{
    c.execute(QStringLiteral("INSERT INTO chat_sync_cursor (id, cursor) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET "
                             "cursor = excluded.cursor"),
        {SqlValue(cursor)});
}

// ---- asynchronous forms

QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> ChatStore::channels()
{
    return _db->run<std::vector<qm::api::ChannelSummaryDto>>([](SqlConnection& c) { return channelsOn(c); });
}

QCoro::Task<> ChatStore::putChannel(qm::api::ChannelSummaryDto summary)
{
    return _db->run<void>([summary = std::move(summary)](SqlConnection& c) { putChannelOn(c, summary); });
}

QCoro::Task<> ChatStore::replaceChannels(std::vector<qm::api::ChannelSummaryDto> summaries)
{
    return _db->run<void>(
        [summaries = std::move(summaries)](SqlConnection& c) { replaceChannelsOn(c, summaries); });
}

QCoro::Task<std::optional<qint64>> ChatStore::holdsFrom(QString key)
{
    return _db->run<std::optional<qint64>>([key](SqlConnection& c) { return holdsFromOn(c, key); });
}

QCoro::Task<std::map<QString, std::optional<qint64>>> ChatStore::holdsFromAll()
{
    return _db->run<std::map<QString, std::optional<qint64>>>(
        [](SqlConnection& c) { return holdsFromAllOn(c); });
}

QCoro::Task<> ChatStore::setHoldsFrom(QString key, std::optional<qint64> seq)
{
    return _db->run<void>([key, seq](SqlConnection& c) { setHoldsFromOn(c, key, seq); });
}

QCoro::Task<> ChatStore::touchOpened(QString key)
{
    const qint64 now = localdb::toStoredSeconds(Clock::instance().now());
    return _db->run<void>([key, now](SqlConnection& c) {
        c.execute(QStringLiteral("UPDATE chat_channels SET last_opened_at = ? WHERE key = ?"),
                                 {SqlValue(now), SqlValue(key)});
    });
}

QCoro::Task<std::vector<qm::api::MessageDto>> ChatStore::messages(QString key)
{
    return _db->run<std::vector<qm::api::MessageDto>>([key](SqlConnection& c) { return messagesOn(c, key); });
}

QCoro::Task<std::optional<qm::api::MessageDto>> ChatStore::message(QString id)
{
    return _db->run<std::optional<qm::api::MessageDto>>([id](SqlConnection& c) { return messageOn(c, id); });
}

QCoro::Task<> ChatStore::putMessages(QString key, std::vector<qm::api::MessageDto> messages)
{
    // A page is a copy of what the server holds: its commit does not wait for the disk. A power
    // cut loses at most the last pages written, which the server still has to give again.
    return _db->cacheTransaction<void>(
        [key, messages = std::move(messages)](SqlConnection& c) { putMessagesOn(c, key, messages); });
}

QCoro::Task<> ChatStore::putReceipts(std::vector<qm::api::ReceiptDto> receipts)
{
    return _db->cacheTransaction<void>(
        [receipts = std::move(receipts)](SqlConnection& c) { putReceiptsOn(c, receipts); });
}

QCoro::Task<> ChatStore::clearMessages(QString key)
{
    return _db->run<void>([key](SqlConnection& c) { clearMessagesOn(c, key); });
}

QCoro::Task<qint64> ChatStore::evictOldest(QString key, qint64 keep)
{
    return _db->run<qint64>([key, keep](SqlConnection& c) { return evictOldestOn(c, key, keep); });
}

QCoro::Task<std::vector<ChannelUsage>> ChatStore::usage()
{
    auto pending1 = _db->run<std::map<QString, std::optional<QDateTime>>>([](SqlConnection& c) {
        std::map<QString, std::optional<QDateTime>> out;
        c.forEach(QStringLiteral("SELECT key, last_opened_at FROM chat_channels"), {},
                                 [&out](const SqlRow& row) {
                                     std::optional<QDateTime> when;
                                     if (auto seconds = row.optionalInteger(QStringLiteral("last_opened_at")))
                                         when = localdb::fromStoredSeconds(*seconds);
                                     out[row.text(QStringLiteral("key"))] = when;
                                 });
        return out;
    });
    auto opened = co_await std::move(pending1);
    auto pending2 = _db->run<std::vector<ChannelUsage>>([](SqlConnection& c) {
        std::vector<ChannelUsage> out;
        c.forEach(QStringLiteral("SELECT channel_id, COUNT(*) AS held, SUM(LENGTH(CAST(payload AS BLOB))) AS bytes FROM "
                                 "chat_messages GROUP BY channel_id"),
            {}, [&out](const SqlRow& row) {
                out.push_back(ChannelUsage{row.text(
                    QStringLiteral("channel_id")),
                    row.integer(QStringLiteral("held")),
                                row.optionalInteger(QStringLiteral("bytes")).value_or(0), std::nullopt});
            });
        return out;
    });
    auto rows = co_await std::move(pending2);
    for (auto& row : rows) {
        if (auto found = opened.find(row.channelId); found != opened.end()) row.lastOpenedAt = found->second;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ChannelUsage& a, const ChannelUsage& b) { return a.bytes > b.bytes; });
    co_return rows;
}

QCoro::Task<std::optional<qint64>> ChatStore::cursor()
{
    return _db->run<std::optional<qint64>>([](SqlConnection& c) { return cursorOn(c); });
}

QCoro::Task<> ChatStore::setCursor(qint64 cursor)
{
    return _db->run<void>([cursor](SqlConnection& c) { setCursorOn(c, cursor); });
}

} // namespace qm
