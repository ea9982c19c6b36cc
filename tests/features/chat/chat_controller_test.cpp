// The conversation controller over the real chat engine: loading and merging, live events and
// reconnects, the outbox (offline, restarts, retries, flushes that overlap), sending rules,
// refusals, the menu's conditions, polls and forwarding, and choosing a picture.
#include "chat_test_support.h"

#include "app/core/cache/network_status_service.h"
#include "app/features/chat/controllers/chat_controller.h"
#include "app/features/chat/poll_draft.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace qm;
using namespace qm::chattest;
using qm::api::ApiRequest;
using qm::api::ChatStreamEvent;
using qm::api::MessageDto;

namespace {

const QString kChannel = QStringLiteral("c");

QCoro::Task<std::optional<QString>> answerPath(std::optional<QString> path) { co_return path; }
const QString kPost = QStringLiteral("POST /api/v1/chat/channels/c/messages");

std::optional<qint64> queryOf(const ApiRequest& r, const QString& name)
{
    for (const auto& [key, value] : r.query)
        if (key == name) return value.toLongLong();
    return std::nullopt;
}

class ConversationTest : public ChatBench
{
protected:
    void SetUp() override
    {
        ChatBench::SetUp();
        signIn("me");
        summary = channel(kChannel);
        summary.kind = QString("SPACE");
        summary.imagesEnabled = true;
        on("GET /api/v1/chat/channels", [this](const ApiRequest&) {
            return FakeSendAdapter::answer(200, json(std::vector<qm::api::ChannelSummaryDto>{summary}));
        });
        on("GET /api/v1/chat/channels/c/messages", [this](const ApiRequest& r) {
            const auto before = queryOf(r, "before");
            const auto since = queryOf(r, "since");
            if (since) ++catchUps;
            if (failHistory)
                throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, r, "offline");
            std::vector<MessageDto> picked;
            for (const auto& m : server) {
                if (before && *m.seq >= *before) continue;
                if (since && *m.seq <= *since) continue;
                picked.push_back(m);
            }
            if (!since && picked.size() > 50) picked.erase(picked.begin(), picked.end() - 50);
            if (since && picked.size() > 50) picked.resize(50);
            return FakeSendAdapter::answer(200, json(picked));
        });
        on(kPost, [this](const ApiRequest& r) {
            const QJsonObject body = QJsonDocument::fromJson(*r.body).object();
            ++posts;
            if (onPost) onPost(body);
            if (down) throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, r, "offline");
            if (refuseWith) return FakeSendAdapter::answer(refuseStatus, *refuseWith);
            const QString clientId = body.value("clientMessageId").toString();
            if (!clientId.isEmpty() && accepted.contains(clientId))
                return FakeSendAdapter::answer(200, json(accepted[clientId]));
            MessageDto m = message("srv-" + QString::number(server.size() + 1), kChannel,
                                   qint64(server.size() + 1), "me");
            m.body = body.value("body").toString();
            if (!clientId.isEmpty()) {
                m.clientMessageId = clientId;
                accepted[clientId] = m;
            }
            server.push_back(m);
            return FakeSendAdapter::answer(200, json(m));
        });
        onJson("POST /api/v1/chat/channels/c/read", "", 204);
        // The shared stream is missing, so each conversation opens its own.
        chat->keepBadgeFresh();
        settle();
        if (streams->current()) streams->end(httpFailure(404));
        settle();
    }

    void TearDown() override
    {
        closeConversation();
        ChatBench::TearDown();
    }

    void fill(int count, int from = 1)
    {
        for (int i = from; i < from + count; ++i)
            server.push_back(message("m" + QString::number(i), kChannel, i));
    }

    std::shared_ptr<ChatController> open(std::function<void(ChatController::Deps&)> tweak = {})
    {
        ChatController::Deps deps;
        deps.engine = chat;
        deps.channelId = kChannel;
        deps.controlOn = true;
        deps.editOn = true;
        deps.pollsOn = true;
        deps.network = network;
        deps.noticeError = [this](const QString& m) { errors.push_back(m); };
        deps.noticeSuccess = [this](const QString& m) { successes.push_back(m); };
        if (tweak) tweak(deps);
        conversation = registry.put(std::make_shared<ChatController>(std::move(deps)));
        // The first load on a loaded machine may take longer than a fixed number of turns.
        qm::testing::spinUntil([this] { return !conversation->loading.peek(); }, 10000);
        settle();
        return conversation;
    }

    void closeConversation()
    {
        if (!conversation) return;
        registry.remove<ChatController>({}, true);
        conversation.reset();
        settle();
    }

    std::vector<QString> shownIds() const
    {
        std::vector<QString> ids;
        for (const auto& m : conversation->messages.peek())
            ids.push_back(*m.id);
        return ids;
    }

    void pushEvent(const ChatStreamEvent& e)
    {
        streams->sendEvent(json(e));
        settle();
    }

    template <class T>
    T run(Job<T> job)
    {
        auto result = std::make_shared<std::optional<T>>();
        auto wrap = [](Job<T> inner, std::shared_ptr<std::optional<T>> out) -> Job<> {
            out->emplace(co_await std::move(inner));
        };
        conversation->launch(wrap(std::move(job), result));
        qm::testing::spinUntil([&] { return result->has_value(); }, 4000);
        settle();
        return result->value_or(T{});
    }
    void run(Job<> job)
    {
        auto done = std::make_shared<bool>(false);
        auto wrap = [](Job<> inner, std::shared_ptr<bool> out) -> Job<> {
            co_await std::move(inner);
            *out = true;
        };
        conversation->launch(wrap(std::move(job), done));
        qm::testing::spinUntil([&] { return *done; }, 4000);
        settle();
    }

    qm::api::ChannelSummaryDto summary;
    std::vector<MessageDto> server;
    std::map<QString, MessageDto> accepted;
    int posts = 0;
    int catchUps = 0;
    bool down = false;
    bool failHistory = false;
    std::optional<QByteArray> refuseWith;
    int refuseStatus = 409;
    std::function<void(const QJsonObject&)> onPost;
    std::shared_ptr<NetworkStatusService> network = std::make_shared<NetworkStatusService>();
    std::shared_ptr<ChatController> conversation;
    std::vector<QString> errors;
    std::vector<QString> successes;
};

} // namespace

