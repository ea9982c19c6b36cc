// The local database file: where it lives, its upgrade from every older version (also after a
// crash in the middle of one), the whole-database operations and the response cache's rows.
#include "local_db_test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>
#include <functional>

#include <stdexcept>
#include <string>

using namespace qm;
using namespace qm::dbtest;

namespace {

const std::string kV1 =
    "CREATE TABLE local_attempts (id TEXT NOT NULL, test_id TEXT NOT NULL, space_id TEXT NOT NULL, status "
    "TEXT NOT NULL, "
    "time_limit_seconds INTEGER NULL, started_at INTEGER NOT NULL, PRIMARY KEY (id));"
    "CREATE TABLE local_answers (attempt_id TEXT NOT NULL, question_id TEXT NOT NULL, selected_option_id "
    "TEXT NULL, "
    "response_text TEXT NULL, synced INTEGER NOT NULL DEFAULT 0 CHECK (synced IN (0, 1)), updated_at INTEGER "
    "NOT NULL, "
    "PRIMARY KEY (attempt_id, question_id));"
    "INSERT INTO local_attempts VALUES ('a1', 't1', 's1', 'IN_PROGRESS', NULL, 1700000000);"
    "INSERT INTO local_answers VALUES ('a1', 'q1', 'o1', NULL, 0, 1700000001);";
const std::string kV2 =
    "CREATE TABLE cached_responses (cache_key TEXT NOT NULL, payload TEXT NOT NULL, fetched_at INTEGER "
    "NOT NULL, PRIMARY KEY (cache_key));"
    "INSERT INTO cached_responses VALUES ('u|/x', '{}', 1700000002);";
const std::string kV3 =
    "CREATE TABLE outbox_messages (local_id TEXT NOT NULL, channel_id TEXT NOT NULL, body TEXT NOT "
    "NULL, mentions TEXT NOT NULL DEFAULT '', created_at INTEGER NOT NULL, attempts INTEGER NOT NULL "
    "DEFAULT 0, last_error TEXT NULL, PRIMARY KEY (local_id));"
    "INSERT INTO outbox_messages (local_id, channel_id, body, created_at) VALUES ('m1', 'c1', 'hi', "
    "1700000003);";
const std::string kV4 =
    "ALTER TABLE outbox_messages ADD COLUMN reply_to_id TEXT NULL;"
    "ALTER TABLE outbox_messages ADD COLUMN forwarded INTEGER NOT NULL DEFAULT 0 CHECK (forwarded IN "
    "(0, 1));";
const std::string kV5 =
    "CREATE TABLE chat_channels (key TEXT NOT NULL, payload TEXT NOT NULL, holds_from INTEGER NULL, "
    "PRIMARY KEY (key));"
    "CREATE TABLE chat_messages (id TEXT NOT NULL, channel_id TEXT NOT NULL, seq INTEGER NOT NULL, "
    "payload TEXT NOT NULL, PRIMARY KEY (id));"
    "CREATE INDEX chat_messages_by_channel ON chat_messages (channel_id, seq);"
    "CREATE TABLE chat_sync_cursor (id INTEGER NOT NULL, cursor INTEGER NULL, PRIMARY KEY (id));"
    "INSERT INTO chat_channels VALUES ('c1', '{\"channelId\":\"c1\"}', 0);";
const std::string kV6 = "ALTER TABLE chat_channels ADD COLUMN last_opened_at INTEGER NULL;";

// Writes a file of the given old version into `path`.
void writeFixture(const QString& path, int version)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    RawFile raw(path);
    raw.exec(kV1);
    if (version >= 2) raw.exec(kV2);
    if (version >= 3) raw.exec(kV3);
    if (version >= 4) raw.exec(kV4);
    if (version >= 5) raw.exec(kV5);
    if (version >= 6) raw.exec(kV6);
    raw.exec("PRAGMA user_version = " + std::to_string(version));
}

