// The chat-policy gate: which routes are inside chat, agreeing and declining, the server's 409
// for a version, sharing one agreement page, staleness and answers after a sign-out.
#include "app/core/chat/chat_policy_keeper.h"
#include "chat_test_support.h"

#include <algorithm>

using namespace qm;
using namespace qm::chattest;

namespace {

// A call that the server refuses the first time for want of agreement to version 7.
QCoro::Task<int> refusedOnce(int* calls)
{
    ++*calls;
    if (*calls == 1) {
        qm::api::RawResponse answer;
        answer.statusCode = 409;
        answer.body =
            R"({"code":"CHAT_POLICY_REQUIRED","message":"Agree first","details":{"policyVersion":7}})";
        qm::api::ApiRequest request;
        request.method = "POST";
        request.path = "/api/v1/chat/channels/c1/messages";
        throw qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, request, "refused", answer);
    }
    co_return 42;
}

class ChatPolicyTest : public ChatBench
{
protected:
    void SetUp() override
    {
        ChatBench::SetUp();
        ChatPolicyKeeper::Options options;
        options.registry = &registry;
        ChatPolicyKeeper::Navigation nav;
        nav.currentRoute = [this] { return pages.isEmpty() ? QString() : pages.back(); };
        nav.stack = [this] { return pages; };
        nav.push = [this](const QString& route) { pages << route; };
        nav.pop = [this] { pages.removeLast(); };
        nav.replaceAll = [this](const QString& route) { pages = QStringList{route}; };
        options.navigation = nav;
        keeper = std::make_shared<ChatPolicyKeeper>(
            std::make_shared<qm::api::AdminApi>(client->transport()), [] { return installedVersion(); },
            std::make_shared<qm::api::ChatApi>(client->transport()), chat, options);
        policy(2, false);
        onJson("POST /api/v1/chat/policy/acceptance", R"({"version":2,"acceptedAt":"2026-03-02T09:00:00Z"})");
    }
    static QCoro::Task<std::optional<QString>> installedVersion() { co_return QString("1.4 (140)"); }
    void policy(int version, bool accepted)
    {
        onJson("GET /api/v1/chat/policy",
               QString(R"({"version":%1,"purpose":"p","offLimits":"o","consequences":"c","accepted":%2})")
                   .arg(version)
                   .arg(accepted ? "true" : "false")
                   .toUtf8());
    }

    QStringList pages{"/home/feed"};
    std::shared_ptr<ChatPolicyKeeper> keeper;
};

TEST(ChatPolicyRoutesTest, WhatCountsAsInsideChat)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {"/home/chat", true},
        {"/home/chat/c1", true},
        {"/home/chat/c1?focus=m2", true},
        {"/home/chat/policy", false},
        {"/home/chat/policy?read=1", false},
        {"/home/chat/storage", false},
        {"/home/chatter", false},
        {"/home/feed", false},
    };
    for (const auto& [route, inside] : cases)
        EXPECT_EQ(ChatPolicyKeeper::isInsideChat(route), inside) << route.toStdString();
    EXPECT_FALSE(ChatPolicyKeeper::isInsideChat(std::nullopt));
}

TEST_F(ChatPolicyTest, WithTheSwitchOffNothingIsAsked)
{
    qm::chattest::finish(
        box->put(FeatureFlagService::storageKey, QJsonObject{{"chat", true}, {"chat_policy", false}}));
    EXPECT_TRUE(qm::chattest::finish(keeper->ensureAccepted()));
    EXPECT_EQ(sent("/api/v1/chat/policy"), 0);
}