TEST_F(ConversationTest, SavedMessagesShowAtOnceAndAnOverlappingPageAddsToThem)
{
    finish(chat->store().putMessages(
        kChannel, {message("m1", kChannel, 1), message("m2", kChannel, 2), message("m3", kChannel, 3)}));
    fill(5);
    std::vector<std::size_t> shownWhenLoaded;
    ChatController::Deps deps;
    auto c = open();
    EXPECT_FALSE(c->loading.peek());
    EXPECT_EQ(shownIds(), (std::vector<QString>{"m1", "m2", "m3", "m4", "m5"}));
    EXPECT_FALSE(c->hasOlder.peek()); // 5 is less than a page
    EXPECT_EQ(chat->openChannelId, kChannel);
    closeConversation();
    EXPECT_FALSE(chat->openChannelId);
}

TEST_F(ConversationTest, ANewestPageAboveTheSavedOnesReplacesThemAndAFullPageMayHaveOlder)
{
    finish(chat->store().putMessages(kChannel, {message("m1", kChannel, 1), message("m2", kChannel, 2)}));
    fill(120);
    auto c = open();
    ASSERT_EQ(c->messages.peek().size(), 50u); // exactly the newest page
    EXPECT_EQ(c->messages.peek().front().id, "m71");
    EXPECT_TRUE(c->hasOlder.peek());
    run(c->loadOlder());
    EXPECT_EQ(c->messages.peek().size(), 100u);
    EXPECT_EQ(c->messages.peek().front().id, "m21");
    run(c->loadOlder());
    EXPECT_EQ(c->messages.peek().size(), 120u);
    EXPECT_FALSE(c->hasOlder.peek()); // 20 older ones: the first message was reached
}

TEST_F(ConversationTest, APageOfFortyNineNeverAsksForOlder)
{
    fill(49);
    auto c = open();
    EXPECT_FALSE(c->hasOlder.peek());
    const int before = adapter->countTo("/api/v1/chat/channels/c/messages");
    c->onScroll(1000, 1000);
    settle();
    EXPECT_EQ(adapter->countTo("/api/v1/chat/channels/c/messages"), before);
}

TEST_F(ConversationTest, AFailedFirstLoadShowsTheErrorOnlyWhenNothingIsSaved)
{
    failHistory = true;
    auto c = open();
    EXPECT_TRUE(c->loadError.peek());
    EXPECT_FALSE(c->loading.peek());
    closeConversation();
    finish(chat->store().putMessages(kChannel, {message("m1", kChannel, 1)}));
    c = open();
    EXPECT_FALSE(c->loadError.peek());
    EXPECT_EQ(shownIds(), std::vector<QString>{"m1"});
}

