// The chat engine's channel list: sync pages, the list fallback, the channel and unread rules,
// refresh throttling and sharing, and the message cache of a conversation.
#include "chat_test_support.h"

using namespace qm;
using namespace qm::chattest;
using qm::api::ChannelSummaryDto;
using qm::api::MessageDto;
using qm::api::SyncDto;

namespace {

SyncDto syncPage(std::vector<ChannelSummaryDto> channels, std::vector<MessageDto> messages,
                 std::optional<qint64> cursor, bool hasMore = false)
{
    SyncDto page;
    page.channels = std::move(channels);
    page.messages = std::move(messages);
    page.cursor = cursor;
    page.hasMore = hasMore;
    return page;
}

std::vector<MessageDto> run(const QString& channel, int from, int count)
{
    std::vector<MessageDto> out;
    for (int seq = from; seq < from + count; ++seq)
        out.push_back(message(QString("%1-%2").arg(channel).arg(seq), channel, seq));
    return out;
}

class ChatSyncTest : public ChatBench
{
protected:
    // Answers the sync pages in turn, recording the "after" of each request.
    void serveSync(std::vector<SyncDto> pages)
    {
        auto queue = std::make_shared<std::vector<SyncDto>>(std::move(pages));
        on("GET /api/v1/chat/sync", [this, queue](const qm::api::ApiRequest& r) {
            QString after;
            for (const auto& [k, v] : r.query)
                if (k == "after") after = v;
            afters.push_back(after);
            if (queue->empty()) return FakeSendAdapter::answer(200, json(syncPage({}, {}, std::nullopt)));
            SyncDto next = queue->front();
            queue->erase(queue->begin());
            return FakeSendAdapter::answer(200, json(next));
        });
    }
    std::vector<QString> afters;
};

TEST_F(ChatSyncTest, WithTheSwitchOffRefreshEmptiesTheListAndAsksNothing)
{
    chat->channels().set({channel("a", 3)});
    chat->unreadTotal.set(3);
    qm::chattest::finish(box->put(FeatureFlagService::storageKey, QJsonObject{{"chat", false}}));
    EXPECT_TRUE(qm::chattest::finish(chat->refresh()).empty());
    EXPECT_TRUE(chat->channels().peek().empty());
    EXPECT_EQ(chat->unreadTotal.peek(), 0);
    EXPECT_TRUE(adapter->requests().isEmpty());
}

TEST_F(ChatSyncTest, AFirstSyncHoldsWholeChannelsAndPartialRunsFromTheirLowestSeq)
{
    auto messages = run("few", 1, 29);
    for (auto& m : run("many", 11, 30))
        messages.push_back(m);
    messages.push_back(message("stray", "elsewhere", 1));
    serveSync({syncPage({channel("few", 2), channel("many", 5)}, messages, 40)});

    const auto list = qm::chattest::finish(chat->refresh());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(chat->unreadTotal.peek(), 7);
    EXPECT_EQ(qm::chattest::finish(chat->store().holdsFrom("few")), 0);
    EXPECT_EQ(qm::chattest::finish(chat->store().holdsFrom("many")), 11);
    EXPECT_EQ(qm::chattest::finish(chat->store().messages("few")).size(), 29u);
    EXPECT_FALSE(qm::chattest::finish(chat->store().message("stray")));
    EXPECT_EQ(qm::chattest::finish(chat->store().cursor()), 40);
    EXPECT_TRUE(events.empty()); // a first sync tells no one
}

TEST_F(ChatSyncTest, ALaterSyncStoresAndTellsOnlyWhatTheHeldRunCovers)
{
    qm::chattest::finish(chat->store().replaceChannels({channel("held"), channel("unheld")}));
    qm::chattest::finish(chat->store().setHoldsFrom("held", 10));
    qm::chattest::finish(chat->store().setCursor(5));
    auto gone = message("gone", "held", 12);
    gone.deleted = true;
    serveSync(
        {syncPage({channel("held"), channel("unheld")},
                  {message("old", "held", 9), message("new", "held", 11), gone, message("x", "unheld", 50)},
                  std::nullopt)});

    qm::chattest::finish(chat->refresh());
    EXPECT_EQ(afters, std::vector<QString>{"5"});
    EXPECT_FALSE(qm::chattest::finish(chat->store().message("old")));
    EXPECT_TRUE(qm::chattest::finish(chat->store().message("new")));
    EXPECT_FALSE(qm::chattest::finish(chat->store().message("x")));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, QString("message"));
    EXPECT_EQ(events[1].type, QString("removed"));
    EXPECT_EQ(qm::chattest::finish(chat->store().cursor()), 5); // a page without a cursor keeps the old one
}

TEST_F(ChatSyncTest, TwentyPagesEndARefreshAndTheNextGoesOnFromTheStoredCursor)
{
    std::vector<SyncDto> pages;
    for (int i = 1; i <= 21; ++i)
        pages.push_back(syncPage({channel("a")}, {}, i, true));
    serveSync(pages);
    qm::chattest::finish(chat->refresh());
    EXPECT_EQ(afters.size(), 20u);
    EXPECT_EQ(afters.front(), "");
    EXPECT_EQ(qm::chattest::finish(chat->store().cursor()), 20);
    afters.clear();
    qm::chattest::finish(chat->refresh());
    ASSERT_GE(afters.size(), 1u);
    EXPECT_EQ(afters.front(), "20");
}