void expectCurrentShape(RawFile& raw)
{
    EXPECT_EQ(raw.version(), 7);
    for (const char* table :
         {"local_attempts", "local_answers", "cached_responses", "outbox_messages", "chat_channels",
          "chat_messages", "chat_sync_cursor", "chat_messages_by_channel"})
        EXPECT_TRUE(raw.hasTable(table)) << table;
    EXPECT_TRUE(raw.hasColumn("outbox_messages", "reply_to_id"));
    EXPECT_TRUE(raw.hasColumn("outbox_messages", "forwarded"));
    EXPECT_TRUE(raw.hasColumn("chat_channels", "last_opened_at"));
    EXPECT_TRUE(raw.hasColumn("local_answers", "refusal"));
}

int countRows(AppDatabase& db, const QString& table)
{
    return qm::dbtest::finish(db.run<int>([table](SqlConnection& c) {
        return int(c.queryOne("SELECT COUNT(*) AS n FROM " + table)->integer("n"));
    }));
}

} // namespace

TEST(AppDatabaseTest, AFirstStartCreatesTheFolderTheFileAndEveryTableAtTheCurrentVersion)
{
    TempDatabase temp;
    EXPECT_FALSE(QFileInfo::exists(temp.supportDir())); // nothing before the first statement
    EXPECT_TRUE(temp.db->noFileYet());
    EXPECT_FALSE(qm::dbtest::finish(temp.db->holdsAnyUserData()));
    EXPECT_FALSE(temp.db->noFileYet());
    temp.close();
    RawFile raw(temp.path());
    expectCurrentShape(raw);
    EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
}

TEST(AppDatabaseTest, EveryOldVersionUpgradesKeepingItsRows)
{
    for (int version : {1, 3, 4, 5, 6}) {
        SCOPED_TRACE(version);
        TempDatabase temp;
        writeFixture(temp.path(), version);
        EXPECT_TRUE(qm::dbtest::finish(temp.db->holdsAnyUserData()));
        temp.close();
        RawFile raw(temp.path());
        expectCurrentShape(raw);
        EXPECT_EQ(raw.scalar("SELECT status FROM local_attempts WHERE id = 'a1'"), "IN_PROGRESS");
        if (version >= 3) {
            // Columns added to old rows take their defaults.
            EXPECT_EQ(raw.scalar("SELECT reply_to_id FROM outbox_messages WHERE local_id = 'm1'"), "");
            EXPECT_EQ(raw.scalar("SELECT forwarded FROM outbox_messages WHERE local_id = 'm1'"), "0");
        }
        if (version >= 5) {
            EXPECT_EQ(raw.scalar("SELECT holds_from FROM chat_channels WHERE key = 'c1'"), "0");
            EXPECT_EQ(raw.scalar("SELECT last_opened_at FROM chat_channels WHERE key = 'c1'"), "");
        }
        // The old answer is still unsent and refused by nobody.
        EXPECT_EQ(raw.scalar("SELECT synced FROM local_answers WHERE question_id = 'q1'"), "0");
        EXPECT_EQ(raw.scalar("SELECT refusal FROM local_answers WHERE question_id = 'q1'"), "");
    }
}

TEST(AppDatabaseTest, ACrashInTheMiddleOfAnUpgradeLeavesTheOldVersionAndTheNextStartUpgrades)
{
    TempDatabase temp;
    writeFixture(temp.path(), 3);
    // The outbox columns are added, then the process "dies" before the chat tables.
    temp.reopen([](int step) {
        if (step == 4) throw std::runtime_error("power cut");
    });
    EXPECT_THROW(qm::dbtest::finish(temp.db->holdsAnyUserData()), std::runtime_error);
    temp.close();
    {
        RawFile raw(temp.path());
        EXPECT_EQ(raw.version(), 3);
        EXPECT_FALSE(raw.hasColumn("outbox_messages", "reply_to_id"));
        EXPECT_FALSE(raw.hasTable("chat_channels"));
    }
    temp.reopen();
    EXPECT_TRUE(qm::dbtest::finish(temp.db->holdsAnyUserData()));
    temp.close();
    RawFile raw(temp.path());
    expectCurrentShape(raw);
}