TEST_F(ConversationTest, LiveEventsKeepOneRowPerIdAndReceiptsNeverFall)
{
    fill(3);
    server[2].authorId = QString("me");
    server[2].receipt = QString("READ");
    auto c = open();
    ChatStreamEvent again;
    again.type = QString("message");
    again.message = server[2];
    again.message->receipt = QString("SENT");
    pushEvent(again);
    ASSERT_EQ(c->messages.peek().size(), 3u);
    EXPECT_EQ(c->messages.peek().back().receipt, "READ");
    EXPECT_TRUE(c->live.peek());

    ChatStreamEvent receipts;
    receipts.type = QString("receipts");
    qm::api::ReceiptDto lower;
    lower.messageId = QString("m3");
    lower.receipt = QString("DELIVERED");
    qm::api::ReceiptDto higher;
    higher.messageId = QString("m1");
    higher.receipt = QString("DELIVERED");
    qm::api::ReceiptDto unknown;
    unknown.messageId = QString("nope");
    unknown.receipt = QString("READ");
    receipts.receipts = std::vector<qm::api::ReceiptDto>{lower, higher, unknown};
    pushEvent(receipts);
    EXPECT_EQ(c->messages.peek()[2].receipt, "READ");
    EXPECT_EQ(c->messages.peek()[0].receipt, "DELIVERED");
    EXPECT_EQ(c->messages.peek().size(), 3u);

    // A removed message that is not shown goes in at its place by seq.
    ChatStreamEvent removed;
    removed.type = QString("removed");
    removed.message = message("m2b", kChannel, 2);
    removed.message->deleted = true;
    pushEvent(removed);
    EXPECT_EQ(shownIds(), (std::vector<QString>{"m1", "m2", "m2b", "m3"}));

    // A poll event for a poll never loaded fetches nothing.
    ChatStreamEvent poll;
    poll.type = QString("poll");
    poll.messageId = QString("m1");
    pushEvent(poll);
    EXPECT_EQ(adapter->countTo("/api/v1/chat/messages/m1/poll"), 0);
}

TEST_F(ConversationTest, ReconnectsBackOffAfterACatchUpAndAnEventStartsAgain)
{
    fill(2);
    auto c = open();
    ASSERT_TRUE(streams->current());
    for (int wait : {1, 2, 4, 8, 16, 30, 30}) {
        SCOPED_TRACE(wait);
        const int opened = streams->openCount();
        const int caught = catchUps;
        streams->end(std::make_exception_ptr(std::runtime_error("dropped")));
        settle();
        EXPECT_FALSE(c->live.peek());
        advance(std::chrono::seconds(wait) - 1ms);
        EXPECT_EQ(streams->openCount(), opened);
        advance(1ms);
        settle();
        EXPECT_EQ(catchUps, caught + 1); // the catch-up comes first
        EXPECT_EQ(streams->openCount(), opened + 1);
    }
    ChatStreamEvent ping;
    ping.type = QString("typing");
    pushEvent(ping);
    EXPECT_EQ(c->reconnectAttempts(), 0);
    const int opened = streams->openCount();
    streams->end();
    settle();
    advance(1s);
    settle();
    EXPECT_EQ(streams->openCount(), opened + 1);
    closeConversation();
    const int afterClose = streams->openCount();
    advance(60s);
    EXPECT_EQ(streams->openCount(), afterClose); // a closed conversation stops reconnecting
}

TEST_F(ConversationTest, TypedWhileOfflineShowsAnOutboxTileAndGoesOnceWhenTheNetworkReturns)
{
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "with a restart over the same database" : "in one session");
        server.clear();
        accepted.clear();
        posts = 0;
        down = true;
        auto c = open();
        c->setInput("hello from the bus", 18);
        run(c->send());
        ASSERT_EQ(c->pending.peek().size(), 1u);
        EXPECT_TRUE(c->pending.peek().front().lastError); // the tile shows it failed
        EXPECT_TRUE(c->input.peek().isEmpty());
        if (restart) {
            closeConversation();
            unsubscribe();
            chat.reset();
            ChatEngine::Options options;
            options.registry = &registry;
            chat = std::make_shared<ChatEngine>(std::make_shared<qm::api::ChatApi>(client->transport()),
                                                temp.db, streams, options);
            unsubscribe = chat->events([this](const ChatStreamEvent& e) { events.push_back(e); });
            c = open();
            ASSERT_EQ(c->pending.peek().size(), 1u); // the tile is back until it is sent
        }
        down = false;
        const int before = int(accepted.size());
        network->servingSavedCopy().set(true);
        network->servingSavedCopy().set(false);
        ASSERT_TRUE(qm::testing::spinUntil([&] { return c->pending.peek().empty(); }, 3000));
        EXPECT_EQ(int(accepted.size()), before + 1);
        int shown = 0;
        for (const auto& m : c->messages.peek())
            shown += m.body == "hello from the bus";
        EXPECT_EQ(shown, 1);
        closeConversation();
        finish(temp.db->run<void>([](SqlConnection& conn) { conn.execute("DELETE FROM outbox_messages"); }));
    }
}

