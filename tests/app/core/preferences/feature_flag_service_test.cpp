// The feature switches: what the stored value answers, what a fetch stores, the credits rule,
// the staff calls, over the real client against the fake service.
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"

#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_service_fixture.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include "box_settle.h"
#include "test_client.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qm::testing::finish;

QJsonValue parse(const char* json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    return document.array().at(0);
}

class FeatureFlagServiceTest : public qm::test::FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        qm::FeatureFlagService::resetRunAnswerForTests();
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        client = qm::testing::makeTestClient(
            tokens, std::make_shared<qm::NetworkSendAdapter>(QUrl(baseUrl())), &registry);
        flags = std::make_shared<qm::FeatureFlagService>(
            std::make_shared<qm::api::FeatureFlagsApi>(client->transport()), *box);
    }

    void TearDown() override
    {
        qm::testing::settleBox(*box);
        qm::FeatureFlagService::resetRunAnswerForTests();
        FakeServiceTest::TearDown();
    }

    void serveFlags(const char* listJson)
    {
        service().json("GET", "/api/v1/feature-flags", 200, std::string(R"({"flags":)") + listJson + "}");
    }

    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::FeatureFlagService> flags;
};

TEST_F(FeatureFlagServiceTest, StoredValueAnswersOnlyBooleanTrueAsOn)
{
    struct Case
    {
        const char* stored; // JSON, or nullptr for nothing stored
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, "chat", false},
        {R"({"chat":true,"avatars":"true","daily_tests":1,"app_lock":false})", "chat", true},
        {R"({"chat":true,"avatars":"true","daily_tests":1,"app_lock":false})", "avatars", false},
        {R"({"chat":true,"avatars":"true","daily_tests":1,"app_lock":false})", "daily_tests", false},
        {R"({"chat":true,"avatars":"true","daily_tests":1,"app_lock":false})", "app_lock", false},
        {R"({"chat":true})", "not_named", false},
        {R"(["chat"])", "chat", false},
        {R"("chat")", "chat", false},
        {R"({"chat":null})", "chat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(nothing)") + " / " + c.name);
        if (c.stored)
            box->put(qm::FeatureFlagService::storageKey, parse(c.stored));
        else
            box->remove(qm::FeatureFlagService::storageKey);
        EXPECT_EQ(flags->isEnabled(QString::fromLatin1(c.name)), c.expected);
    }
}

TEST_F(FeatureFlagServiceTest, ReadsTheStoredValueAgainOnceItChanges)
{
    box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"chat", true}});
    EXPECT_TRUE(flags->isEnabled(QStringLiteral("chat")));
    EXPECT_TRUE(flags->isEnabled(QStringLiteral("chat")));
    box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"chat", false}, {"avatars", true}});
    EXPECT_FALSE(flags->isEnabled(QStringLiteral("chat")));
    EXPECT_TRUE(flags->isEnabled(QStringLiteral("avatars")));
    box->remove(qm::FeatureFlagService::storageKey);
    EXPECT_FALSE(flags->isEnabled(QStringLiteral("avatars")));
}

