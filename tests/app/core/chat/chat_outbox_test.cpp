// The outbox: the states a refusal leaves, the retry timings, what a send carries, the server's
// echo, returned messages, one flush per channel at a time and the account check.
#include "chat_test_support.h"

#include "app/core/common/identifiers.h"

#include <QJsonArray>

using namespace qm;
using namespace qm::chattest;

namespace {

const QString kPost = QStringLiteral("POST /api/v1/chat/channels/c/messages");
const QString kPath = QStringLiteral("/api/v1/chat/channels/c/messages");

class ChatOutboxTest : public ChatBench
{
protected:
    void SetUp() override
    {
        ChatBench::SetUp();
        // The server: refuses a body naming a code, fails without an answer while `down` (and
        // for the next `downFor` sends), and otherwise echoes the message with the client
        // message id it was given.
        on(kPost, [this](const qm::api::ApiRequest& r) {
            const QJsonObject body = QJsonDocument::fromJson(*r.body).object();
            bodies.push_back(body);
            const bool offline = down || downFor > 0;
            if (downFor > 0) --downFor;
            if (offline)
                throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, r,
                                            QStringLiteral("offline"));
            const QString text = body.value("body").toString();
            if (text.startsWith("refuse:")) {
                const QString code = text.mid(7);
                return FakeSendAdapter::answer(code == "RATE" ? 429 : 409,
                                               errorBody(code, "Refused: " + code));
            }
            qm::api::MessageDto echo =
                message("srv-" + QString::number(bodies.size()), "c", qint64(bodies.size()));
            echo.body = text;
            if (body.contains("clientMessageId"))
                echo.clientMessageId = body.value("clientMessageId").toString();
            return FakeSendAdapter::answer(200, json(echo));
        });
    }

    std::vector<OutboxMessage> rows()
    {
        return qm::chattest::finish(temp.db->run<std::vector<OutboxMessage>>([](SqlConnection& c) {
            std::vector<OutboxMessage> out;
            for (const auto& row : c.query("SELECT * FROM outbox_messages ORDER BY created_at, rowid"))
                out.push_back(OutboxMessage::read(row));
            return out;
        }));
    }

    std::vector<QJsonObject> bodies;
    bool down = false;
    int downFor = 0;
};

TEST_F(ChatOutboxTest, ARefusalLeavesTheRowInTheStateItsKindCallsFor)
{
    struct Case
    {
        const char* first;
        int posts; // requests the flush makes
        int rowsLeft;
        const char* lastError; // the text, or its beginning where the client words the reason
        bool retryArmed;
    };
    const Case cases[] = {
        {"refuse:ADMIN_ALERT_LIMIT", 3, 1, "returned: ", false},
        {"refuse:CHAT_SLOW_MODE", 1, 3, "held: ", false},
        {"refuse:OTHER", 1, 3, "Refused: OTHER", false},
        {"refuse:RATE", 1, 3, "Refused: RATE", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        qm::chattest::finish(temp.db->wipeUserData());
        bodies.clear();
        qm::chattest::finish(chat->enqueue("c", c.first));
        qm::chattest::finish(chat->enqueue("c", "second"));
        qm::chattest::finish(chat->enqueue("c", "third"));
        qm::chattest::finish(chat->flushAll());
        EXPECT_EQ(int(bodies.size()), c.posts);
        const auto left = rows();
        ASSERT_EQ(int(left.size()), c.rowsLeft);
        ASSERT_TRUE(left[0].lastError);
        EXPECT_TRUE(left[0].lastError->startsWith(c.lastError)) << left[0].lastError->toStdString();
        EXPECT_EQ(left[0].attempts, 1);
        EXPECT_EQ(chat->retryPending(), c.retryArmed);
        EXPECT_TRUE(chat->takeRefusal(left[0].localId).has_value());
        const auto queued = qm::chattest::finish(chat->queued("c"));
        EXPECT_EQ(queued.size(), std::size_t(c.rowsLeft - (ChatEngine::isReturned(left[0]) ? 1 : 0)));
        chat->endSession();
    }
}

TEST_F(ChatOutboxTest, HeldReasonsAndReturnedRowsReadFromTheLastError)
{
    OutboxMessage row;
    row.lastError = QString("held: Slow down");
    EXPECT_EQ(ChatEngine::heldReason(row), QString("Slow down"));
    EXPECT_FALSE(ChatEngine::isReturned(row));
    row.lastError = QString("returned: No");
    EXPECT_EQ(ChatEngine::heldReason(row), std::nullopt);
    EXPECT_TRUE(ChatEngine::isReturned(row));
    ApiError error;
    error.message = "Quiet";
    error.code = QString("CHAT_QUIET_HOURS");
    EXPECT_EQ(ChatEngine::outboxReason(error), "held: Quiet");
    error.code = QString("SOMETHING");
    EXPECT_EQ(ChatEngine::outboxReason(error), "Quiet");
}

TEST_F(ChatOutboxTest, NetworkFailuresRetryAfterFiveTenTwentyFortyThenSixtySeconds)
{
    down = true;
    qm::chattest::finish(chat->enqueue("c", "hello"));
    qm::chattest::finish(chat->flushAll());
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(rows()[0].lastError, QString(ApiError::networkMessage));
    int expected = 1;
    // The next retry is set once the failed send is written back: the clock moves after that.
    const auto retrySet = [&] {
        return qm::testing::spinUntil([&] { return chat->retryCount() == expected && chat->retryPending(); },
                                      2000);
    };
    for (int wait : {5, 10, 20, 40, 60, 60}) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(retrySet()) << chat->retryCount();
        advance(std::chrono::seconds(wait) - 1ms);
        EXPECT_EQ(int(bodies.size()), expected);
        advance(1ms);
        ++expected; // the retry's send goes through the database thread first: wait for it
        EXPECT_TRUE(qm::testing::spinUntil([&] { return int(bodies.size()) == expected; }, 2000))
            << bodies.size();
    }
    ASSERT_TRUE(retrySet()) << chat->retryCount();
    down = false;
    advance(60s);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return rows().empty(); }, 2000)) << bodies.size();
    EXPECT_EQ(chat->retryCount(), 0);
    EXPECT_FALSE(chat->retryPending());
}