TEST_F(ChatPolicyTest, AgreeingOpensThePageOnceForEveryWaiterAndReleasesTheChat)
{
    pages << "/home/chat/c1";
    auto one = qm::testing::watch(keeper->ensureAccepted());
    auto two = qm::testing::watch(keeper->policyRequired(2));
    settle();
    EXPECT_EQ(pages.count("/home/chat/policy"), 1);
    EXPECT_TRUE(chat->policyHeld());
    EXPECT_TRUE(keeper->mustAgreeBefore("/home/chat/c2") == false); // a prompt is open already

    const auto accepted = qm::chattest::finish(keeper->accept(2));
    EXPECT_EQ(accepted.version, 2);
    EXPECT_FALSE(chat->policyHeld());
    keeper->agreed();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return one->done && two->done; }));
    EXPECT_TRUE(*one->value);
    EXPECT_TRUE(*two->value);
    EXPECT_EQ(pages.back(), "/home/chat/c1");
    // The acceptance, found by its path: the chat's own reads can follow it.
    const auto& sent = adapter->requests();
    const auto acceptance = std::find_if(sent.rbegin(), sent.rend(), [](const qm::api::ApiRequest& r) {
        return r.path == "/api/v1/chat/policy/acceptance";
    });
    ASSERT_NE(acceptance, sent.rend());
    ASSERT_TRUE(acceptance->body);
    const auto body = QJsonDocument::fromJson(*acceptance->body).object();
    EXPECT_EQ(body.value("appVersion").toString(), "1.4 (140)");

    // A 409 for the version accepted in this session goes again without asking.
    EXPECT_TRUE(qm::chattest::finish(keeper->policyRequired(2)));
    EXPECT_EQ(pages.count("/home/chat/policy"), 0);
}

TEST_F(ChatPolicyTest, ARefusalOutsideChatInterruptsNobodyButHoldsTheChat)
{
    EXPECT_FALSE(qm::chattest::finish(keeper->policyRequired(5)));
    EXPECT_EQ(pages, QStringList{"/home/feed"});
    EXPECT_TRUE(chat->policyHeld());
    EXPECT_TRUE(keeper->required());
    EXPECT_TRUE(keeper->mustAgreeBefore("/home/chat"));
}

TEST_F(ChatPolicyTest, DecliningLeavesTheChatPagesAndAnEmptyStackGoesToTheFeed)
{
    pages = QStringList{"/home/chat/c1"};
    auto answer = qm::testing::watch(keeper->ensureAccepted());
    settle();
    EXPECT_EQ(pages.back(), "/home/chat/policy");
    keeper->decline();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return answer->done; }));
    EXPECT_FALSE(*answer->value);
    EXPECT_EQ(pages, QStringList{"/home/feed"});
}

TEST_F(ChatPolicyTest, AStaleAcceptanceCarriesTheNewerPolicy)
{
    on("POST /api/v1/chat/policy/acceptance", [](const qm::api::ApiRequest&) {
        return FakeSendAdapter::answer(409, errorBody("POLICY_VERSION_STALE", "A newer policy exists."));
    });
    policy(3, false);
    try {
        qm::chattest::finish(keeper->accept(2));
        FAIL() << "accepted";
    } catch (const ChatPolicyStale& stale) {
        EXPECT_EQ(stale.policy().version, 3);
        EXPECT_STREQ(stale.what(), "ChatPolicyStale(version 3)");
    }
}

TEST_F(ChatPolicyTest, AnAnswerAfterASignOutChangesNothing)
{
    adapter->holdWhen(
        [](const qm::api::ApiRequest& r) { return r.path == "/api/v1/chat/policy/acceptance"; });
    auto pending = qm::testing::watch(keeper->accept(2));
    settle();
    keeper->clear();
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return pending->done; }));
    EXPECT_TRUE(pending->succeeded());
    EXPECT_EQ(keeper->acceptedVersion(), std::nullopt);
    EXPECT_FALSE(keeper->policy().has_value());
}

TEST_F(ChatPolicyTest, TheDoorRunsTheCallOnceMoreAfterAgreeing)
{
    pages << "/home/chat/c1";
    // Accepted at first; once the server refused a call, version 7 waits for agreement.
    auto reads = std::make_shared<int>(0);
    on("GET /api/v1/chat/policy", [reads](const qm::api::ApiRequest&) {
        const bool first = (*reads)++ == 0;
        return FakeSendAdapter::answer(200, first ? R"({"version":2,"accepted":true})"
                                                  : R"({"version":7,"accepted":false})");
    });
    int calls = 0;
    auto door = qm::testing::watch(keeper->door<int>([&calls] { return refusedOnce(&calls); }));
    settle();
    ASSERT_EQ(pages.back(), "/home/chat/policy");
    keeper->agreed();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return door->done; }));
    ASSERT_TRUE(door->succeeded());
    EXPECT_EQ(**door->value, 42);
    EXPECT_EQ(calls, 2);
}

} // namespace