TEST(AppDatabaseTest, AFileOfANewerVersionIsOpenedWithoutChange)
{
    TempDatabase temp;
    writeFixture(temp.path(), 5);
    {
        RawFile raw(temp.path());
        raw.exec("PRAGMA user_version = 9");
    }
    EXPECT_TRUE(qm::dbtest::finish(temp.db->holdsAnyUserData()));
    temp.close();
    RawFile raw(temp.path());
    EXPECT_EQ(raw.version(), 9);
    EXPECT_FALSE(raw.hasColumn("chat_channels", "last_opened_at"));
}

TEST(AppDatabaseTest, AFileInTheDocumentsFolderMovesWithItsCompanionsBeforeTheFirstStatement)
{
    TempDatabase temp;
    const QString old = QDir(temp.documentsDir()).filePath(AppDatabase::fileName);
    writeFixture(old, 5);
    {
        // A WAL file beside it that holds a committed row not yet checkpointed.
        RawFile raw(old);
        raw.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
        raw.exec("INSERT INTO outbox_messages (local_id, channel_id, body, created_at) VALUES ('m2', 'c1', "
                 "'wal', 1);");
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::copy(old + suffix, old + suffix + ".keep");
    }
    // Closing checkpoints the log; put back the state a crash would have left (the row only in
    // the -wal file).
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(old + suffix);
        QFile::rename(old + suffix + ".keep", old + suffix);
    }
    ASSERT_TRUE(QFileInfo::exists(old + "-wal"));
    EXPECT_FALSE(temp.db->noFileYet()); // the file left in the documents folder counts

    EXPECT_EQ(qm::dbtest::finish(temp.db->unsentWorkCount()),
              2 + 1); // two outbox rows and one unsynced answer
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(old + "-wal"));
    EXPECT_TRUE(QFileInfo::exists(temp.path()));
}

TEST(AppDatabaseTest, AFileInTheSupportFolderLeavesTheDocumentsCopyAlone)
{
    TempDatabase temp;
    const QString old = QDir(temp.documentsDir()).filePath(AppDatabase::fileName);
    writeFixture(old, 5);
    QDir().mkpath(temp.supportDir());
    {
        RawFile fresh(temp.path());
    }
    EXPECT_FALSE(qm::dbtest::finish(temp.db->holdsAnyUserData()));
    EXPECT_TRUE(QFileInfo::exists(old));
}

TEST(AppDatabaseTest, AFailedCopyLeavesEverySourceInPlace)
{
    TempDatabase temp;
    const QString old = QDir(temp.documentsDir()).filePath(AppDatabase::fileName);
    writeFixture(old, 5);
    QFile wal(old + "-wal");
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.close();
    // A folder where the copy of the log would go makes that copy fail.
    QDir().mkpath(temp.path() + "-wal");
    AppDatabase::moveFromDocuments(temp.path(), temp.documentsDir());
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(old + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(temp.path())); // the main copy was taken back
}

