#pragma once
// The seven tables of the local database: their creation statements (the file format, fixed),
// one immutable row struct per table read from a SqlRow by column name, and the companions that
// an insert or update writes (a column is written only when its value is present).
//
//   conn.execute(OutboxMessagesCompanion{...}.insertSql(), values);   // via insertInto()
//   OutboxMessage row = OutboxMessage::read(sqlRow);
//
// Values: text TEXT, whole numbers INTEGER, flags INTEGER 0/1, date-times INTEGER whole seconds
// since the Unix epoch (read back as local time). An insert without a required column fails
// with SqlError naming the row field before it reaches SQLite.
#include "app/core/local_db/sql_connection.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

// One table: its name, its CREATE statement and the columns an insert must give.
struct LocalTable
{
    QString name;
    QString createSql;
    // (column, row field) pairs that are NOT NULL without a default.
    std::vector<std::pair<QString, QString>> required;
    // The companion's class name ("LocalAttemptsCompanion") and every (column, row field) pair in
    // column order; a table with a text key also carries SQLite's `rowid` in its companion.
    QString companion = {};
    std::vector<std::pair<QString, QString>> columns = {};
    bool rowidInCompanion = true;
};

namespace localdb {
const LocalTable& localAttempts();
const LocalTable& localAnswers();
const LocalTable& cachedResponses();
const LocalTable& outboxMessages();
const LocalTable& chatChannels();
const LocalTable& chatMessages();
const LocalTable& chatSyncCursor();
// The seven tables in their fixed order (creation, wipe, emptiness test).
const std::vector<const LocalTable*>& allTables();
// "CREATE INDEX chat_messages_by_channel ON chat_messages (channel_id, seq)".
const QString& chatMessagesByChannelSql();
// The full definitions of the columns that upgrades add.
const QString& outboxReplyToIdColumn();
const QString& outboxForwardedColumn();
const QString& chatChannelsLastOpenedAtColumn();
const QString& localAnswersRefusalColumn();

// Date-times as stored: whole seconds since the epoch (fraction dropped), read back local.
qint64 toStoredSeconds(const QDateTime& time);
QDateTime fromStoredSeconds(qint64 seconds);
} // namespace localdb

class ColumnValues;

namespace localdb {
// A companion's text form, built like a row's: the companion's class name and every member in
// column order by its row field name, `rowid` last where the table has one; a member that is
// not written reads "absent", a NULL "null":
// "ChatSyncCursorCompanion(id: 1, cursor: absent)".
QString companionText(const LocalTable& table, const ColumnValues& values);
} // namespace localdb

// Column values of one insert or update, in column order; absent values are not written.
class ColumnValues
{
public:
    ColumnValues& set(const QString& column, SqlValue value);
    bool has(const QString& column) const;
    // The value given for `column`; none when it is not written.
    const SqlValue* find(const QString& column) const;
    const std::vector<std::pair<QString, SqlValue>>& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }

private:
    std::vector<std::pair<QString, SqlValue>> _entries;
};

// Statements over a table with bound values.
namespace localsql {
// INSERT; `orUpdate`: on a primary-key conflict update the given columns of the existing row.
void insert(SqlConnection& c, const LocalTable& table, const ColumnValues& values, bool orUpdate = false,
            const QStringList& key = {});
// INSERT OR REPLACE (a replaced row gets a new row id).
void insertOrReplace(SqlConnection& c, const LocalTable& table, const ColumnValues& values);
// UPDATE ... SET the given columns WHERE `where` (with its parameters); answers rows changed.
int update(SqlConnection& c, const LocalTable& table, const ColumnValues& values, const QString& where,
           const std::vector<SqlValue>& whereParams);
} // namespace localsql

struct LocalAttempt
{
    QString id;
    QString testId;
    QString spaceId;
    QString status;
    std::optional<qint64> timeLimitSeconds;
    QDateTime startedAt;
    bool operator==(const LocalAttempt&) const = default;
    static LocalAttempt read(const SqlRow& row);
    // Every field in order.
    std::size_t hash() const;
    QString toString() const;
    // Keyed by the row field names; date-times as milliseconds since the epoch, NULL as null.
    QJsonObject toJson() const;
};

