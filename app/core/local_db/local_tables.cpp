#include "app/core/local_db/local_tables.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QStringList>

#include <variant>

namespace qm {

// The table texts are read by the database's own thread, which may still be finishing an open
// while the process exits; they are made once and never destroyed.

namespace localdb {

namespace {
QString flagColumn(const QString& name)
{
    return QStringLiteral("\"%1\" INTEGER NOT NULL DEFAULT 0 CHECK (\"%1\" IN (0, 1))").arg(name);
}
} // namespace

const QString& outboxReplyToIdColumn()
{
    static const QString& column = *new QString(QStringLiteral("\"reply_to_id\" TEXT NULL"));
    return column;
}

const QString& outboxForwardedColumn()
{
    static const QString& column = *new QString(flagColumn(QStringLiteral("forwarded")));
    return column;
}

const QString& chatChannelsLastOpenedAtColumn()
{
    static const QString& column = *new QString(QStringLiteral("\"last_opened_at\" INTEGER NULL"));
    return column;
}

const QString& localAnswersRefusalColumn()
{
    static const QString& column = *new QString(QStringLiteral("\"refusal\" TEXT NULL"));
    return column;
}

const LocalTable& localAttempts()
{
    static const LocalTable& table = *new LocalTable{QStringLiteral("local_attempts"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"local_attempts\" (\"id\" TEXT NOT NULL, \"test_id\" TEXT NOT NULL, "
                       "\"space_id\" TEXT NOT NULL, \"status\" TEXT NOT NULL, \"time_limit_seconds\" INTEGER NULL, "
                       "\"started_at\" INTEGER NOT NULL, PRIMARY KEY (\"id\"))"),
            {{QStringLiteral("id"), QStringLiteral("id")},
              {QStringLiteral("test_id"), QStringLiteral("testId")},
               {QStringLiteral("space_id"), QStringLiteral("spaceId")},
                {QStringLiteral("status"), QStringLiteral("status")},
                 {QStringLiteral("started_at"), QStringLiteral("startedAt")}},
                 QStringLiteral("LocalAttemptsCompanion"),
                     {{QStringLiteral("id"), QStringLiteral("id")},
                       {QStringLiteral("test_id"), QStringLiteral("testId")},
                        {QStringLiteral("space_id"), QStringLiteral("spaceId")},
                         {QStringLiteral("status"), QStringLiteral("status")},
                          {QStringLiteral("time_limit_seconds"), QStringLiteral("timeLimitSeconds")},
                           {QStringLiteral("started_at"), QStringLiteral("startedAt")}}};
    return table;
}

const LocalTable& localAnswers()
{
    static const LocalTable& table = *new LocalTable{QStringLiteral("local_answers"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"local_answers\" (\"attempt_id\" TEXT NOT NULL, \"question_id\" TEXT "
                       "NOT NULL, \"selected_option_id\" TEXT NULL, \"response_text\" TEXT NULL, ") +
            flagColumn(
                QStringLiteral("synced")) +
                QStringLiteral(", \"updated_at\" INTEGER NOT NULL, ") + localAnswersRefusalColumn() +
                    QStringLiteral(", PRIMARY KEY (\"attempt_id\", \"question_id\"))"),
                        {{QStringLiteral("attempt_id"), QStringLiteral("attemptId")},
                          {QStringLiteral("question_id"), QStringLiteral("questionId")},
                           {QStringLiteral("updated_at"), QStringLiteral("updatedAt")}},
                           QStringLiteral("LocalAnswersCompanion"),
                               {{QStringLiteral("attempt_id"), QStringLiteral("attemptId")},
                                 {QStringLiteral("question_id"), QStringLiteral("questionId")},
                                  {QStringLiteral("selected_option_id"), QStringLiteral("selectedOptionId")},
                                   {QStringLiteral("response_text"), QStringLiteral("responseText")},
                                    {QStringLiteral("synced"), QStringLiteral("synced")},
                                     {QStringLiteral("updated_at"), QStringLiteral("updatedAt")},
                                      {QStringLiteral("refusal"), QStringLiteral("refusal")}}};
    return table;
}

const LocalTable& cachedResponses()
{
    static const LocalTable& table = *new LocalTable{QStringLiteral("cached_responses"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"cached_responses\" (\"cache_key\" TEXT NOT NULL, \"payload\" TEXT "
                       "NOT NULL, \"fetched_at\" INTEGER NOT NULL, PRIMARY KEY (\"cache_key\"))"),
            {{QStringLiteral("cache_key"), QStringLiteral("cacheKey")},
              {QStringLiteral("payload"), QStringLiteral("payload")},
               {QStringLiteral("fetched_at"), QStringLiteral("fetchedAt")}},
               QStringLiteral("CachedResponsesCompanion"),
                              {{QStringLiteral("cache_key"), QStringLiteral("cacheKey")},
                                {QStringLiteral("payload"), QStringLiteral("payload")},
                                 {QStringLiteral("fetched_at"), QStringLiteral("fetchedAt")}}};
    return table;
}

const LocalTable& outboxMessages()
{
    static const LocalTable& table = *new LocalTable{QStringLiteral("outbox_messages"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"outbox_messages\" (\"local_id\" TEXT NOT NULL, \"channel_id\" TEXT "
                       "NOT NULL, \"body\" TEXT NOT NULL, \"mentions\" TEXT NOT NULL DEFAULT '', ") +
            outboxReplyToIdColumn() +
            QStringLiteral(", ") + outboxForwardedColumn() +
                QStringLiteral(", \"created_at\" INTEGER NOT NULL, \"attempts\" INTEGER NOT NULL DEFAULT 0, "
                             "\"last_error\" TEXT NULL, PRIMARY KEY (\"local_id\"))"),
                    {{QStringLiteral("local_id"), QStringLiteral("localId")},
                      {QStringLiteral("channel_id"), QStringLiteral("channelId")},
                       {QStringLiteral("body"), QStringLiteral("body")},
                        {QStringLiteral("created_at"), QStringLiteral("createdAt")}},
                        QStringLiteral("OutboxMessagesCompanion"),
                                       {{QStringLiteral("local_id"), QStringLiteral("localId")},
                                         {QStringLiteral("channel_id"), QStringLiteral("channelId")},
                                          {QStringLiteral("body"), QStringLiteral("body")},
                                           {QStringLiteral("mentions"), QStringLiteral("mentions")},
                                            {QStringLiteral("reply_to_id"), QStringLiteral("replyToId")},
                                             {QStringLiteral("forwarded"), QStringLiteral("forwarded")},
                                              {QStringLiteral("created_at"), QStringLiteral("createdAt")},
                                               {QStringLiteral("attempts"), QStringLiteral("attempts")},
                                                {QStringLiteral("last_error"), QStringLiteral("lastError")}}};
    return table;
}

const LocalTable& chatChannels()
{
    static const LocalTable& table = *new LocalTable{QStringLiteral("chat_channels"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"chat_channels\" (\"key\" TEXT NOT NULL, \"payload\" TEXT NOT NULL, "
                       "\"holds_from\" INTEGER NULL, ") +
            chatChannelsLastOpenedAtColumn() +
            QStringLiteral(", PRIMARY KEY (\"key\"))"),
                {{QStringLiteral("key"), QStringLiteral("key")},
                  {QStringLiteral("payload"), QStringLiteral("payload")}},
                  QStringLiteral("ChatChannelsCompanion"),
                                 {{QStringLiteral("key"), QStringLiteral("key")},
                                   {QStringLiteral("payload"), QStringLiteral("payload")},
                                    {QStringLiteral("holds_from"), QStringLiteral("holdsFrom")},
                                     {QStringLiteral("last_opened_at"), QStringLiteral("lastOpenedAt")}}};
    return table;
}

const LocalTable& chatMessages()
{
    static const LocalTable& table = *new LocalTable{QStringLiteral("chat_messages"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"chat_messages\" (\"id\" TEXT NOT NULL, \"channel_id\" TEXT NOT NULL, "
                       "\"seq\" INTEGER NOT NULL, \"payload\" TEXT NOT NULL, PRIMARY KEY (\"id\"))"),
                       {{QStringLiteral("id"), QStringLiteral("id")},
                         {QStringLiteral("channel_id"), QStringLiteral("channelId")},
                          {QStringLiteral("seq"), QStringLiteral("seq")},
                           {QStringLiteral("payload"), QStringLiteral("payload")}},
                           QStringLiteral("ChatMessagesCompanion"),
                                          {{QStringLiteral("id"), QStringLiteral("id")},
                                            {QStringLiteral("channel_id"), QStringLiteral("channelId")},
                                             {QStringLiteral("seq"), QStringLiteral("seq")},
                                              {QStringLiteral("payload"), QStringLiteral("payload")}}};
    return table;
}

const LocalTable& chatSyncCursor()
{
    static const LocalTable& table = *new LocalTable{
        QStringLiteral("chat_sync_cursor"),
                       QStringLiteral("CREATE TABLE IF NOT EXISTS \"chat_sync_cursor\" (\"id\" INTEGER NOT NULL, \"cursor\" INTEGER NULL, "
                       "PRIMARY KEY (\"id\"))"),
                                      {},
                                      QStringLiteral("ChatSyncCursorCompanion"),
                                                     {{QStringLiteral("id"), QStringLiteral("id")},
                                                       {QStringLiteral("cursor"), QStringLiteral("cursor")}},
                                                       /*rowidInCompanion=*/false};
    return table;
}

const std::vector<const LocalTable*>& allTables()
{
    static const std::vector<const LocalTable*>& tables = *new std::vector<const LocalTable*>{
        &localAttempts(), &localAnswers(), &cachedResponses(), &outboxMessages(),
        &chatChannels(),  &chatMessages(), &chatSyncCursor()};
    return tables;
}

const QString& chatMessagesByChannelSql()
{
    static const QString& sql = *new QString(
        QStringLiteral("CREATE INDEX chat_messages_by_channel ON chat_messages (channel_id, seq)"));
    return sql;
}

qint64 toStoredSeconds(const QDateTime& time) { return time.toMSecsSinceEpoch() / 1000; }

QDateTime fromStoredSeconds(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime(); }

} // namespace localdb

ColumnValues& ColumnValues::set(const QString& column, SqlValue value)
{
    for (auto& entry : _entries) {
        if (entry.first == column) {
            entry.second = std::move(value);
            return *this;
        }
    }
    _entries.emplace_back(column, std::move(value));
    return *this;
}

bool ColumnValues::has(const QString& column) const { return find(column) != nullptr; }

const SqlValue* ColumnValues::find(const QString& column) const
{
    for (const auto& entry : _entries)
        if (entry.first == column) return &entry.second;
    return nullptr;
}

namespace localdb {

namespace {
QString sqlValueText(const SqlValue& value)
{
    if (const auto* number = std::get_if<qint64>(&value)) return QString::number(*number);
    if (const auto* real = std::get_if<double>(&value)) return QString::number(*real);
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return QStringLiteral("%1 bytes").arg(bytes->size());
    return QStringLiteral("null");
}
} // namespace

QString companionText(const LocalTable& table, const ColumnValues& values)
{
    QStringList members;
    for (const auto& [column, field] : table.columns) {
        const SqlValue* value = values.find(column);
        members << field + QStringLiteral(": ") + (value ? sqlValueText(*value) : QStringLiteral("absent"));
    }
    if (table.rowidInCompanion) {
        const SqlValue* rowid = values.find(QStringLiteral("rowid"));
        members << QStringLiteral("rowid: ") + (rowid ? sqlValueText(*rowid) : QStringLiteral("absent"));
    }
    return table.companion + QLatin1Char('(') + members.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace localdb

namespace localsql {

namespace {
void checkRequired(const LocalTable& table, const ColumnValues& values)
{
    for (const auto& [column, field] : table.required) {
        if (!values.has(column))
            throw SqlError(QStringLiteral("%1: the required value %2 is missing").arg(table.name, field));
    }
}

QString quoted(const QString& column) { return QLatin1Char('"') + column + QLatin1Char('"'); }

std::pair<QString, std::vector<SqlValue>> insertParts(const LocalTable& table, const ColumnValues& values,
                                                      const QString& verb)
{
    QStringList columns;
    QStringList marks;
    std::vector<SqlValue> params;
    for (const auto& [column, value] : values.entries()) {
        columns << quoted(column);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    return {QStringLiteral("%1 INTO \"%2\" (%3) VALUES (%4)") .arg(
        verb, table.name,
        columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), std::move(params)};
}
} // namespace

void insert(SqlConnection& c, const LocalTable& table, const ColumnValues& values, bool orUpdate,
            const QStringList& key)
{
    checkRequired(table, values);
    auto [sql, params] = insertParts(table, values, QStringLiteral("INSERT"));
    if (orUpdate) {
        QStringList keyColumns;
        for (const auto& k : key)
            keyColumns << quoted(k);
        QStringList sets;
        for (const auto& [column, value] : values.entries()) {
            if (key.contains(column)) continue;
            sets << QStringLiteral("%1 = excluded.%1").arg(quoted(column));
        }
        sql += QStringLiteral(" ON CONFLICT (%1) DO ").arg(keyColumns.join(QStringLiteral(", ")));
        sql += sets.isEmpty() ? QStringLiteral("NOTHING")
                              : QStringLiteral("UPDATE SET ") + sets.join(QStringLiteral(", "));
    }
    c.execute(sql, params);
}

void insertOrReplace(SqlConnection& c, const LocalTable& table, const ColumnValues& values)
{
    checkRequired(table, values);
    auto [sql, params] = insertParts(table, values, QStringLiteral("INSERT OR REPLACE"));
    c.execute(sql, params);
}

int update(SqlConnection& c, const LocalTable& table, const ColumnValues& values, const QString& where,
           const std::vector<SqlValue>& whereParams)
{
    if (values.empty()) return 0;
    QStringList sets;
    std::vector<SqlValue> params;
    for (const auto& [column, value] : values.entries()) {
        sets << QStringLiteral("%1 = ?").arg(quoted(column));
        params.push_back(value);
    }
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    return c.execute(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3").arg(
        table.name, sets.join(QStringLiteral(", ")), where), params);
}

} // namespace localsql

namespace {
QString optionalText(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
QString optionalNumber(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}
QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : QStringLiteral("null");
}
QString flagText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Combines the fields of a row in order; an absent value differs from any present one.
class RowHash
{
public:
    template <class T>
    RowHash& add(const T& value)
    {
        _hash = qHashMulti(_hash, value);
        return *this;
    }
    template <class T>
    RowHash& add(const std::optional<T>& value)
    {
        _hash = value ? qHashMulti(_hash, true, *value) : qHashMulti(_hash, false);
        return *this;
    }
    std::size_t done() const { return _hash; }

private:
    std::size_t _hash = 0;
};

QJsonValue jsonOf(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
QJsonValue jsonOf(const std::optional<qint64>& value)
{
    return value ? QJsonValue(double(*value)) : QJsonValue();
}
QJsonValue jsonTime(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(double(time.toMSecsSinceEpoch())) : QJsonValue();
}
} // namespace

LocalAttempt LocalAttempt::read(const SqlRow& row)
{
    return LocalAttempt{row.text(
        QStringLiteral("id")),
        row.text(QStringLiteral("test_id")),
                 row.text(QStringLiteral("space_id")),
                          row.text(QStringLiteral("status")),
                                   row.optionalInteger(
                                       QStringLiteral("time_limit_seconds")),
                                       localdb::fromStoredSeconds(row.integer(QStringLiteral("started_at")))};
}

QString LocalAttempt::toString() const
{
    return QStringLiteral("LocalAttempt(id: %1, testId: %2, spaceId: %3, status: %4, timeLimitSeconds: %5, startedAt: %6)")
            .arg(id, testId, spaceId, status, optionalNumber(timeLimitSeconds), timeText(startedAt));
}

std::size_t LocalAttempt::hash() const
{
    return RowHash().add(id).add(testId).add(spaceId).add(status).add(timeLimitSeconds).add(startedAt).done();
}

QJsonObject LocalAttempt::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                        {QStringLiteral("testId"), testId},
                         {QStringLiteral("spaceId"), spaceId},
                          {QStringLiteral("status"), status},
                           {QStringLiteral("timeLimitSeconds"), jsonOf(timeLimitSeconds)},
                            {QStringLiteral("startedAt"), jsonTime(startedAt)}};
}

LocalAnswer LocalAnswer::read(const SqlRow& row)
{
    return LocalAnswer{row.text(
        QStringLiteral("attempt_id")),
        row.text(QStringLiteral("question_id")),
                 row.optionalText(QStringLiteral("selected_option_id")),
                                  row.optionalText(QStringLiteral("response_text")),
                                                   row.integer(QStringLiteral("synced")) != 0,
                                                               localdb::fromStoredSeconds(row.integer(
                                                                   QStringLiteral("updated_at"))),
                       row.optionalText(QStringLiteral("refusal"))};
}

QString LocalAnswer::toString() const
{
    return QStringLiteral("LocalAnswer(attemptId: %1, questionId: %2, selectedOptionId: %3, responseText: %4, synced: %5, "
                          "updatedAt: %6, refusal: %7)")
            .arg(attemptId, questionId, optionalText(selectedOptionId), optionalText(responseText),
                 flagText(synced), timeText(updatedAt), optionalText(refusal));
}

std::size_t LocalAnswer::hash() const
{
    return RowHash()
        .add(attemptId)
        .add(questionId)
        .add(selectedOptionId)
        .add(responseText)
        .add(synced)
        .add(updatedAt)
        .add(refusal)
        .done();
}

QJsonObject LocalAnswer::toJson() const
{
    return QJsonObject{{QStringLiteral("attemptId"), attemptId},
                        {QStringLiteral("questionId"), questionId},
                         {QStringLiteral("selectedOptionId"), jsonOf(selectedOptionId)},
                          {QStringLiteral("responseText"), jsonOf(responseText)},
                           {QStringLiteral("synced"), synced},
                            {QStringLiteral("updatedAt"), jsonTime(updatedAt)},
                             {QStringLiteral("refusal"), jsonOf(refusal)}};
}

CachedResponse CachedResponse::read(const SqlRow& row)
{
    return CachedResponse{
        row.text(QStringLiteral("cache_key")),
                 row.text(QStringLiteral("payload")),
                          localdb::fromStoredSeconds(row.integer(QStringLiteral("fetched_at")))};
}

QString CachedResponse::toString() const
{
    return QStringLiteral("CachedResponse(cacheKey: %1, payload: %2, fetchedAt: %3)") .arg(
        cacheKey, payload, timeText(fetchedAt));
}

std::size_t CachedResponse::hash() const
{
    return RowHash().add(cacheKey).add(payload).add(fetchedAt).done();
}

QJsonObject CachedResponse::toJson() const
{
    return QJsonObject{{QStringLiteral("cacheKey"), cacheKey},
                        {QStringLiteral("payload"), payload},
                         {QStringLiteral("fetchedAt"), jsonTime(fetchedAt)}};
}

OutboxMessage OutboxMessage::read(const SqlRow& row)
{
    return OutboxMessage{row.text(
        QStringLiteral("local_id")),
        row.text(
            QStringLiteral("channel_id")),
            row.text(QStringLiteral("body")),
                     row.text(QStringLiteral("mentions")),
                              row.optionalText(
                                  QStringLiteral("reply_to_id")),
                                  row.integer(QStringLiteral("forwarded")) != 0,
                                              localdb::fromStoredSeconds(
                                                  row.integer(QStringLiteral("created_at"))),
                                                  row.integer(QStringLiteral("attempts")),
                                                              row.optionalText(QStringLiteral("last_error"))};
}

ColumnValues OutboxMessage::columns() const
{
    ColumnValues values;
    values.set(QStringLiteral("local_id"), localId)
                   .set(QStringLiteral("channel_id"), channelId)
                            .set(QStringLiteral("body"), body).set(QStringLiteral("mentions"), mentions);
    if (replyToId) values.set(QStringLiteral("reply_to_id"), *replyToId);
    values.set(QStringLiteral("forwarded"), sqlBool(forwarded))
                   .set(QStringLiteral("created_at"), localdb::toStoredSeconds(createdAt))
                            .set(QStringLiteral("attempts"), attempts);
    if (lastError) values.set(QStringLiteral("last_error"), *lastError);
    return values;
}

std::size_t OutboxMessage::hash() const
{
    return RowHash()
        .add(localId)
        .add(channelId)
        .add(body)
        .add(mentions)
        .add(replyToId)
        .add(forwarded)
        .add(createdAt)
        .add(attempts)
        .add(lastError)
        .done();
}

QString OutboxMessage::toString() const
{
    return QStringLiteral("OutboxMessage(localId: %1, channelId: %2, body: %3, mentions: %4, replyToId: %5, forwarded: %6, "
                          "createdAt: %7, attempts: %8, lastError: %9)")
            .arg(localId, channelId, body, mentions, optionalText(replyToId), flagText(forwarded),
                 timeText(createdAt), QString::number(attempts), optionalText(lastError));
}

QJsonObject OutboxMessage::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("localId"), localId);
    json.insert(QStringLiteral("channelId"), channelId);
    json.insert(QStringLiteral("body"), body);
    json.insert(QStringLiteral("mentions"), mentions);
    json.insert(QStringLiteral("replyToId"), replyToId ? QJsonValue(*replyToId) : QJsonValue());
    json.insert(QStringLiteral("forwarded"), forwarded);
    json.insert(QStringLiteral("createdAt"), jsonTime(createdAt));
    json.insert(QStringLiteral("attempts"), double(attempts));
    json.insert(QStringLiteral("lastError"), lastError ? QJsonValue(*lastError) : QJsonValue());
    return json;
}