TEST(AppDatabaseTest, WholeDatabaseOperations)
{
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    EXPECT_FALSE(qm::dbtest::finish(db.holdsAnyUserData()));
    EXPECT_EQ(qm::dbtest::finish(db.unsentWorkCount()), 0);

    qm::dbtest::finish(db.run<void>(
        [](SqlConnection& c) { c.execute("INSERT INTO chat_sync_cursor (id, cursor) VALUES (1, 5)"); }));
    EXPECT_TRUE(qm::dbtest::finish(db.holdsAnyUserData())); // the cursor alone counts

    qm::dbtest::finish(db.run<void>([](SqlConnection& c) {
        c.execute(
            "INSERT INTO outbox_messages (local_id, channel_id, body, created_at, last_error) VALUES "
            "('q', 'c', 'b', 1, NULL), ('h', 'c', 'b', 1, 'held: slow'), ('r', 'c', 'b', 1, 'returned: no')");
        c.execute("INSERT INTO local_answers (attempt_id, question_id, synced, updated_at) VALUES ('a', "
                  "'q1', 0, 1), "
                  "('a', 'q2', 1, 1)");
    }));
    EXPECT_EQ(qm::dbtest::finish(db.unsentWorkCount()), 4);

    // Unsent answers of an attempt that is no longer in progress are not work a hand-over loses;
    // those of one in progress (or of one the device never mirrored) still are.
    qm::dbtest::finish(db.run<void>([](SqlConnection& c) {
        c.execute("INSERT INTO local_attempts (id, test_id, space_id, status, started_at) VALUES "
                  "('a', 't', 's', 'IN_PROGRESS', 1), ('done', 't', 's', 'SUBMITTED', 1)");
        c.execute("INSERT INTO local_answers (attempt_id, question_id, synced, updated_at) VALUES "
                  "('done', 'q1', 0, 1), ('done', 'q2', 0, 1), ('other', 'q1', 0, 1)");
    }));
    EXPECT_EQ(qm::dbtest::finish(db.unsentWorkCount()), 5);
    // An answer the server refused for good can never reach it either.
    qm::dbtest::finish(db.run<void>([](SqlConnection& c) {
        c.execute("INSERT INTO local_answers (attempt_id, question_id, synced, updated_at, refusal) VALUES "
                  "('a', 'q3', 0, 1, 'Not an option of this question.')");
    }));
    EXPECT_EQ(qm::dbtest::finish(db.unsentWorkCount()), 5);

    qm::dbtest::finish(db.wipeUserData());
    EXPECT_FALSE(qm::dbtest::finish(db.holdsAnyUserData()));
    qm::dbtest::finish(db.wipeUserData()); // also on an empty database
    temp.close();
    RawFile raw(temp.path());
    EXPECT_EQ(raw.version(), 7);
}

TEST(AppDatabaseTest, TheTablesKeepTheirRules)
{
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    // A repeated answer replaces the row; synced defaults to 0; outbox defaults.
    qm::dbtest::finish(db.run<void>([](SqlConnection& c) {
        ColumnValues answer;
        answer.set("attempt_id", QString("a")).set("question_id", QString("q")).set("updated_at", qint64(1));
        localsql::insert(c, localdb::localAnswers(), answer, true, {"attempt_id", "question_id"});
        answer.set("response_text", QString("42")).set("updated_at", qint64(2));
        localsql::insert(c, localdb::localAnswers(), answer, true, {"attempt_id", "question_id"});
        OutboxMessage row{
            "m", "c", "b", "", std::nullopt, false, QDateTime::fromMSecsSinceEpoch(1999), 0, std::nullopt};
        ColumnValues columns;
        columns.set("local_id", row.localId)
            .set("channel_id", row.channelId)
            .set("body", row.body)
            .set("created_at", qint64(1));
        localsql::insert(c, localdb::outboxMessages(), columns);
    }));
    const auto answers = qm::dbtest::finish(db.run<std::vector<LocalAnswer>>([](SqlConnection& c) {
        std::vector<LocalAnswer> out;
        for (const auto& row : c.query("SELECT * FROM local_answers"))
            out.push_back(LocalAnswer::read(row));
        return out;
    }));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].responseText, QString("42"));
    EXPECT_FALSE(answers[0].synced);
    EXPECT_EQ(answers[0].updatedAt, QDateTime::fromSecsSinceEpoch(2));

    const auto outbox = qm::dbtest::finish(db.run<OutboxMessage>(
        [](SqlConnection& c) { return OutboxMessage::read(*c.queryOne("SELECT * FROM outbox_messages")); }));
    EXPECT_EQ(outbox.mentions, "");
    EXPECT_FALSE(outbox.forwarded);
    EXPECT_EQ(outbox.attempts, 0);

    // A flag column refuses anything but 0 and 1; an insert without a required value fails
    // before SQLite, naming the field.
    EXPECT_THROW(qm::dbtest::finish(db.run<void>(
                     [](SqlConnection& c) { c.execute("UPDATE outbox_messages SET forwarded = 2"); })),
                 SqlError);
    try {
        qm::dbtest::finish(db.run<void>([](SqlConnection& c) {
            ColumnValues partial;
            partial.set("local_id", QString("x"))
                .set("channel_id", QString("c"))
                .set("created_at", qint64(1));
            localsql::insert(c, localdb::outboxMessages(), partial);
        }));
        FAIL() << "the insert went through";
    } catch (const SqlError& error) {
        EXPECT_NE(std::string(error.what()).find("body"), std::string::npos);
    }
}