struct LocalAnswer
{
    QString attemptId;
    QString questionId;
    std::optional<QString> selectedOptionId;
    std::optional<QString> responseText;
    bool synced = false;
    QDateTime updatedAt;
    // The server refused this value for good (a 4xx answer that resending cannot change): its
    // sentence. The row stays unsynced but is no longer sent; a new answer clears it.
    std::optional<QString> refusal;
    bool operator==(const LocalAnswer&) const = default;
    static LocalAnswer read(const SqlRow& row);
    // Every field in order.
    std::size_t hash() const;
    QString toString() const;
    // Keyed by the row field names; date-times as milliseconds since the epoch, NULL as null.
    QJsonObject toJson() const;
};

struct CachedResponse
{
    QString cacheKey;
    QString payload;
    QDateTime fetchedAt;
    bool operator==(const CachedResponse&) const = default;
    static CachedResponse read(const SqlRow& row);
    // Every field in order.
    std::size_t hash() const;
    QString toString() const;
    // Keyed by the row field names; date-times as milliseconds since the epoch, NULL as null.
    QJsonObject toJson() const;
};

struct OutboxMessage
{
    QString localId;
    QString channelId;
    QString body;
    QString mentions;
    std::optional<QString> replyToId;
    bool forwarded = false;
    QDateTime createdAt;
    qint64 attempts = 0;
    std::optional<QString> lastError;
    bool operator==(const OutboxMessage&) const = default;
    static OutboxMessage read(const SqlRow& row);
    // The whole row as an insert; NULL fields are left out.
    ColumnValues columns() const;
    // Every field in order.
    std::size_t hash() const;
    QString toString() const;
    // Keyed by the row field names; date-times as milliseconds since the epoch, NULL as null.
    QJsonObject toJson() const;
};

struct StoredChatChannel
{
    QString key;
    QString payload;
    std::optional<qint64> holdsFrom;
    std::optional<QDateTime> lastOpenedAt;
    bool operator==(const StoredChatChannel&) const = default;
    static StoredChatChannel read(const SqlRow& row);
    // Every field in order.
    std::size_t hash() const;
    QString toString() const;
    // Keyed by the row field names; date-times as milliseconds since the epoch, NULL as null.
    QJsonObject toJson() const;
};

struct StoredChatMessage
{
    QString id;
    QString channelId;
    qint64 seq = 0;
    QString payload;
    bool operator==(const StoredChatMessage&) const = default;
    static StoredChatMessage read(const SqlRow& row);
    // Every field in order.
    std::size_t hash() const;
    QString toString() const;
    // Keyed by the row field names; date-times as milliseconds since the epoch, NULL as null.
    QJsonObject toJson() const;
};

struct StoredChatCursor
{
    qint64 id = 1;
    std::optional<qint64> cursor;
    bool operator==(const StoredChatCursor&) const = default;
    static StoredChatCursor read(const SqlRow& row);
    // Every field in order.
    std::size_t hash() const;
    QString toString() const;
    // Keyed by the row field names; date-times as milliseconds since the epoch, NULL as null.
    QJsonObject toJson() const;
};

// The columns that outbox updates change.
struct OutboxMessagesCompanion
{
    std::optional<qint64> attempts;
    std::optional<std::optional<QString>> lastError;
    ColumnValues columns() const;
    // The outbox companion's text form (localdb::companionText): every column, these two given.
    QString toString() const;
};

// The rows in hashed containers.
inline std::size_t qHash(const LocalAttempt& row, std::size_t seed = 0) noexcept { return row.hash() ^ seed; }
inline std::size_t qHash(const LocalAnswer& row, std::size_t seed = 0) noexcept { return row.hash() ^ seed; }
inline std::size_t qHash(const CachedResponse& row, std::size_t seed = 0) noexcept
{
    return row.hash() ^ seed;
}
inline std::size_t qHash(const OutboxMessage& row, std::size_t seed = 0) noexcept
{
    return row.hash() ^ seed;
}
inline std::size_t qHash(const StoredChatChannel& row, std::size_t seed = 0) noexcept
{
    return row.hash() ^ seed;
}
inline std::size_t qHash(const StoredChatMessage& row, std::size_t seed = 0) noexcept
{
    return row.hash() ^ seed;
}
inline std::size_t qHash(const StoredChatCursor& row, std::size_t seed = 0) noexcept
{
    return row.hash() ^ seed;
}

} // namespace qm
