// The chat store: channel rows and their bookkeeping, receipts that never go back, eviction,
// usage and the sync cursor.
#include "app/core/local_db/chat_store.h"
#include "local_db_test_support.h"

#include "platform/state/clock.h"
#include "platform/state/thread_start.h"

#include <QThreadPool>

#include <mutex>
#include <thread>
#include <vector>

using namespace qm;
using namespace qm::dbtest;
using qm::api::ChannelSummaryDto;
using qm::api::MessageDto;

namespace {

ChannelSummaryDto storeChannel(const QString& id, qint64 unread = 0)
{
    ChannelSummaryDto c;
    c.channelId = id;
    c.title = "Title " + id;
    c.unread = unread;
    return c;
}

MessageDto chatStoreMessage(const QString& id, std::optional<qint64> seq,
                            std::optional<QString> receipt = std::nullopt)
{
    MessageDto m;
    m.id = id;
    m.seq = seq;
    m.body = "body " + id;
    m.receipt = receipt;
    return m;
}

std::vector<QString> ids(const std::vector<MessageDto>& messages)
{
    std::vector<QString> out;
    for (const auto& m : messages)
        out.push_back(m.id.value_or("?"));
    return out;
}

class ChatStoreTest : public ::testing::Test
{
protected:
    TempDatabase temp;
    ChatStore store{temp.db};
};

TEST_F(ChatStoreTest, ReplacingTheChannelListDropsLeaversWithTheirMessagesAndKeepsStayers)
{
    qm::dbtest::finish(store.replaceChannels({storeChannel("a"), storeChannel("b")}));
    qm::dbtest::finish(store.putMessages("a", {chatStoreMessage("a1", 1)}));
    qm::dbtest::finish(store.putMessages("b", {chatStoreMessage("b1", 1)}));
    qm::dbtest::finish(store.setHoldsFrom("b", 0));
    qm::dbtest::finish(store.touchOpened("b"));

    auto renamed = storeChannel("b", 4);
    qm::dbtest::finish(store.replaceChannels({renamed, storeChannel("c")}));
    const auto list = qm::dbtest::finish(store.channels());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], renamed); // the stayer keeps its place and takes the new payload
    EXPECT_EQ(*list[1].channelId, "c");
    EXPECT_TRUE(qm::dbtest::finish(store.messages("a")).empty());
    EXPECT_EQ(qm::dbtest::finish(store.messages("b")).size(), 1u);
    EXPECT_EQ(qm::dbtest::finish(store.holdsFrom("b")), 0);
    EXPECT_EQ(qm::dbtest::finish(store.holdsFrom("c")), std::nullopt);
    const auto usage = qm::dbtest::finish(store.usage());
    ASSERT_EQ(usage.size(), 1u);
    EXPECT_TRUE(usage[0].lastOpenedAt.has_value());
}

TEST_F(ChatStoreTest, ASummaryWithoutAChannelIdIsKeptUnderItsSpace)
{
    ChannelSummaryDto space;
    space.spaceId = "s1";
    space.title = "one";
    qm::dbtest::finish(store.putChannel(space));
    space.title = "two";
    qm::dbtest::finish(store.putChannel(space));
    const auto all = qm::dbtest::finish(store.holdsFromAll());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.begin()->first, "space:s1");
    EXPECT_EQ(qm::dbtest::finish(store.channels())[0].title, QString("two"));
}

TEST_F(ChatStoreTest, ReceiptsNeverMoveBackwards)
{
    struct Case
    {
        const char* stored;
        const char* incoming;
        const char* expected;
    };
    const Case cases[] = {{"READ", "DELIVERED", "READ"},
                          {"DELIVERED", "READ", "READ"},
                          {"SENT", nullptr, "SENT"},
                          {nullptr, "SENT", "SENT"}};
    int n = 0;
    for (const auto& c : cases) {
        const QString id = QString("m%1").arg(n++);
        SCOPED_TRACE(id.toStdString());
        auto stored = chatStoreMessage(id, 1, c.stored ? std::optional<QString>(c.stored) : std::nullopt);
        qm::dbtest::finish(store.putMessages("ch", {stored}));
        auto incoming =
            chatStoreMessage(id, 1, c.incoming ? std::optional<QString>(c.incoming) : std::nullopt);
        incoming.body = "edited";
        qm::dbtest::finish(store.putMessages("ch", {incoming}));
        const auto got = qm::dbtest::finish(store.message(id));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->receipt, QString(c.expected));
        EXPECT_EQ(got->body, QString("edited")); // every other field comes from the new copy
    }
}