TEST(AppDatabaseTest, DateTimesAreWholeSecondsReadBackInLocalTime)
{
    const QDateTime written = QDateTime::fromMSecsSinceEpoch(1'700'000'000'999, Qt::UTC);
    const QDateTime read = localdb::fromStoredSeconds(localdb::toStoredSeconds(written));
    EXPECT_EQ(read.toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
}

TEST(AppDatabaseTest, ATransactionThatFailsInsideANestedOneLeavesNothing)
{
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    EXPECT_THROW(qm::dbtest::finish(db.transaction<void>([](SqlConnection& c) {
                     c.execute("INSERT INTO chat_sync_cursor (id, cursor) VALUES (1, 1)");
                     try {
                         c.transaction([&] {
                             c.execute("INSERT INTO chat_channels (key, payload) VALUES ('k', '{}')");
                             throw std::runtime_error("inner");
                         });
                     } catch (const std::runtime_error&) {
                         // The outer block goes on; the whole transaction still rolls back.
                     }
                 })),
                 SqlError);
    EXPECT_FALSE(qm::dbtest::finish(db.holdsAnyUserData()));
}

TEST(AppDatabaseTest, ACacheTransactionCommitsWithoutTheDiskSyncAndGivesTheConnectionItsLevelBack)
{
    // 2 is FULL, 1 NORMAL. The outbox and the answers commit at the connection's level (FULL);
    // only a cache transaction of its own drops to NORMAL, for its commit alone.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    const auto level = [](SqlConnection& c) { return c.queryOne("PRAGMA synchronous")->integer("synchronous"); };
    EXPECT_EQ(qm::dbtest::finish(db.run<qint64>(level)), 2);

    EXPECT_EQ(qm::dbtest::finish(db.cacheTransaction<qint64>([&](SqlConnection& c) {
                  c.execute("INSERT INTO chat_sync_cursor (id, cursor) VALUES (1, 1)");
                  return level(c);
              })),
              1);
    EXPECT_EQ(qm::dbtest::finish(db.run<qint64>(level)), 2);
    EXPECT_TRUE(qm::dbtest::finish(db.holdsAnyUserData()));

    // A failure rolls back and still gives the level back.
    EXPECT_THROW(qm::dbtest::finish(db.cacheTransaction<void>([](SqlConnection& c) {
                     c.execute("INSERT INTO chat_channels (key, payload) VALUES ('k', '{}')");
                     throw SqlError("failed");
                 })),
                 SqlError);
    EXPECT_EQ(qm::dbtest::finish(db.run<qint64>(level)), 2);
    EXPECT_EQ(qm::dbtest::finish(db.run<qint64>([](SqlConnection& c) {
                  return c.queryOne("SELECT COUNT(*) AS n FROM chat_channels")->integer("n");
              })),
              0);

    // Inside another transaction it joins that one, whose commit keeps the connection's level.
    EXPECT_EQ(qm::dbtest::finish(db.transaction<qint64>([&](SqlConnection& c) {
                  qint64 inside = 0;
                  c.cacheTransaction([&] { inside = level(c); });
                  return inside;
              })),
              2);
}

TEST(AppDatabaseTest, TheResponseCacheRows)
{
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1000);
    qm::dbtest::finish(db.upsert("u|/a", R"({"a":1})", t0));
    qm::dbtest::finish(db.upsert("u|/b", R"({"b":1})", t0));
    qm::dbtest::finish(db.upsert("u|/a", R"({"a":2})", t0)); // replaced, and now the newest
    qm::dbtest::finish(db.upsert("u_x|/c", "{}", t0.addSecs(-5)));
    const auto a = qm::dbtest::finish(db.select("u|/a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->payload, R"({"a":2})");
    EXPECT_EQ(a->fetchedAt, t0);
    EXPECT_FALSE(qm::dbtest::finish(db.select("missing")));

    // The prefix is matched exactly: "_" is no wildcard.
    qm::dbtest::finish(db.removeByKeyPrefix("u_"));
    EXPECT_TRUE(qm::dbtest::finish(db.select("u|/b")));
    EXPECT_FALSE(qm::dbtest::finish(db.select("u_x|/c")));

    // Equal times: the higher row id is the newer one.
    qm::dbtest::finish(db.keepNewest(1));
    EXPECT_TRUE(qm::dbtest::finish(db.select("u|/a")));
    EXPECT_FALSE(qm::dbtest::finish(db.select("u|/b")));
    qm::dbtest::finish(db.remove("u|/a"));
    EXPECT_EQ(countRows(db, "cached_responses"), 0);
}

namespace {

// One row class against its rules: equal to a copy with the same hash, unequal (and hashed
// apart) once any one field changes, and its JSON keyed by the field names.
template <class Row>
void expectRowRules(const char* name, const Row& row, const std::vector<std::function<void(Row&)>>& changes,
                    const QJsonObject& json)
{
    SCOPED_TRACE(name);
    const Row copy = row;
    EXPECT_EQ(copy, row);
    EXPECT_EQ(copy.hash(), row.hash());
    EXPECT_EQ(qHash(copy), qHash(row));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        Row changed = row;
        changes[i](changed);
        EXPECT_NE(changed, row);
        EXPECT_NE(changed.hash(), row.hash());
    }
    EXPECT_EQ(row.toJson(), json);
    EXPECT_TRUE(row.toString().startsWith(QString::fromLatin1(name) + QLatin1Char('(')))
        << row.toString().toStdString();
}

TEST(LocalRowsTest, EveryRowComparesHashesAndWritesItselfAsJsonByItsFields)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    const double atMs = 1'700'000'000'000.0;
    const QDateTime later = at.addSecs(1);
    expectRowRules<LocalAttempt>("LocalAttempt", {"a1", "t1", "s1", "IN_PROGRESS", 600, at},
                                 {[](auto& r) { r.id = "a2"; }, [](auto& r) { r.testId = "t2"; },
                                  [](auto& r) { r.spaceId = "s2"; }, [](auto& r) { r.status = "SUBMITTED"; },
                                  [](auto& r) { r.timeLimitSeconds.reset(); },
                                  [&](auto& r) { r.startedAt = later; }},
                                 {{"id", "a1"},
                                  {"testId", "t1"},
                                  {"spaceId", "s1"},
                                  {"status", "IN_PROGRESS"},
                                  {"timeLimitSeconds", 600},
                                  {"startedAt", atMs}});
    expectRowRules<LocalAnswer>("LocalAnswer", {"a1", "q1", "o1", std::nullopt, false, at, std::nullopt},
                                {[](auto& r) { r.attemptId = "a2"; }, [](auto& r) { r.questionId = "q2"; },
                                 [](auto& r) { r.selectedOptionId.reset(); },
                                 [](auto& r) { r.responseText = ""; }, [](auto& r) { r.synced = true; },
                                 [&](auto& r) { r.updatedAt = later; },
                                 [](auto& r) { r.refusal = "Closed"; }},
                                {{"attemptId", "a1"},
                                 {"questionId", "q1"},
                                 {"selectedOptionId", "o1"},
                                 {"responseText", QJsonValue()},
                                 {"synced", false},
                                 {"updatedAt", atMs},
                                 {"refusal", QJsonValue()}});
    expectRowRules<CachedResponse>("CachedResponse", {"u|/x", "{}", at},
                                   {[](auto& r) { r.cacheKey = "u|/y"; }, [](auto& r) { r.payload = "[]"; },
                                    [&](auto& r) { r.fetchedAt = later; }},
                                   {{"cacheKey", "u|/x"}, {"payload", "{}"}, {"fetchedAt", atMs}});
    expectRowRules<OutboxMessage>("OutboxMessage",
                                  {"l1", "c1", "Hello", "[]", std::nullopt, false, at, 0, std::nullopt},
                                  {[](auto& r) { r.localId = "l2"; }, [](auto& r) { r.channelId = "c2"; },
                                   [](auto& r) { r.body = "Hi"; }, [](auto& r) { r.mentions = "[\"u1\"]"; },
                                   [](auto& r) { r.replyToId = "m1"; }, [](auto& r) { r.forwarded = true; },
                                   [&](auto& r) { r.createdAt = later; }, [](auto& r) { r.attempts = 1; },
                                   [](auto& r) { r.lastError = "offline"; }},
                                  {{"localId", "l1"},
                                   {"channelId", "c1"},
                                   {"body", "Hello"},
                                   {"mentions", "[]"},
                                   {"replyToId", QJsonValue()},
                                   {"forwarded", false},
                                   {"createdAt", atMs},
                                   {"attempts", 0},
                                   {"lastError", QJsonValue()}});
    expectRowRules<StoredChatChannel>(
        "StoredChatChannel", {"c1", "{}", 4, at},
        {[](auto& r) { r.key = "c2"; }, [](auto& r) { r.payload = "[]"; },
         [](auto& r) { r.holdsFrom.reset(); }, [](auto& r) { r.lastOpenedAt.reset(); }},
        {{"key", "c1"}, {"payload", "{}"}, {"holdsFrom", 4}, {"lastOpenedAt", atMs}});
    expectRowRules<StoredChatMessage>("StoredChatMessage", {"m1", "c1", 7, "{}"},
                                      {[](auto& r) { r.id = "m2"; }, [](auto& r) { r.channelId = "c2"; },
                                       [](auto& r) { r.seq = 8; }, [](auto& r) { r.payload = "[]"; }},
                                      {{"id", "m1"}, {"channelId", "c1"}, {"seq", 7}, {"payload", "{}"}});
    expectRowRules<StoredChatCursor>("StoredChatCursor", {1, 42},
                                     {[](auto& r) { r.id = 2; }, [](auto& r) { r.cursor.reset(); }},
                                     {{"id", 1}, {"cursor", 42}});
}

TEST(LocalRowsTest, ACompanionReadsAsItsClassAndEveryMemberWithTheRowIdLast)
{
    OutboxMessagesCompanion retry;
    retry.attempts = 2;
    retry.lastError = std::optional<QString>();
    EXPECT_EQ(retry.toString(),
              "OutboxMessagesCompanion(localId: absent, channelId: absent, body: absent, mentions: absent, "
              "replyToId: absent, forwarded: absent, createdAt: absent, attempts: 2, lastError: null, "
              "rowid: absent)");
    ColumnValues cursor;
    cursor.set("id", qint64(1));
    EXPECT_EQ(localdb::companionText(localdb::chatSyncCursor(), cursor),
              "ChatSyncCursorCompanion(id: 1, cursor: absent)");
    ColumnValues attempt;
    attempt.set("id", QStringLiteral("a1")).set("time_limit_seconds", sqlNull());
    EXPECT_EQ(localdb::companionText(localdb::localAttempts(), attempt),
              "LocalAttemptsCompanion(id: a1, testId: absent, spaceId: absent, status: absent, "
              "timeLimitSeconds: null, startedAt: absent, rowid: absent)");
    // Every table names its companion and lists each column once.
    for (const LocalTable* table : localdb::allTables()) {
        SCOPED_TRACE(table->name.toStdString());
        EXPECT_TRUE(table->companion.endsWith("Companion"));
        for (const auto& [column, field] : table->required) {
            const auto found =
                std::find(table->columns.begin(), table->columns.end(), std::make_pair(column, field));
            EXPECT_NE(found, table->columns.end()) << column.toStdString();
        }
        EXPECT_EQ(table->rowidInCompanion, table != &localdb::chatSyncCursor());
    }
}

} // namespace