// A binding that reads a switch runs again when the stored switches change: by a fetch, by any
// other write of the key, and (for the credits) by this run's answer alone.
TEST_F(FeatureFlagServiceTest, AnUpdateThatReadsASwitchFollowsTheStoredSwitches)
{
    registry.put(flags, {}, true);
    int runs = 0;
    bool chat = false;
    bool credits = false;
    qm::Lifetime lifetime;
    qm::autorun(lifetime, [&] {
        ++runs;
        chat = qm::chatEnabled(&registry);
        credits = qm::creditsEnabled(&registry);
    });
    const auto settled = [&](int before) { return qm::testing::spinUntil([&] { return runs > before; }); };
    ASSERT_EQ(runs, 1);
    EXPECT_FALSE(chat);

    int before = runs;
    serveFlags(R"([{"key":"chat","enabled":true}])");
    ASSERT_TRUE(finish(flags->fetchAndCache())->succeeded());
    ASSERT_TRUE(settled(before));
    EXPECT_TRUE(chat);
    EXPECT_FALSE(credits);

    // Stored from an earlier run: the wallet waits for this run's answer, then follows it even
    // though the stored value does not change.
    before = runs;
    box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"chat", true}, {"credits_wallet", true}});
    ASSERT_TRUE(settled(before));
    EXPECT_FALSE(credits);
    before = runs;
    serveFlags(R"([{"key":"chat","enabled":true},{"key":"credits_wallet","enabled":true}])");
    ASSERT_TRUE(finish(flags->fetchAndCache())->succeeded());
    ASSERT_TRUE(settled(before));
    EXPECT_TRUE(credits);

    before = runs;
    box->remove(qm::FeatureFlagService::storageKey);
    ASSERT_TRUE(settled(before));
    EXPECT_FALSE(chat);
    EXPECT_FALSE(credits);

    // A write that leaves every switch as it was runs nothing again.
    before = runs;
    box->put(qm::FeatureFlagService::storageKey, QJsonObject{});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, before);
}

TEST_F(FeatureFlagServiceTest, FetchStoresTheServerListAsOneObject)
{
    // No `enabled`: off. No `key`: skipped. A name twice: the later entry wins.
    serveFlags(R"([{"key":"chat"},{"enabled":true},{"key":"avatars","enabled":true},
                   {"key":"daily_tests","enabled":true},{"key":"daily_tests","enabled":false},
                   {"key":"app_lock","enabled":false},{"key":"app_lock","enabled":true}])");
    auto fetched = finish(flags->fetchAndCache());
    ASSERT_TRUE(fetched->succeeded());
    const qm::FeatureFlagMap expected{{QStringLiteral("chat"), false},
                                       {QStringLiteral("avatars"), true},
                                        {QStringLiteral("daily_tests"), false},
                                         {QStringLiteral("app_lock"), true}};
    EXPECT_EQ(*fetched->value, expected);
    EXPECT_EQ(box->get(qm::FeatureFlagService::storageKey).toObject(),
              (QJsonObject{{"chat", false}, {"avatars", true}, {"daily_tests", false}, {"app_lock", true}}));
    EXPECT_FALSE(flags->isEnabled(QStringLiteral("chat")));
    EXPECT_TRUE(flags->isEnabled(QStringLiteral("avatars")));
    EXPECT_TRUE(flags->isEnabled(QStringLiteral("app_lock")));

    // The write was awaited: the switches are in the file, for the next start.
    auto reopened = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
    EXPECT_EQ(reopened->get(qm::FeatureFlagService::storageKey).toObject().value("avatars"),
              QJsonValue(true));
}

TEST_F(FeatureFlagServiceTest, AFetchReplacesTheStoredSwitchesWhole)
{
    box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"chat", true}, {"avatars", true}});
    ASSERT_TRUE(flags->isEnabled(QStringLiteral("chat")));
    serveFlags(R"([{"key":"avatars","enabled":true}])");
    ASSERT_TRUE(finish(flags->fetchAndCache())->succeeded());
    EXPECT_FALSE(flags->isEnabled(QStringLiteral("chat")));
    EXPECT_TRUE(flags->isEnabled(QStringLiteral("avatars")));
}

TEST_F(FeatureFlagServiceTest, AFailedFetchReachesTheCallerAndKeepsTheStoredSwitches)
{
    box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"chat", true}});
    struct Case
    {
        const char* what;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"server error", 500, R"({"code":"INTERNAL_ERROR","message":"boom"})"},
        {"unreadable list", 200, R"({"flags":"chat"})"},
        {"unreadable entry", 200, R"({"flags":[{"key":"chat","enabled":"yes"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service().json("GET", "/api/v1/feature-flags", c.status, c.body);
        auto fetched = finish(flags->fetchAndCache());
        ASSERT_TRUE(fetched->failed());
        EXPECT_TRUE(fetched->errorAs<qm::api::ApiException>().has_value());
        EXPECT_EQ(box->get(qm::FeatureFlagService::storageKey).toObject(), (QJsonObject{{"chat", true}}));
        EXPECT_TRUE(flags->isEnabled(QStringLiteral("chat")));
        EXPECT_FALSE(qm::FeatureFlagService::answeredOnThisRun());
    }
}