TEST_F(ChatOutboxTest, WhatASendCarries)
{
    qm::chattest::finish(chat->enqueue("c", "plain"));
    qm::chattest::finish(temp.db->run<void>([](SqlConnection& c) {
        c.execute("INSERT INTO outbox_messages (local_id, channel_id, body, mentions, created_at) VALUES "
                  "('legacy-7', 'c', 'old form', 'u1,u2', 2000000000)");
    }));
    // The count is of the forwarded row only; the older rows the same flush sent are not counted.
    EXPECT_EQ(qm::chattest::finish(chat->forward("fwd", {"c"})), 1);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_TRUE(isUuid(bodies[0].value("clientMessageId").toString()));
    EXPECT_FALSE(bodies[0].contains("forwarded"));
    EXPECT_EQ(bodies[0].value("mentions").toArray().size(), 0);
    EXPECT_EQ(bodies[1].value("body").toString(), "fwd");
    EXPECT_EQ(bodies[1].value("forwarded").toBool(), true);
    EXPECT_FALSE(bodies[2].contains("clientMessageId")); // not a UUID
    EXPECT_EQ(bodies[2].value("mentions").toArray(), (QJsonArray{"u1", "u2"}));
    EXPECT_TRUE(rows().empty());
}

TEST_F(ChatOutboxTest, TheServersEchoSettlesARowThatNeverHeardBack)
{
    const auto first = qm::chattest::finish(chat->enqueue("c", "one"));
    const auto second = qm::chattest::finish(chat->enqueue("c", "two"));
    qm::chattest::finish(chat->store().putChannel(channel("c")));
    qm::chattest::finish(chat->store().setHoldsFrom("c", 0));
    qm::chattest::finish(chat->store().setCursor(1));
    qm::api::SyncDto page;
    page.channels = std::vector<qm::api::ChannelSummaryDto>{channel("c")};
    auto echo = message("s1", "c", 3);
    echo.clientMessageId = first.localId;
    page.messages = std::vector<qm::api::MessageDto>{echo};
    onJson("GET /api/v1/chat/sync", json(page));
    down = true; // the flush after the sync cannot send the other
    qm::chattest::finish(chat->refresh());
    settle();
    auto left = rows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].localId, second.localId);

    chat->channels().set({channel("c")});
    chat->keepBadgeFresh();
    settle();
    auto live = message("s2", "c", 4);
    live.clientMessageId = second.localId;
    qm::api::ChatStreamEvent event;
    event.type = QString("message");
    event.message = live;
    streams->sendEvent(json(event));
    settle();
    EXPECT_TRUE(rows().empty());
}

TEST_F(ChatOutboxTest, ReturnedMessagesComeBackWithTheirWordsOnce)
{
    EXPECT_FALSE(qm::chattest::finish(chat->takeReturned("c")));
    qm::chattest::finish(chat->enqueue("c", "refuse:ADMIN_ALERT_LIMIT"));
    clock.advance(2s);
    qm::chattest::finish(chat->enqueue("c", "fine"));
    qm::chattest::finish(chat->flush("c"));
    auto returned = qm::chattest::finish(temp.db->run<int>(
        [](SqlConnection& c) { return c.execute("UPDATE outbox_messages SET body = 'first words'"); }));
    ASSERT_EQ(returned, 1);
    qm::chattest::finish(temp.db->run<void>([](SqlConnection& c) {
        c.execute("INSERT INTO outbox_messages (local_id, channel_id, body, created_at, last_error) VALUES "
                  "('late', 'c', 'second words', 4000000000, 'returned: The newest reason')");
    }));
    auto one = qm::testing::watch(chat->takeReturned("c"));
    auto two = qm::testing::watch(chat->takeReturned("c"));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return one->done && two->done; }));
    ASSERT_TRUE(one->succeeded() && one->value->has_value());
    const auto& taken = **one->value;
    EXPECT_EQ(taken.words, "first words\n\nsecond words");
    EXPECT_EQ(taken.reason, "The newest reason");
    EXPECT_EQ(taken.ids.size(), 2u);
    EXPECT_FALSE(two->value->has_value()); // the second caller waited and found nothing left
    EXPECT_TRUE(rows().empty());
}