TEST_F(ChatStoreTest, ALongPageStoresEveryMessageWithItsOwnPayload)
{
    // Long pages are encoded ahead in runs on a second thread: every row must get its own
    // message's payload across the runs' edges, with messages without an id skipped and stored
    // ones updated (their receipt kept) in any run.
    for (int count : {1, 999, 1000, 2345}) {
        SCOPED_TRACE(count);
        const QString key = QString("long%1").arg(count);
        const auto id = [&](int i) { return QString("%1-m%2").arg(key).arg(i); };
        qm::dbtest::finish(store.putMessages(key, {chatStoreMessage(id(0), 1, "READ"),
                                                   chatStoreMessage(id(count - 1), count, "READ")}));
        std::vector<MessageDto> page;
        for (int i = 0; i < count; ++i) {
            auto m = chatStoreMessage(id(i), i + 1, "SENT");
            m.body = QString("body %1 %2").arg(i).arg(QString(i % 13, QChar(0x00E9)));
            page.push_back(m);
            if (i % 499 == 7) {
                MessageDto noId = m;
                noId.id.reset();
                page.push_back(noId);
            }
        }
        qm::dbtest::finish(store.putMessages(key, page));

        const auto stored = qm::dbtest::finish(store.messages(key));
        ASSERT_EQ(stored.size(), std::size_t(count));
        for (int i = 0; i < count; ++i) {
            auto expected = chatStoreMessage(id(i), i + 1, i == 0 || i == count - 1 ? "READ" : "SENT");
            expected.body = QString("body %1 %2").arg(i).arg(QString(i % 13, QChar(0x00E9)));
            ASSERT_EQ(stored[std::size_t(i)], expected) << i;
        }
    }
}

// The threads that ran the thread start hook (the crash handler's spare stack in the app), in
// the order they ran it.
std::mutex g_startedMutex;
std::vector<std::thread::id> g_started;

void noteThreadStart()
{
    std::lock_guard lock(g_startedMutex);
    g_started.push_back(std::this_thread::get_id());
}

std::vector<std::thread::id> threadsStarted()
{
    std::lock_guard lock(g_startedMutex);
    return g_started;
}

TEST_F(ChatStoreTest, TheThreadThatEncodesALongPageAheadRunsTheThreadStartHook)
{
    // The database's own thread is running before the hook is set.
    qm::dbtest::finish(store.putMessages("warm", {chatStoreMessage("warm-1", 1)}));
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    {
        std::lock_guard lock(g_startedMutex);
        g_started.clear();
    }
    ThreadStart::setHook(&noteThreadStart, &pool);
    pool.waitForDone();
    ASSERT_EQ(threadsStarted().size(), 1u); // the pool's one thread

    std::vector<MessageDto> page;
    for (int i = 0; i < 1500; ++i)
        page.push_back(chatStoreMessage(QString("hook-m%1").arg(i), i + 1));
    qm::dbtest::finish(store.putMessages("hook", page));
    ThreadStart::setHook(nullptr);

    const auto started = threadsStarted();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_NE(started.back(), std::this_thread::get_id());
}

TEST_F(ChatStoreTest, APageLeavesTheDatabaseWaitingForTheDiskOnItsOtherCommits)
{
    qm::dbtest::finish(store.putMessages("ch", {chatStoreMessage("m1", 1)}));
    qm::dbtest::finish(store.putReceipts({qm::api::ReceiptDto{"m1", "READ"}}));
    EXPECT_EQ(qm::dbtest::finish(temp.db->run<qint64>([](SqlConnection& c) {
                  return c.queryOne("PRAGMA synchronous")->integer("synchronous");
              })),
              2); // FULL: the outbox's commits still wait for the disk
}

TEST_F(ChatStoreTest, ReceiptUpdatesRaiseOnlyHeldMessages)
{
    qm::dbtest::finish(
        store.putMessages("ch", {chatStoreMessage("m1", 1, "READ"), chatStoreMessage("m2", 2, "SENT")}));
    qm::api::ReceiptDto down{"m1", "DELIVERED"};
    qm::api::ReceiptDto up{"m2", "DELIVERED"};
    qm::api::ReceiptDto unknown{"nope", "READ"};
    qm::api::ReceiptDto noId{std::nullopt, "READ"};
    qm::dbtest::finish(store.putReceipts({down, up, unknown, noId}));
    EXPECT_EQ(qm::dbtest::finish(store.message("m1"))->receipt, QString("READ"));
    EXPECT_EQ(qm::dbtest::finish(store.message("m2"))->receipt, QString("DELIVERED"));
    EXPECT_FALSE(qm::dbtest::finish(store.message("nope")));
}