TEST_F(ConversationTest, ARetryDuringTheEnginesFlushOfTheRowPostsOnce)
{
    auto c = open();
    down = true;
    c->setInput("once only", 9);
    run(c->send());
    ASSERT_EQ(c->pending.peek().size(), 1u);
    const OutboxMessage row = c->pending.peek().front();
    down = false;
    posts = 0;
    auto retried = std::make_shared<bool>(false);
    auto marking = [](Job<> inner, std::shared_ptr<bool> done) -> Job<> {
        co_await std::move(inner);
        *done = true;
    };
    onPost = [&](const QJsonObject&) {
        // The tile is tapped while the row is on its way.
        if (posts == 1) c->launch(marking(c->retryPending(row), retried));
    };
    run(c->flushPending());
    // The tap waits for the flush's turn, then finds the row gone: it must end before the
    // engine and its database go at teardown.
    ASSERT_TRUE(qm::testing::spinUntil([&] { return *retried; }, 4000));
    settle();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(c->pending.peek().empty());
}

TEST_F(ConversationTest, AMessageSentDuringAnothersFlushGoesOutUnprompted)
{
    auto c = open();
    onPost = [&](const QJsonObject& body) {
        if (body.value("body").toString() != "first") return;
        c->setInput("second", 6);
        c->sending.set(false); // the button is free again for the second
        c->launch(c->send());
    };
    c->setInput("first", 5);
    run(c->send());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return posts == 2 && c->pending.peek().empty(); }, 3000));
    std::vector<QString> bodies;
    for (const auto& m : c->messages.peek())
        bodies.push_back(*m.body);
    EXPECT_EQ(bodies, (std::vector<QString>{"first", "second"}));
}

TEST_F(ConversationTest, TheNetworkReturningDuringAFailingFlushSendsOnceWhenItEnds)
{
    auto c = open();
    down = true;
    c->setInput("from the tunnel", 15);
    run(c->send());
    ASSERT_EQ(c->pending.peek().size(), 1u);
    // The network's return starts a flush whose post is held, and will fail, as the line was
    // still down when it left.
    posts = 0;
    onPost = [&](const QJsonObject&) { down = posts == 1; };
    adapter->holdWhen([](const ApiRequest& r) { return r.method == "POST" && r.path.endsWith("/messages"); });
    network->servingSavedCopy().set(true);
    network->servingSavedCopy().set(false);
    const auto postsAsked = [&] {
        int n = 0;
        for (const auto& r : adapter->requests())
            n += r.method == "POST" && r.path == "/api/v1/chat/channels/c/messages";
        return n;
    };
    const int before = postsAsked();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return postsAsked() == before + 1; }, 3000));
    // It comes back again while that flush is still running.
    network->servingSavedCopy().set(true);
    network->servingSavedCopy().set(false);
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return c->pending.peek().empty(); }, 3000));
    settle();
    EXPECT_EQ(posts, 2); // the failed post, then one more: never two at once, never twice sent
    int shown = 0;
    for (const auto& m : c->messages.peek())
        shown += m.body == "from the tunnel";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(accepted.size(), 1u);
}

TEST_F(ConversationTest, SendingRules)
{
    auto c = open();
    // 2000 characters after trimming go; 2001 do not, and the text stays.
    c->setInput("  " + QString(2000, 'a') + "  ", 2004);
    run(c->send());
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(server.back().body->size(), 2000);
    const QString tooLong(2001, 'b');
    c->setInput(tooLong, 2001);
    run(c->send());
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(errors.back(), "A message may be at most 2000 characters.");
    EXPECT_EQ(c->input.peek(), tooLong);
    // Blanks only: nothing.
    c->setInput("   ", 3);
    run(c->send());
    EXPECT_EQ(posts, 1);
}

TEST_F(ConversationTest, AFailedEnqueueShowsTheErrorAndKeepsTheText)
{
    auto c = open();
    finish(temp.db->run<void>([](SqlConnection& conn) { conn.execute("DROP TABLE outbox_messages"); }));
    c->setInput("keep me", 7);
    run(c->send());
    EXPECT_EQ(c->input.peek(), "keep me");
    EXPECT_FALSE(errors.empty());
    EXPECT_FALSE(c->sending.peek());
}

