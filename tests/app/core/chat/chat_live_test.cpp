// The live stream: reconnection timings, the per-channel fallback, pause and resume, the
// handling of each event kind, the unread rules and the order of events.
#include "chat_test_support.h"

#include "platform/state/app_end.h"

using namespace qm;
using namespace qm::chattest;
using qm::api::ChatStreamEvent;
using qm::api::MessageDto;

namespace {

class ChatLiveTest : public ChatBench
{
protected:
    void goLive()
    {
        chat->keepBadgeFresh();
        settle();
        ASSERT_TRUE(streams->current());
        ASSERT_EQ(streams->current()->path, "/api/v1/chat/stream");
    }
    QByteArray liveMessage(const MessageDto& m, const char* type = "message")
    {
        ChatStreamEvent e;
        e.type = QString(type);
        e.message = m;
        return json(e);
    }
    bool waitForSyncs(int count)
    {
        return qm::testing::spinUntil([&] { return sent("/api/v1/chat/sync") >= count; }, 3000);
    }
    bool waitForEvents(std::size_t count)
    {
        return qm::testing::spinUntil([&] { return events.size() >= count; }, 3000);
    }
    qint64 unreadOf(const QString& id)
    {
        for (const auto& c : chat->channels().peek())
            if (c.channelId == id) return c.unread.value_or(0);
        return -1;
    }
};

TEST_F(ChatLiveTest, ReconnectionWaitsDoubleUpToThirtySecondsAndAnOpenResetsThem)
{
    goLive();
    for (int wait : {1, 2, 4, 8, 16, 30, 30}) {
        SCOPED_TRACE(wait);
        const int before = streams->openCount();
        streams->end(std::make_exception_ptr(std::runtime_error("dropped")));
        settle();
        advance(std::chrono::seconds(wait) - 1ms);
        EXPECT_EQ(streams->openCount(), before);
        advance(1ms);
        EXPECT_EQ(streams->openCount(), before + 1);
    }
    streams->accept();
    settle();
    EXPECT_TRUE(chat->live.peek());
    const int before = streams->openCount();
    streams->end(); // a normal end reconnects too
    settle();
    EXPECT_FALSE(chat->live.peek());
    advance(1s);
    EXPECT_EQ(streams->openCount(), before + 1);
}

TEST_F(ChatLiveTest, ASharedStreamThatIsMissingIsNeverRetriedAndConversationsReadTheirOwn)
{
    goLive();
    streams->end(httpFailure(404));
    advance(120s);
    EXPECT_EQ(streams->openCount(), 1);
    EXPECT_TRUE(chat->liveUnsupported());

    std::vector<ChatStreamEvent> seen;
    Disposer stop = chat->stream("c1", [&seen](const ChatStreamEvent& e) { seen.push_back(e); });
    ASSERT_EQ(streams->current()->path, "/api/v1/chat/channels/c1/stream");
    streams->sendEvent(R"({"type":"poll"})");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(events.empty()); // the channel's own stream does not pass through the engine
    stop();
}

TEST_F(ChatLiveTest, AConversationsOwnStreamThatCannotBeReadEndsOnceAndIsClosed)
{
    goLive();
    streams->end(httpFailure(404));
    settle();
    ASSERT_TRUE(chat->liveUnsupported());

    std::vector<ChatStreamEvent> seen;
    std::vector<std::exception_ptr> endings;
    Disposer stop = chat->stream(
        "c1", [&seen](const ChatStreamEvent& e) { seen.push_back(e); },
        [&endings](std::exception_ptr error) { endings.push_back(error); });
    const auto own = streams->current();
    ASSERT_TRUE(own);
    streams->sendEvent(R"({"type":"poll"})");
    ASSERT_EQ(seen.size(), 1u);
    // Bytes that are not UTF-8 end it: the screen hears of it once, with the error, and the
    // stream is closed, so what still arrives on it reaches no one.
    own->callbacks.bytes(QByteArray("data: {\"type\":\"po\xff\xfell\"}\n\n"));
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_TRUE(endings.front());
    settle();
    EXPECT_TRUE(own->closed);
    own->callbacks.bytes(QByteArray(R"(data: {"type":"poll"})"
                                    "\n\n"));
    own->callbacks.ended(nullptr);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(endings.size(), 1u);
    stop();
}

TEST_F(ChatLiveTest, PausingClosesTheStreamAndResumingReconnectsAndRefreshesAtOnce)
{
    onJson("GET /api/v1/chat/sync", json(qm::api::SyncDto{}));
    goLive();
    streams->accept();
    ASSERT_TRUE(waitForSyncs(1)); // the catch-up after the opening
    const int syncs = sent("/api/v1/chat/sync");
    lifecycleSource->post(AppLifecycleEvent::pause);
    settle();
    EXPECT_FALSE(streams->current());
    EXPECT_FALSE(chat->live.peek());
    lifecycleSource->post(AppLifecycleEvent::resume);
    EXPECT_TRUE(waitForSyncs(syncs + 1));
    EXPECT_TRUE(streams->current());
}

// The registry closes the engine as the application ends, after the loop's last turn: the calls
// still posted to the application are dropped then, and the stream open at that moment goes with
// them rather than staying behind.
TEST_F(ChatLiveTest, TheStreamOpenWhenTheEngineClosesGoesAtTheEndEvenWithoutAnotherTurn)
{
    goLive();
    const auto open = streams->current();
    ASSERT_TRUE(open);
    chat->onClose();
    // The loop's next turn never comes: the application's end frees what waits for it.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    qm::releaseHeldNow();
    EXPECT_TRUE(open->closed);
}

TEST_F(ChatLiveTest, ThePollRefreshesOnlyWhileTheStreamIsDown)
{
    onJson("GET /api/v1/chat/sync", json(qm::api::SyncDto{}));
    goLive();
    streams->accept();
    ASSERT_TRUE(waitForSyncs(1));
    settle();
    const int syncs = sent("/api/v1/chat/sync");
    advance(30s);
    EXPECT_EQ(sent("/api/v1/chat/sync"), syncs);
    streams->end(std::make_exception_ptr(std::runtime_error("dropped")));
    settle();
    advance(30s);
    EXPECT_TRUE(waitForSyncs(syncs + 1));
}

TEST_F(ChatLiveTest, LiveMessagesFollowTheUnreadRules)
{
    signIn("me");
    struct Case
    {
        const char* name;
        MessageDto message;
        const char* type;
        qint64 unread;
        std::optional<qint64> previewSeq;
    };
    auto deleted = message("d", "a", 9);
    deleted.deleted = true;
    auto poll = message("p", "a", 8);
    poll.poll = qm::api::PollSummaryDto{};
    const std::vector<Case> cases = {
        {"a newer message from someone else", message("n", "a", 6), "message", 1, 6},
        {"the user's own message", message("o", "a", 6, "me"), "message", 0, 6},
        {"a message of the open conversation", message("x", "open", 6), "message", 0, 6},
        {"a deleted message", deleted, "message", 0, 9},
        {"a message no newer than the preview", message("s", "a", 5), "message", 0, 5},
        {"an older message", message("older", "a", 2), "message", 0, 5},
        {"a removal", message("r", "a", 7), "removed", 0, 7},
        {"a poll", poll, "message", 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chat->channels().set({channel("a", 0, 5), channel("open", 0, 5)});
        chat->openChannelId = "open";
        events.clear();
        goLive();
        streams->send("data: " + liveMessage(c.message, c.type) + "\n\n");
        // The message goes through the database before the list changes; wait for it.
        EXPECT_TRUE(waitForEvents(1));
        settle();
        const QString id = *c.message.channelId;
        EXPECT_EQ(unreadOf(id), c.unread);
        for (const auto& ch : chat->channels().peek())
            if (ch.channelId == id) {
                EXPECT_EQ(ch.lastMessage->seq, c.previewSeq);
            }
        EXPECT_EQ(events.size(), 1u);
        chat->endSession();
    }
}

TEST_F(ChatLiveTest, EventKindsThatChangeNothingAreNotPassedOn)
{
    qm::api::SyncDto same;
    same.channels = std::vector<qm::api::ChannelSummaryDto>{channel("a", 3, 5)};
    onJson("GET /api/v1/chat/sync", json(same));
    chat->channels().set({channel("a", 3, 5)});
    goLive();
    const int syncs = sent("/api/v1/chat/sync");
    MessageDto noChannel = message("m", "a", 6);
    noChannel.channelId.reset();
    streams->send("data: {\"type\":\"read\",\"channelId\":\"elsewhere\"}\n\n"
                  "data: {\"type\":\"shrug\"}\n\n"
                  "data: " +
                  liveMessage(noChannel) +
                  "\n\n"
                  "data: " +
                  liveMessage(message("u", "unknown", 1)) + "\n\n");
    EXPECT_TRUE(waitForSyncs(syncs + 1)); // the unknown channel asks for a refresh
    settle();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(unreadOf("a"), 3);

    streams->send("data: {\"type\":\"read\",\"channelId\":\"a\"}\n\ndata: {\"type\":\"poll\"}\n\n");
    EXPECT_TRUE(waitForEvents(1));
    settle();
    EXPECT_EQ(unreadOf("a"), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, QString("poll"));
}

TEST_F(ChatLiveTest, EventsApplyInTheOrderTheyArrived)
{
    // The message waits for the store; the read behind it must not overtake it.
    qm::chattest::finish(chat->store().putChannel(channel("a", 0, 5)));
    qm::chattest::finish(chat->store().setHoldsFrom("a", 0));
    chat->channels().set({channel("a", 0, 5)});
    goLive();
    streams->send("data: " + liveMessage(message("n", "a", 6)) +
                  "\n\ndata: {\"type\":\"read\",\"channelId\":\"a\"}\n\n");
    EXPECT_TRUE(waitForEvents(1));
    settle();
    EXPECT_EQ(unreadOf("a"), 0);
    EXPECT_TRUE(qm::chattest::finish(chat->store().message("n")));
}

TEST_F(ChatLiveTest, ReceiptsAndEditsReachTheStore)
{
    qm::chattest::finish(chat->store().putChannel(channel("a", 0, 5)));
    qm::chattest::finish(chat->store().setHoldsFrom("a", 0));
    qm::chattest::finish(chat->store().putMessages("a", {message("m", "a", 5)}));
    chat->channels().set({channel("a", 0, 5)});
    goLive();
    auto edited = message("m", "a", 5);
    edited.body = "edited";
    streams->send(
        "data: " + liveMessage(edited, "edited") +
        "\n\ndata: {\"type\":\"receipts\",\"receipts\":[{\"messageId\":\"m\",\"receipt\":\"READ\"}]}\n\n");
    EXPECT_TRUE(waitForEvents(2)); // both pass through the database first
    const auto stored = qm::chattest::finish(chat->store().message("m"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, QString("edited"));
    EXPECT_EQ(stored->receipt, QString("READ"));
    EXPECT_EQ(events.size(), 2u);
}

} // namespace