TEST_F(FeatureFlagServiceTest, CreditsNeedAnAnswerOfThisRunAndTheStoredSwitch)
{
    // Without a registered service every accessor answers false.
    box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"credits_wallet", true}, {"chat", true}});
    EXPECT_FALSE(qm::featureEnabled(QStringLiteral("chat"), &registry));
    EXPECT_FALSE(qm::creditsEnabled(&registry));

    registry.put(flags, {}, true);
    EXPECT_TRUE(qm::featureEnabled(QStringLiteral("chat"), &registry));
    // Remembered from an earlier run: not enough.
    EXPECT_FALSE(qm::creditsEnabled(&registry));

    service().json("GET", "/api/v1/feature-flags", 503, R"({"code":"UNAVAILABLE","message":"down"})");
    EXPECT_TRUE(finish(flags->fetchAndCache())->failed());
    EXPECT_FALSE(qm::creditsEnabled(&registry));

    serveFlags(R"([{"key":"credits_wallet","enabled":true}])");
    ASSERT_TRUE(finish(flags->fetchAndCache())->succeeded());
    EXPECT_TRUE(qm::FeatureFlagService::answeredOnThisRun());
    EXPECT_TRUE(qm::creditsEnabled(&registry));

    // A later answer that no longer names it turns the wallet off again.
    serveFlags(R"([{"key":"chat","enabled":true}])");
    ASSERT_TRUE(finish(flags->fetchAndCache())->succeeded());
    EXPECT_FALSE(qm::FeatureFlagService::answeredOnThisRun());
    EXPECT_FALSE(qm::creditsEnabled(&registry));
}

TEST_F(FeatureFlagServiceTest, SwitchesThatNeedChatStayOffWithoutIt)
{
    struct Case
    {
        const char* name;
        bool (*accessor)(qm::ServiceRegistry*);
        QString own;    // the accessor's own switch
        bool needsChat; // off unless "chat" is on too
    };
    const Case cases[] = {
        {"chat", qm::chatEnabled, qm::switches::chat, false},
        {"chat policy", qm::chatPolicyEnabled, qm::switches::chatPolicy, true},
        {"read receipts setting", qm::chatReadReceiptsSettingEnabled, qm::switches::chatReadReceiptsSetting,
         true},
        {"share a question", qm::chatShareQuestionEnabled, qm::switches::chatShareQuestion, true},
        {"option ruling", qm::disputeOptionRulingEnabled, qm::switches::disputeOptionRuling, false},
        {"tutor first", qm::tutorFirstDisputesEnabled, qm::switches::tutorFirstDisputes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::ServiceRegistry where;
        box->put(qm::FeatureFlagService::storageKey, QJsonObject{{c.own, true}, {"chat", true}});
        // The default: off without a flag service.
        EXPECT_FALSE(c.accessor(&where));
        where.put(flags, {}, true);
        EXPECT_TRUE(c.accessor(&where));
        box->put(qm::FeatureFlagService::storageKey, QJsonObject{{c.own, true}});
        EXPECT_EQ(c.accessor(&where), !c.needsChat);
        box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"chat", true}});
        EXPECT_EQ(c.accessor(&where), c.own == qm::switches::chat);
    }
}