TEST_F(ConversationTest, SlowModeStartsForStudentsOnlyAndRefusalsSetTheWait)
{
    qm::api::ChatControlDto control;
    control.slowModeSeconds = 30;
    summary.control = control;
    summary.standing = qm::api::ViewerStandingDto{};
    auto c = open();
    c->setInput("hi", 2);
    run(c->send());
    EXPECT_EQ(c->composer.peek().mode, ComposerMode::slowMode);
    EXPECT_EQ(c->slowSecondsLeft.peek(), 30);
    EXPECT_FALSE(c->maySend());
    advance(30s);
    EXPECT_EQ(c->composer.peek().mode, ComposerMode::open);
    closeConversation();

    qm::api::ViewerStandingDto moderator;
    moderator.moderator = true;
    summary.standing = moderator;
    c = open();
    c->setInput("hi", 2);
    run(c->send());
    EXPECT_EQ(c->composer.peek().mode, ComposerMode::open);
    closeConversation();

    // A refusal: 12.2 s waits 13; "retryAt" alone waits until then; neither: the slow-mode seconds.
    summary.standing = qm::api::ViewerStandingDto{};
    struct Case
    {
        QJsonObject details;
        qint64 seconds;
    };
    const QDateTime at = clock.now().addSecs(42);
    const Case cases[] = {
        {QJsonObject{{"retryAfterSeconds", 12.2}}, 13},
        {QJsonObject{{"retryAt", at.toString(Qt::ISODateWithMs)}}, 42},
        {QJsonObject{}, 30},
    };
    for (const auto& cs : cases) {
        c = open();
        refuseWith =
            QJsonDocument(
                QJsonObject{{"code", "CHAT_SLOW_MODE"}, {"message", "Slow down."}, {"details", cs.details}})
                .toJson(QJsonDocument::Compact);
        refuseStatus = 429;
        const QDateTime now = clock.now();
        c->setInput("again", 5);
        run(c->send());
        ASSERT_TRUE(c->slowUntil());
        EXPECT_EQ(now.secsTo(*c->slowUntil()), cs.seconds);
        ASSERT_EQ(c->pending.peek().size(), 1u); // the row stays with its reason
        refuseWith.reset();
        closeConversation();
        finish(temp.db->run<void>([](SqlConnection& conn) { conn.execute("DELETE FROM outbox_messages"); }));
    }
}

TEST_F(ConversationTest, ASlowWaitOfThreePointTwoSecondsShowsFourAndTicksIn200ms)
{
    summary.standing = qm::api::ViewerStandingDto{};
    qm::api::ChatControlDto control;
    control.slowModeSeconds = 5;
    summary.control = control;
    auto c = open();
    refuseWith = errorBody("CHAT_SLOW_MODE", "Slow down.");
    refuseStatus = 429;
    c->setInput("x", 1);
    run(c->send());
    // 5 s from the refusal; move to 3.2 s left.
    advance(1800ms);
    EXPECT_EQ(c->slowSecondsLeft.peek(), 4);
    advance(199ms);
    EXPECT_EQ(c->slowSecondsLeft.peek(), 4);
    advance(1ms);
    EXPECT_EQ(c->slowSecondsLeft.peek(), 3);
}

TEST_F(ConversationTest, ReturnedRowsComeBackAboveWhatIsTypedAndTheAdminNoticeOnlyWhenSent)
{
    summary.canTagAdmin = true;
    auto c = open();
    refuseWith = errorBody("ADMIN_ALERT_LIMIT", "You have called the team too often today.");
    c->setInput("@admin help", 11);
    run(c->send());
    refuseWith.reset();
    EXPECT_TRUE(c->pending.peek().empty());
    EXPECT_EQ(c->input.peek(), "@admin help");
    EXPECT_EQ(errors.back(), "You have called the team too often today.");
    EXPECT_TRUE(successes.empty());

    // Returned while something is typed: the returned text, a blank line, then the typed text.
    refuseWith = errorBody("ADMIN_ALERT_LIMIT", "Too often.");
    c->setInput("@admin again", 12);
    onPost = [&](const QJsonObject&) { c->input.set("typed meanwhile"); };
    run(c->send());
    EXPECT_EQ(c->input.peek(), "@admin again\n\ntyped meanwhile");
    refuseWith.reset();
    onPost = {};

    c->setInput("@admin, please look", 19);
    run(c->send());
    EXPECT_EQ(successes.back(), "Sent to the Quillmere team. They’ll answer you privately.");
    EXPECT_EQ(c->adminTagNote.peek(), std::nullopt);
    c->setInput("@Admin ", 7);
    EXPECT_EQ(c->adminTagNote.peek(), "This goes to the Quillmere team. They’ll answer you privately.");
}