StoredChatChannel StoredChatChannel::read(const SqlRow& row)
{
    std::optional<QDateTime> opened;
    if (auto seconds = row.optionalInteger(QStringLiteral("last_opened_at")))
        opened = localdb::fromStoredSeconds(*seconds);
    return StoredChatChannel{row.text(QStringLiteral("key")),
                                      row.text(QStringLiteral("payload")),
                                               row.optionalInteger(QStringLiteral("holds_from")), opened};
}

QString StoredChatChannel::toString() const
{
    return QStringLiteral("StoredChatChannel(key: %1, payload: %2, holdsFrom: %3, lastOpenedAt: %4)") .arg(
        key, payload, optionalNumber(holdsFrom),
        lastOpenedAt ? timeText(*lastOpenedAt) : QStringLiteral("null"));
}

std::size_t StoredChatChannel::hash() const
{
    return RowHash().add(key).add(payload).add(holdsFrom).add(lastOpenedAt).done();
}

QJsonObject StoredChatChannel::toJson() const
{
    return QJsonObject{
        {QStringLiteral("key"), key},
         {QStringLiteral("payload"), payload},
          {QStringLiteral("holdsFrom"), jsonOf(holdsFrom)},
           {QStringLiteral("lastOpenedAt"), lastOpenedAt ? jsonTime(*lastOpenedAt) : QJsonValue()}};
}