TEST_F(ChatSyncTest, WithoutASyncEndpointTheListIsFetchedForTheRestOfTheProcess)
{
    onJson("GET /api/v1/chat/channels",
           json(std::vector<ChannelSummaryDto>{channel("a", 1), channel("b", 2)}));
    qm::chattest::finish(chat->enqueue("a", "waiting")); // a flush would send this
    EXPECT_EQ(qm::chattest::finish(chat->refresh()).size(), 2u);
    EXPECT_EQ(qm::chattest::finish(chat->refresh()).size(), 2u);
    settle();
    EXPECT_EQ(sent("/api/v1/chat/sync"), 1);
    EXPECT_EQ(sent("/api/v1/chat/channels"), 2);
    EXPECT_EQ(sent("/api/v1/chat/channels/a/messages"), 0);
    EXPECT_EQ(chat->unreadTotal.peek(), 3);
    EXPECT_EQ(qm::chattest::finish(chat->store().channels()).size(), 2u);
}

TEST_F(ChatSyncTest, RefreshesAtTheSameTimeShareOneSync)
{
    serveSync({syncPage({channel("a")}, {}, 1)});
    adapter->holdWhen([](const qm::api::ApiRequest& r) { return r.path == "/api/v1/chat/sync"; });
    auto one = qm::testing::watch(chat->refresh());
    auto two = qm::testing::watch(chat->refresh());
    settle();
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return one->done && two->done; }));
    EXPECT_TRUE(one->succeeded() && two->succeeded());
    EXPECT_EQ(sent("/api/v1/chat/sync"), 1);
}

TEST_F(ChatSyncTest, RefreshSoonThrottlesAndTheHoldStopsIt)
{
    serveSync({});
    qm::chattest::finish(chat->refreshSoon());
    qm::chattest::finish(chat->refreshSoon());
    EXPECT_EQ(sent("/api/v1/chat/sync"), 1);
    clock.advance(4999ms);
    qm::chattest::finish(chat->refreshSoon());
    EXPECT_EQ(sent("/api/v1/chat/sync"), 1);
    clock.advance(1ms);
    qm::chattest::finish(chat->refreshSoon());
    EXPECT_EQ(sent("/api/v1/chat/sync"), 2);
    qm::chattest::finish(chat->refreshSoon(true));
    EXPECT_EQ(sent("/api/v1/chat/sync"), 3);
    chat->holdForPolicy();
    qm::chattest::finish(chat->refreshSoon(true));
    EXPECT_EQ(sent("/api/v1/chat/sync"), 3);
}

TEST_F(ChatSyncTest, RestoreShowsTheSavedListAndMarkReadClearsAtOnce)
{
    qm::chattest::finish(chat->store().replaceChannels({channel("a", 4), channel("b", 1)}));
    qm::chattest::finish(chat->restore());
    EXPECT_EQ(chat->unreadTotal.peek(), 5);
    EXPECT_TRUE(chat->hasChatForSpace("space-a"));
    EXPECT_EQ(chat->unreadForSpace(QString("space-a")), 4);
    EXPECT_EQ(chat->unreadForSpace(std::nullopt), 0);

    on("POST /api/v1/chat/channels/a/read",
       [](const qm::api::ApiRequest&) { return FakeSendAdapter::answer(500); });
    EXPECT_ANY_THROW(qm::chattest::finish(chat->markRead("a", "m9")));
    EXPECT_EQ(chat->unreadTotal.peek(), 1); // stays cleared although the server failed
}

TEST(ChatExcerptTest, ExcerptsAreTrimmedAndCut)
{
    EXPECT_EQ(ChatEngine::excerpt(std::nullopt), std::nullopt);
    EXPECT_EQ(ChatEngine::excerpt(QString("  a \n\t b  ")), QString("a b"));
    const QString exact(160, 'x');
    EXPECT_EQ(ChatEngine::excerpt(exact), exact);
    const QString longer = QString(158, 'x') + "   yy";
    EXPECT_EQ(ChatEngine::excerpt(longer), QString(158, 'x') + QChar(0x2026));
    EXPECT_EQ(ChatEngine::excerpt(QString(161, 'z'))->size(), 160);
}

// ---- the message cache of a conversation

class ChatCacheTest : public ChatBench
{
protected:
    void SetUp() override
    {
        ChatBench::SetUp();
        qm::chattest::finish(chat->store().putChannel(channel("c")));
    }
    std::optional<qint64> holds() { return qm::chattest::finish(chat->store().holdsFrom("c")); }
    std::size_t held() { return qm::chattest::finish(chat->store().messages("c")).size(); }
};

TEST_F(ChatCacheTest, SavingTheNewestPage)
{
    qm::chattest::finish(chat->saveNewest("c", {}));
    EXPECT_EQ(holds(), 0);

    qm::chattest::finish(chat->saveNewest("c", run("c", 1, 10)));
    EXPECT_EQ(holds(), 0); // a short page reaches the first message

    // A full page beyond what is held replaces it.
    qm::chattest::finish(chat->saveNewest("c", run("c", 100, 50)));
    EXPECT_EQ(held(), 50u);
    EXPECT_EQ(holds(), 100);

    // An overlapping full page joins the run.
    qm::chattest::finish(chat->saveNewest("c", run("c", 120, 50)));
    EXPECT_EQ(held(), 70u);
    EXPECT_EQ(holds(), 100);
}

TEST_F(ChatCacheTest, SavingOlderPagesAndReadingSaved)
{
    qm::chattest::finish(chat->saveOlder("c", run("c", 51, 50)));
    EXPECT_EQ(holds(), 51);
    qm::chattest::finish(chat->saveOlder("c", run("c", 2, 49)));
    EXPECT_EQ(holds(), 0);
    const auto saved = qm::chattest::finish(chat->saved("c"));
    ASSERT_EQ(saved.size(), 99u);
    EXPECT_EQ(saved.front().seq, 2);
    settle();
    EXPECT_TRUE(qm::chattest::finish(chat->store().usage())[0].lastOpenedAt.has_value());
}

} // namespace