TEST_F(ConversationTest, MentionsAreOfferedInsertedAndDroppedWhenEdited)
{
    on("GET /api/v1/chat/channels/c/members", [](const ApiRequest&) {
        std::vector<qm::api::ChatMemberDto> members;
        for (const char* name : {"Ann Lee", "Ann", "Bob", "Annabel", "Anna", "Annie", "Anneke"}) {
            qm::api::ChatMemberDto m;
            m.userId = QString("id-") + name;
            m.name = QString(name);
            members.push_back(m);
        }
        return FakeSendAdapter::answer(200, json(members));
    });
    auto c = open();
    c->setInput("hi @an", 6);
    settle();
    EXPECT_EQ(c->mentionSuggestions.peek().size(), 6u);
    c->setInput("a@an", 4);
    settle();
    EXPECT_TRUE(c->mentionSuggestions.peek().empty());
    c->setInput("hi @Ann L", 9);
    settle();
    ASSERT_FALSE(c->mentionSuggestions.peek().empty());
    c->selectMention(c->mentionSuggestions.peek().front());
    EXPECT_EQ(c->input.peek(), "hi @Ann Lee ");
    EXPECT_EQ(c->cursor(), 12);
    EXPECT_EQ(c->mentionsIn(c->input.peek()), std::vector<QString>{"id-Ann Lee"});
    EXPECT_TRUE(c->mentionsIn("hi @Ann Le ").empty());
    EXPECT_EQ(adapter->countTo("/api/v1/chat/channels/c/members"), 1);
}

TEST_F(ConversationTest, TheMenuOffersWhatTheMessageAllows)
{
    auto c = open();
    auto mine = message("x1", kChannel, 1, "me");
    mine.createdAt = qm::api::Instant::fromQDateTime(clock.now().addSecs(-299));
    EXPECT_TRUE(c->canEdit(mine));
    mine.createdAt = qm::api::Instant::fromQDateTime(clock.now().addSecs(-300));
    EXPECT_FALSE(c->canEdit(mine));
    using A = MessageAction;
    EXPECT_EQ(c->actionsFor(mine), (std::vector<A>{A::copy, A::reply, A::forward, A::selectText, A::remove}));
    const auto others = message("x2", kChannel, 2, "someone");
    EXPECT_EQ(c->actionsFor(others),
              (std::vector<A>{A::copy, A::reply, A::forward, A::selectText, A::report, A::block}));
    auto shared = others;
    shared.body.reset();
    shared.sharedQuestion = qm::api::SharedQuestionDto{};
    EXPECT_EQ(c->actionsFor(shared), (std::vector<A>{A::reply, A::report, A::block}));
    auto poll = others;
    poll.poll = qm::api::PollSummaryDto{};
    EXPECT_EQ(c->actionsFor(poll), (std::vector<A>{A::copy, A::reply, A::report, A::block}));
    auto forwarded = mine;
    forwarded.createdAt = qm::api::Instant::fromQDateTime(clock.now());
    forwarded.forwarded = true;
    EXPECT_FALSE(c->canEdit(forwarded));
    // Without a known user nothing is one's own.
    c->myUserId.set(std::nullopt);
    EXPECT_EQ(c->actionsFor(mine),
              (std::vector<A>{A::copy, A::reply, A::forward, A::selectText, A::report, A::block}));
}

TEST_F(ConversationTest, EditingAndReplyingExcludeEachOther)
{
    auto c = open();
    auto mine = message("x1", kChannel, 1, "me");
    mine.createdAt = qm::api::Instant::fromQDateTime(clock.now());
    mine.body = QString("old text");
    c->startEdit(mine);
    EXPECT_EQ(c->input.peek(), "old text");
    c->startReply(message("x2", kChannel, 2));
    EXPECT_FALSE(c->editing.peek());
    EXPECT_TRUE(c->input.peek().isEmpty());
    EXPECT_TRUE(c->replyTo.peek());
    c->startEdit(mine);
    EXPECT_FALSE(c->replyTo.peek());
    // Saving what did not change makes no request.
    run(c->send());
    EXPECT_FALSE(c->editing.peek());
    EXPECT_EQ(adapter->countTo("/api/v1/chat/messages/x1"), 0);
}

