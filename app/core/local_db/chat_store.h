#pragma once
// ChatStore: the only reader and writer of the chat tables (chat_channels, chat_messages,
// chat_sync_cursor). It turns rows into the chat API's models and back, never lets a stored
// receipt move backwards, measures each channel's stored size and evicts a channel's oldest
// messages. It keeps no state of its own besides the database.
//
//   ChatStore store(db);
//   co_await store.putMessages(u"c1"_s, page);
//   auto held = co_await store.holdsFrom(u"c1"_s);
//
// Channel key: the summary's channelId, else "space:" + spaceId. Payloads are the models' wire
// JSON. A payload that cannot be read fails the read with the decoding error; callers decide.
// The synchronous `...On(SqlConnection&)` forms run inside a caller's transaction on the
// database worker, so several steps (clear, put, set holds_from) commit together.
#include "app/core/local_db/app_database.h"

#include "quillmere_api_client/model/channel_summary_dto.h"
#include "quillmere_api_client/model/message_dto.h"
#include "quillmere_api_client/model/receipt_dto.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

// What one channel occupies on the device.
struct ChannelUsage
{
    QString channelId;
    qint64 held = 0;
    qint64 bytes = 0;
    std::optional<QDateTime> lastOpenedAt;
    bool operator==(const ChannelUsage&) const = default;
};

class ChatStore
{
public:
    explicit ChatStore(std::shared_ptr<AppDatabase> database);

    const std::shared_ptr<AppDatabase>& database() const { return _db; }

    // Receipt ranks: SENT 1, DELIVERED 2, READ 3, anything else 0.
    static int receiptRank(const std::optional<QString>& receipt);
    static QString channelKey(const qm::api::ChannelSummaryDto& summary);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> channels();
    [[nodiscard]] QCoro::Task<> putChannel(qm::api::ChannelSummaryDto summary);
    [[nodiscard]] QCoro::Task<> replaceChannels(std::vector<qm::api::ChannelSummaryDto> summaries);
    [[nodiscard]] QCoro::Task<std::optional<qint64>> holdsFrom(QString key);
    [[nodiscard]] QCoro::Task<std::map<QString, std::optional<qint64>>> holdsFromAll();
    [[nodiscard]] QCoro::Task<> setHoldsFrom(QString key, std::optional<qint64> seq);
    [[nodiscard]] QCoro::Task<> touchOpened(QString key);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::MessageDto>> messages(QString key);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::MessageDto>> message(QString id);
    [[nodiscard]] QCoro::Task<> putMessages(QString key, std::vector<qm::api::MessageDto> messages);
    [[nodiscard]] QCoro::Task<> putReceipts(std::vector<qm::api::ReceiptDto> receipts);
    [[nodiscard]] QCoro::Task<> clearMessages(QString key);
    [[nodiscard]] QCoro::Task<qint64> evictOldest(QString key, qint64 keep);
    [[nodiscard]] QCoro::Task<std::vector<ChannelUsage>> usage();

    [[nodiscard]] QCoro::Task<std::optional<qint64>> cursor();
    [[nodiscard]] QCoro::Task<> setCursor(qint64 cursor);

    // Synchronous forms over a connection (inside the caller's job or transaction).
    static std::vector<qm::api::ChannelSummaryDto> channelsOn(SqlConnection& c);
    static void putChannelOn(SqlConnection& c, const qm::api::ChannelSummaryDto& summary);
    static void replaceChannelsOn(SqlConnection& c, const std::vector<qm::api::ChannelSummaryDto>& summaries);
    static std::optional<qint64> holdsFromOn(SqlConnection& c, const QString& key);
    static std::map<QString, std::optional<qint64>> holdsFromAllOn(SqlConnection& c);
    static void setHoldsFromOn(SqlConnection& c, const QString& key, std::optional<qint64> seq);
    static std::vector<qm::api::MessageDto> messagesOn(SqlConnection& c, const QString& key);
    static std::optional<qm::api::MessageDto> messageOn(SqlConnection& c, const QString& id);
    static void putMessagesOn(SqlConnection& c, const QString& key,
                              const std::vector<qm::api::MessageDto>& messages);
    static void putReceiptsOn(SqlConnection& c, const std::vector<qm::api::ReceiptDto>& receipts);
    static void clearMessagesOn(SqlConnection& c, const QString& key);
    static qint64 evictOldestOn(SqlConnection& c, const QString& key, qint64 keep);
    static std::optional<qint64> cursorOn(SqlConnection& c);
    static void setCursorOn(SqlConnection& c, qint64 cursor);

    // The statement putMessagesOn inserts each message with (its benchmark's peer runs it too).
    static const QString& insertMessageSql();

    static QString encode(const qm::api::ChannelSummaryDto& summary);
    static QString encode(const qm::api::MessageDto& message);

private:
    std::shared_ptr<AppDatabase> _db;
};

} // namespace qm