TEST_F(FeatureFlagServiceTest, ThisRunsAnswerIsSharedByEveryInstance)
{
    serveFlags(R"([{"key":"credits_wallet","enabled":true}])");
    ASSERT_TRUE(finish(flags->fetchAndCache())->succeeded());
    qm::ServiceRegistry otherRegistry;
    otherRegistry.put(std::make_shared<qm::FeatureFlagService>(
                          std::make_shared<qm::api::FeatureFlagsApi>(client->transport()), *box),
                      {}, true);
    EXPECT_TRUE(qm::creditsEnabled(&otherRegistry));
}

TEST_F(FeatureFlagServiceTest, AdminFlagsKeepTheServerOrderAndReadNoListAsEmpty)
{
    service().json("GET", "/api/v1/admin/feature-flags", 200, R"({})");
    auto empty = finish(flags->adminFlags());
    ASSERT_TRUE(empty->succeeded());
    EXPECT_TRUE(empty->value->empty());

    service().json(
        "GET", "/api/v1/admin/feature-flags", 200,
        R"({"flags":[{"key":"zeta","description":"Last by name","enabled":true,"rolloutStrategy":"ALL",
                                 "updatedAt":"2026-01-05T09:00:00Z"},
                                {"key":"alpha","enabled":false}]})");
    auto listed = finish(flags->adminFlags());
    ASSERT_TRUE(listed->succeeded());
    ASSERT_EQ(listed->value->size(), 2u);
    EXPECT_EQ(listed->value->at(0).key, QStringLiteral("zeta"));
    EXPECT_EQ(listed->value->at(0).description, QStringLiteral("Last by name"));
    EXPECT_EQ(listed->value->at(1).key, QStringLiteral("alpha"));
    EXPECT_EQ(listed->value->at(1).enabled, false);
}

TEST_F(FeatureFlagServiceTest, SetFlagSendsTheChangeThenRefreshesTheDevicesSwitches)
{
    service().json("PUT", "/api/v1/admin/feature-flags/:key", 200,
                   R"({"key":"chat","enabled":true,"description":"Vask chat"})");
    serveFlags(R"([{"key":"chat","enabled":true}])");
    auto changed = finish(flags->setFlag(QStringLiteral("chat"), true));
    ASSERT_TRUE(changed->succeeded());
    ASSERT_TRUE(changed->value->has_value());
    EXPECT_EQ((*changed->value)->description, QStringLiteral("Vask chat"));

    const auto puts = service().requestsTo("PUT", "/api/v1/admin/feature-flags/:key");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().path, "/api/v1/admin/feature-flags/chat");
    EXPECT_EQ(puts.front().json.object(), (QJsonObject{{"enabled", true}}));
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/feature-flags").size(), 1u);
    EXPECT_TRUE(flags->isEnabled(QStringLiteral("chat")));
}

TEST_F(FeatureFlagServiceTest, SetFlagFailures)
{
    // A refused change fails before anything is fetched.
    service().json("PUT", "/api/v1/admin/feature-flags/:key", 403, R"({"code":"FORBIDDEN","message":"no"})");
    serveFlags(R"([{"key":"chat","enabled":true}])");
    auto refused = finish(flags->setFlag(QStringLiteral("chat"), true));
    ASSERT_TRUE(refused->failed());
    EXPECT_EQ(refused->errorAs<qm::api::ApiException>()->statusCode(), 403);
    EXPECT_TRUE(service().requestsTo("GET", "/api/v1/feature-flags").empty());

    // A change that went through but whose fetch fails gives the fetch's failure.
    service().json("PUT", "/api/v1/admin/feature-flags/:key", 200, R"({"key":"chat","enabled":true})");
    service().json("GET", "/api/v1/feature-flags", 500, R"({"code":"INTERNAL_ERROR","message":"boom"})");
    auto afterwards = finish(flags->setFlag(QStringLiteral("chat"), true));
    ASSERT_TRUE(afterwards->failed());
    EXPECT_EQ(afterwards->errorAs<qm::api::ApiException>()->statusCode(), 500);
}

} // namespace