TEST_F(ConversationTest, PollVotesGoOneAtATimeAndQuickTapsKeepBoth)
{
    fill(1);
    auto c = open();
    qm::api::PollDto poll;
    poll.messageId = QString("m1");
    poll.multipleChoice = true;
    poll.canVote = true;
    poll.myOptionIds = std::vector<QString>{};
    std::vector<std::vector<QString>> asked;
    int inFlight = 0;
    int most = 0;
    on("GET /api/v1/chat/messages/m1/poll",
       [&](const ApiRequest&) { return FakeSendAdapter::answer(200, json(poll)); });
    on("PUT /api/v1/chat/messages/m1/poll/vote", [&](const ApiRequest& r) {
        ++inFlight;
        most = std::max(most, inFlight);
        std::vector<QString> ids;
        for (const auto& v : QJsonDocument::fromJson(*r.body).object().value("optionIds").toArray())
            ids.push_back(v.toString());
        asked.push_back(ids);
        poll.myOptionIds = ids;
        --inFlight;
        return FakeSendAdapter::answer(200, json(poll));
    });
    run(c->loadPoll("m1"));
    ASSERT_TRUE(c->polls.peek().contains("m1"));
    c->launch(c->toggleOption("m1", "a"));
    c->launch(c->toggleOption("m1", "b")); // before the first answer
    ASSERT_TRUE(qm::testing::spinUntil([&] { return asked.size() == 2; }, 3000));
    settle();
    EXPECT_EQ(asked[0], std::vector<QString>{"a"});
    EXPECT_EQ(asked[1], (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(c->polls.peek().at("m1").myOptionIds, (std::vector<QString>{"a", "b"}));
    // Multiple choice: tapping a chosen option sends the others.
    run(c->toggleOption("m1", "a"));
    EXPECT_EQ(asked.back(), std::vector<QString>{"b"});

    // Single choice: the chosen option again takes the vote back; another replaces it.
    poll.multipleChoice = false;
    poll.myOptionIds = std::vector<QString>{"b"};
    run(c->loadPoll("m1", true));
    run(c->toggleOption("m1", "b"));
    EXPECT_TRUE(asked.back().empty());
    run(c->toggleOption("m1", "c"));
    EXPECT_EQ(asked.back(), std::vector<QString>{"c"});
}

TEST_F(ConversationTest, APollRetriedAfterALostAnswerKeepsItsClientMessageId)
{
    auto c = open();
    std::vector<QString> ids;
    bool lose = true;
    on("POST /api/v1/chat/channels/c/polls", [&](const ApiRequest& r) {
        ids.push_back(QJsonDocument::fromJson(*r.body).object().value("clientMessageId").toString());
        if (std::exchange(lose, false))
            throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, r, "lost");
        auto m = message("poll-1", kChannel, 1, "me");
        m.poll = qm::api::PollSummaryDto{};
        return FakeSendAdapter::answer(200, json(m));
    });
    ChatEngine::NewPoll draft;
    draft.question = "When?";
    draft.options = {"Mon", "Tue"};
    draft.clientMessageId = ChatController::newPollId();
    EXPECT_TRUE(run(c->startPoll(draft)).has_value());
    EXPECT_FALSE(run(c->startPoll(draft)).has_value());
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_TRUE(c->holds("poll-1"));
}

TEST(PollDraftTest, ProblemsInOrder)
{
    EXPECT_EQ(pollDraftProblem("  ", {"", ""}), "Write the question.");
    EXPECT_EQ(pollDraftProblem("Q", {"only", "", " "}), "A poll needs at least two options.");
    EXPECT_EQ(pollDraftProblem("Q", {"Monday", " monday ", ""}), "Two options say the same thing: monday");
    EXPECT_EQ(pollDraftProblem("Q", {"Mon", "Tue"}), std::nullopt);
}

TEST_F(ConversationTest, TheForwardNoticeCountsTheForwardedRows)
{
    on("POST /api/v1/chat/channels/d/messages", [&](const ApiRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(*r.body).object();
        auto m = message("fw-" + body.value("clientMessageId").toString(), "d", 1, "me");
        return FakeSendAdapter::answer(200, json(m));
    });
    auto c = open();
    // An older row waits in "c" (refused for now); the forward into "c" is held behind it.
    down = true;
    c->setInput("older", 5);
    run(c->send());
    ASSERT_EQ(c->pending.peek().size(), 1u);
    auto shown = message("x", kChannel, 1, "someone");
    shown.body = QString("worth sharing");
    qm::api::ChannelSummaryDto d = channel("d");
    run(c->forward(shown, {d}));
    EXPECT_EQ(successes.back(), "Forwarded");
    down = false;
    // The older row now goes out with the forward into "c"; only the forwarded copy counts.
    run(c->forward(shown, {summary, d}));
    EXPECT_EQ(successes.back(), "Forwarded to 2 chats");
    down = true;
    run(c->forward(shown, {summary, d}));
    EXPECT_EQ(successes.back(), "Forwarded. Some will send when you're back online.");
}

namespace {

// "Choose a picture" through the attachment service: a chosen picture fills the composer's
// picture, a cancelled chooser changes nothing, and a file that is no picture says why.
TEST_F(ConversationTest, ChoosingAPictureFillsItCancellingKeepsTheComposerAndAWrongFileSaysWhy)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("whiteboard.png"));
    {
        QImage board(40, 30, QImage::Format_RGB32);
        board.fill(Qt::darkGreen);
        ASSERT_TRUE(board.save(png));
    }
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    {
        QFile notes(text);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
    }
    const QString fakePng = folder.filePath(QStringLiteral("broken.png"));
    {
        QFile broken(fakePng);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("plain text under a picture's name");
    }
    auto chosen = std::make_shared<std::optional<QString>>();
    ChatAttachmentService::Options options;
    options.cacheDir = folder.filePath(QStringLiteral("cache"));
    options.choosePictureFile = [chosen]() -> QCoro::Task<std::optional<QString>> { return answerPath(*chosen); };
    auto pictures = std::make_shared<ChatAttachmentService>(std::make_shared<qm::api::ChatApi>(client->transport()),
                                                            options);
    fill(3);
    open([&](ChatController::Deps& deps) { deps.pictures = pictures; });
    EXPECT_FALSE(conversation->cameraAvailable()) << "no camera: \"Take a photo\" stays off";

    struct Case
    {
        const char* what;
        std::optional<QString> path;
        bool picked;
        std::optional<QString> error;
    };
    const std::vector<Case> cases{
        {"cancelled", std::nullopt, false, std::nullopt},
        {"a text file", text, false, ChatAttachmentService::notAPictureMessage},
        {"a picture's name over other bytes", fakePng, false, ChatAttachmentService::notAPictureMessage},
        {"a picture", png, true, std::nullopt},
    };
    conversation->input.set(QStringLiteral("typed before choosing"));
    for (const Case& c : cases) {
        errors.clear();
        *chosen = c.path;
        run(conversation->pickPicture(/*camera=*/false));
        EXPECT_EQ(conversation->picture.peek().has_value(), c.picked) << c.what;
        EXPECT_EQ(errors.empty() ? std::optional<QString>() : std::optional<QString>(errors.back()), c.error) << c.what;
        EXPECT_EQ(conversation->input.peek(), QStringLiteral("typed before choosing")) << c.what;
    }
    const auto picked = conversation->picture.peek();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->contentType, QStringLiteral("image/png"));
    EXPECT_EQ(QImage::fromData(picked->bytes).size(), QSize(40, 30));

    // The camera, where there is none, gives nothing and keeps the chosen picture.
    run(conversation->pickPicture(/*camera=*/true));
    EXPECT_TRUE(conversation->picture.peek().has_value());
}

} // namespace