TEST_F(ChatStoreTest, MessagesAreOrderedBySeqWithAMissingSeqFirst)
{
    MessageDto noId = chatStoreMessage("x", 1);
    noId.id.reset();
    qm::dbtest::finish(store.putMessages("ch", {chatStoreMessage("b", 5), chatStoreMessage("a", std::nullopt),
                                                chatStoreMessage("c", 7), noId}));
    EXPECT_EQ(ids(qm::dbtest::finish(store.messages("ch"))), (std::vector<QString>{"a", "b", "c"}));
}

TEST_F(ChatStoreTest, EvictionKeepsTheNewestAndMovesHoldsFrom)
{
    qm::dbtest::finish(store.putChannel(storeChannel("ch")));
    std::vector<MessageDto> page;
    for (int seq = 1; seq <= 120; ++seq)
        page.push_back(chatStoreMessage(QString("m%1").arg(seq), seq));
    qm::dbtest::finish(store.putMessages("ch", page));
    qm::dbtest::finish(store.setHoldsFrom("ch", 1));

    EXPECT_EQ(qm::dbtest::finish(store.evictOldest("ch", 120)), 0);
    EXPECT_EQ(qm::dbtest::finish(store.holdsFrom("ch")), 1);

    const qint64 before = qm::dbtest::finish(store.usage())[0].bytes;
    const qint64 freed = qm::dbtest::finish(store.evictOldest("ch", 50));
    const auto after = qm::dbtest::finish(store.usage());
    EXPECT_EQ(after[0].held, 50);
    EXPECT_EQ(freed, before - after[0].bytes);
    EXPECT_EQ(qm::dbtest::finish(store.holdsFrom("ch")), 71);
    EXPECT_EQ(ids(qm::dbtest::finish(store.messages("ch"))).front(), "m71");

    EXPECT_GT(qm::dbtest::finish(store.evictOldest("ch", 0)), 0);
    EXPECT_EQ(qm::dbtest::finish(store.holdsFrom("ch")), std::nullopt);
    EXPECT_TRUE(qm::dbtest::finish(store.usage()).empty());
}

TEST_F(ChatStoreTest, UsageCountsStoredBytesLargestFirst)
{
    qm::dbtest::finish(store.replaceChannels({storeChannel("small"), storeChannel("big")}));
    EXPECT_TRUE(qm::dbtest::finish(store.usage()).empty());
    qm::dbtest::finish(store.putMessages("small", {chatStoreMessage("s1", 1)}));
    auto big = chatStoreMessage("b1", 1);
    big.body = QString(500, QChar(0x00E9)); // two bytes each in UTF-8
    qm::dbtest::finish(store.putMessages("big", {big, chatStoreMessage("b2", 2)}));
    const auto usage = qm::dbtest::finish(store.usage());
    ASSERT_EQ(usage.size(), 2u);
    EXPECT_EQ(usage[0].channelId, "big");
    EXPECT_EQ(usage[0].held, 2);
    EXPECT_GT(usage[0].bytes, 1000);
    EXPECT_EQ(usage[1].lastOpenedAt, std::nullopt);
}

TEST_F(ChatStoreTest, TheCursorHasOneRow)
{
    EXPECT_EQ(qm::dbtest::finish(store.cursor()), std::nullopt);
    qm::dbtest::finish(store.setCursor(3));
    qm::dbtest::finish(store.setCursor(8));
    EXPECT_EQ(qm::dbtest::finish(store.cursor()), 8);
    const int rows = qm::dbtest::finish(temp.db->run<int>([](SqlConnection& c) {
        return int(c.queryOne("SELECT COUNT(*) AS n FROM chat_sync_cursor")->integer("n"));
    }));
    EXPECT_EQ(rows, 1);
}

TEST_F(ChatStoreTest, AnUnreadablePayloadFailsTheRead)
{
    qm::dbtest::finish(temp.db->run<void>([](SqlConnection& c) {
        c.execute("INSERT INTO chat_messages (id, channel_id, seq, payload) VALUES ('m', 'c', 1, 'no')");
    }));
    EXPECT_ANY_THROW(qm::dbtest::finish(store.messages("c")));
}

} // namespace