TEST_F(ChatOutboxTest, FlushesOfOneChannelNeverSendARowTwice)
{
    for (int i = 0; i < 5; ++i)
        qm::chattest::finish(chat->enqueue("c", QString("m%1").arg(i)));
    adapter->holdWhen([](const qm::api::ApiRequest& r) { return r.path == kPath; });
    auto a = qm::testing::watch(chat->flush("c"));
    auto b = qm::testing::watch(chat->flush("c"));
    auto all = qm::testing::watch(chat->flushAll());
    settle();
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return a->done && b->done && all->done; }));
    EXPECT_EQ(bodies.size(), 5u);
    QSet<QString> ids;
    for (const auto& body : bodies)
        ids.insert(body.value("clientMessageId").toString());
    EXPECT_EQ(ids.size(), 5);
    EXPECT_EQ((*a->value).size() + (*b->value).size(), 5u);
}

TEST_F(ChatOutboxTest, AFlushAskedForWhileOneRunsGoesOnceMoreWhenItEnds)
{
    // A message queued while the whole outbox is being sent asks for a flush; it goes when the
    // running one ends, not when the retry timer fires, whether the running one sent or failed.
    struct Case
    {
        const char* name;
        int failFirst; // sends of the running flush that fail without an answer
        std::vector<const char*> posted;
    };
    const Case cases[] = {
        {"the running flush sends", 0, {"one", "two"}},
        {"the running flush fails", 1, {"one", "one", "two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qm::chattest::finish(temp.db->wipeUserData());
        bodies.clear();
        downFor = c.failFirst;
        const auto one = qm::chattest::finish(chat->enqueue("c", "one"));
        adapter->holdWhen([](const qm::api::ApiRequest& r) { return r.path == kPath; });
        const int before = sent(kPath);
        auto running = qm::testing::watch(chat->flushAll());
        ASSERT_TRUE(qm::testing::spinUntil([&] { return sent(kPath) == before + 1; }));
        // The running flush has read its rows and holds its send: a second message and its
        // flush come now.
        const auto two = qm::chattest::finish(chat->enqueue("c", "two"));
        auto asked = qm::testing::watch(chat->flushAll());
        ASSERT_TRUE(qm::testing::spinUntil([&] { return asked->done; }));
        adapter->release();
        ASSERT_TRUE(qm::testing::spinUntil([&] { return running->done; }));
        EXPECT_TRUE(running->succeeded());
        settle();
        std::vector<std::string> posted;
        for (const auto& body : bodies)
            posted.push_back(body.value("body").toString().toStdString());
        EXPECT_EQ(posted, std::vector<std::string>(c.posted.begin(), c.posted.end()));
        EXPECT_EQ(bodies.back().value("clientMessageId").toString(), two.localId);
        EXPECT_EQ(bodies.front().value("clientMessageId").toString(), one.localId);
        EXPECT_TRUE(rows().empty());
        EXPECT_FALSE(chat->retryPending());
        EXPECT_EQ(chat->retryCount(), 0);
        chat->endSession();
    }
}

TEST_F(ChatOutboxTest, AnotherAccountsRowsStayUntilTheirOwnerIsBack)
{
    auto cache = registry.put(std::make_shared<CacheService>(std::make_shared<MemoryCacheStore>(), *box));
    qm::chattest::finish(box->put(CacheService::userScopeKey, QString("owner")));
    qm::chattest::finish(chat->enqueue("c", "private"));
    signIn("someone-else");
    qm::chattest::finish(chat->flushAll());
    qm::chattest::finish(chat->flush("c"));
    EXPECT_TRUE(bodies.empty());
    signIn("owner");
    qm::chattest::finish(chat->flushAll());
    EXPECT_EQ(bodies.size(), 1u);
    (void)cache;
}

TEST_F(ChatOutboxTest, SignOutCancelsTheRetryTimer)
{
    down = true;
    qm::chattest::finish(chat->enqueue("c", "hello"));
    qm::chattest::finish(chat->flushAll());
    EXPECT_TRUE(chat->retryPending());
    chat->endSession();
    EXPECT_FALSE(chat->retryPending());
    advance(120s);
    EXPECT_EQ(bodies.size(), 1u);
}

} // namespace