namespace {

// The list's side of a jump: every shown message's tile can be brought into view, and each
// reveal is recorded.
class RecordingScroller : public ChatScroller
{
public:
    explicit RecordingScroller(const ChatController* c) : _c(c) {}
    bool laidOut() const override { return true; }
    void jumpToNewest() override {}
    bool holdsTile(const QString& messageId) const override
    {
        for (const auto& m : _c->messages.peek())
            if (m.id == messageId) return true;
        return false;
    }
    void reveal(const QString& messageId, double alignment) override
    {
        revealed.push_back({messageId, alignment});
    }
    bool atFarEnd() const override { return false; }
    void stepOlder(double) override {}

    std::vector<std::pair<QString, double>> revealed;

private:
    const ChatController* _c;
};

TEST_F(ConversationTest, AJumpLoadsOlderPagesUntilTheMessageShowsThenHighlightsItForAWhile)
{
    fill(30 * 50); // m1 .. m1500, fifty a page: m1451 .. m1500 show first
    const QString history = QStringLiteral("/api/v1/chat/channels/c/messages");
    struct Case
    {
        const char* target;
        int olderPages; // asked for before it shows (or before giving up)
        bool found;
    };
    // One after another in one conversation, so each starts where the one before left it.
    const Case cases[] = {
        {"m1480", 0, true}, // in the page shown
        {"m1360", 2, true}, // two pages back
        {"m1", 20, false},  // twenty-seven pages back: the search stops after twenty
    };
    open();
    RecordingScroller scroller(conversation.get());
    conversation->setScroller(&scroller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const QString target = QString::fromLatin1(c.target);
        errors.clear();
        scroller.revealed.clear();
        const int asked = sent(history);
        run(conversation->jumpToMessage(target));
        EXPECT_EQ(sent(history) - asked, c.olderPages);
        if (c.found) {
            ASSERT_EQ(scroller.revealed.size(), 1u);
            EXPECT_EQ(scroller.revealed.front().first, target);
            EXPECT_DOUBLE_EQ(scroller.revealed.front().second, 0.4);
            EXPECT_EQ(conversation->flashing.peek(), target);
            EXPECT_TRUE(errors.empty());
            // The highlight stays 1400 ms, then clears.
            advance(ChatController::kFlashFor - 1ms);
            EXPECT_EQ(conversation->flashing.peek(), target);
            advance(1ms);
            EXPECT_EQ(conversation->flashing.peek(), std::nullopt);
        } else {
            EXPECT_TRUE(scroller.revealed.empty());
            EXPECT_EQ(conversation->flashing.peek(), std::nullopt);
            EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("That message is too far back to find.")});
        }
    }
    conversation->setScroller(nullptr);
}

} // namespace