StoredChatMessage StoredChatMessage::read(const SqlRow& row)
{
    return StoredChatMessage{row.text(QStringLiteral("id")),
                                      row.text(QStringLiteral("channel_id")),
                                               row.integer(QStringLiteral("seq")),
                                                           row.text(QStringLiteral("payload"))};
}

QString StoredChatMessage::toString() const
{
    return QStringLiteral("StoredChatMessage(id: %1, channelId: %2, seq: %3, payload: %4)") .arg(
        id, channelId, QString::number(seq), payload);
}

std::size_t StoredChatMessage::hash() const
{
    return RowHash().add(id).add(channelId).add(seq).add(payload).done();
}

QJsonObject StoredChatMessage::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("channelId"), channelId},
                                                    {QStringLiteral("seq"), double(seq)},
                                                     {QStringLiteral("payload"), payload}};
}

StoredChatCursor StoredChatCursor::read(const SqlRow& row)
{
    return StoredChatCursor{row.integer(QStringLiteral("id")), row.optionalInteger(QStringLiteral("cursor"))};
}

QString StoredChatCursor::toString() const
{
    return QStringLiteral("StoredChatCursor(id: %1, cursor: %2)").arg(QString::number(id),
                                                                      optionalNumber(cursor));
}

std::size_t StoredChatCursor::hash() const { return RowHash().add(id).add(cursor).done(); }

QJsonObject StoredChatCursor::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), double(id)}, {QStringLiteral("cursor"), jsonOf(cursor)}};
}

ColumnValues OutboxMessagesCompanion::columns() const
{
    ColumnValues values;
    if (attempts) values.set(QStringLiteral("attempts"), *attempts);
    if (lastError) values.set(QStringLiteral("last_error"), sqlText(*lastError));
    return values;
}

QString OutboxMessagesCompanion::toString() const
{
    return localdb::companionText(localdb::outboxMessages(), columns());
}

} // namespace qm
