// The shared client's own hooks over a fake adapter: the bearer token by path, the epoch
// stamp, 204, the 401 refresh (single flight, one repeat, stale sessions) with the forced
// sign-out, and the chat-policy 409.
#include "app/core/http/api_http_client.h"

#include "app/core/common/kept_alive.h"
#include "app/core/http/chat_policy_gate.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "qt_printers.h"
#include "sign_out_probe.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qm::ApiHttpClient;
using qm::TokenStorageService;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;
using qm::HttpExtra::chatPolicyRetried;
using qm::HttpExtra::retried;
using qm::HttpExtra::sessionEpoch;
using qm::testing::FakeSendAdapter;
constexpr auto httpBearerOf = &FakeSendAdapter::bearerOf;
using qm::testing::finish;
using qm::testing::spinUntil;
using qm::testing::startTask;

const QString kHttpMe = QStringLiteral("/api/v1/users/me");
const QString kHttpRefresh = QStringLiteral("/api/v1/auth/refresh");

ApiRequest clientGet(const QString& path)
{
    ApiRequest r;
    r.method = "GET";
    r.path = path;
    return r;
}

class FakePolicyGate : public qm::ChatPolicyGate
{
public:
    bool agree = true;
    std::vector<std::optional<int>> asked;
    QCoro::Task<bool> policyRequired(std::optional<int> version) override
    {
        asked.push_back(version);
        co_return agree;
    }
};

// A kept-alive controller whose close hook shows where releaseAll ran.
class KeptForSignOut : public qm::Lifecycle
{
public:
    explicit KeptForSignOut(std::shared_ptr<QStringList> log) : _log(std::move(log)) {}
    void onClose() override { _log->append(QStringLiteral("keptAlive")); }

private:
    std::shared_ptr<QStringList> _log;
};

class ApiHttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override { makeClient(false); }

    void makeClient(bool background)
    {
        ApiHttpClient::Options options;
        options.background = background;
        options.adapter = adapter;
        options.registry = &registry;
        // What the application passes: back to "/login" unless a signed-out page shows.
        options.returnToSignIn = [this] {
            if (qm::Routes::isSignedOutRoute(currentPath)) return;
            navigations.append(qm::Routes::login);
            log->append(QStringLiteral("navigate ") + qm::Routes::login);
        };
        client = std::make_unique<ApiHttpClient>(tokens, options);
    }

    void signIn(const QString& access = QStringLiteral("old-access"),
                                                       const QString& refresh = QStringLiteral("refresh-1"))
    {
        ASSERT_TRUE(finish(tokens->saveTokens(access, refresh, true))->done);
    }

    // users/me accepts only the refreshed token; the refresh answers `refreshStatus`.
    void serveRefresh(int refreshStatus = 200)
    {
        adapter->setHandler([this, refreshStatus](const ApiRequest& r) {
            if (r.path == kHttpRefresh) {
                if (refreshStatus != 200) return FakeSendAdapter::answer(refreshStatus, R"({"code":"NO"})");
                return FakeSendAdapter::answer(200,
                                               R"({"accessToken":"new-access","refreshToken":"refresh-2"})");
            }
            if (httpBearerOf(r) == "Bearer new-access") return FakeSendAdapter::answer(200, R"({"id":"u1"})");
            return FakeSendAdapter::answer(401, QByteArray(R"({"code":"UNAUTHORIZED","message":"pass )") +
                                                    QByteArray::number(++passes) + "\"}");
        });
    }

    void addStep(qm::SignOutSlot slot, const QString& name)
    {
        qm::testing::addLoggingStep(registry, slot, name, log);
    }

    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<TokenStorageService> tokens = std::make_shared<TokenStorageService>(store);
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    qm::ServiceRegistry registry;
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    QStringList navigations;
    QString currentPath = QStringLiteral("/home/feed");
    std::unique_ptr<ApiHttpClient> client;
    int passes = 0;
};

TEST_F(ApiHttpClientTest, AddsTheBearerTokenExceptOnPublicPathsAndAlwaysStampsTheEpoch)
{
    signIn();
    struct Case
    {
        const char* path;
        bool bearer;
    };
    const Case cases[] = {
        {"/api/v1/auth/register", false},
        {"/api/v1/auth/login", false},
        {"/api/v1/auth/refresh", false},
        {"/api/v1/auth/verify-email", false},
        {"/api/v1/auth/verify-email/resend", false},
        {"/api/v1/auth/password/forgot", false},
        {"/api/v1/auth/password/reset", false},
        {"/api/v1/auth/google", false},
        {"/api/v1/auth/email-codes/available", false},
        {"/api/v1/auth/verify-email/code", false},
        {"/api/v1/auth/password/reset/code", false},
        {"/api/v1/review/sessions/s1/answers", false},
        {"/api/v1/users/me", true},
        {"/api/v1/auth/logout", true},
        {"/api/v1/auth/login/history", true},
        {"/api/v1/reviews", true},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(ApiHttpClient::isPublicAuthPath(path), !c.bearer) << c.path;
        adapter->setHandler([](const ApiRequest&) { return FakeSendAdapter::answer(200); });
        ASSERT_TRUE(finish(client->transport()->send(clientGet(path)))->value) << c.path;
        const ApiRequest& sent = adapter->requests().last();
        EXPECT_EQ(httpBearerOf(sent), c.bearer ? QByteArray("Bearer old-access") : QByteArray()) << c.path;
        EXPECT_EQ(sent.options.extra.value(sessionEpoch).toLongLong(), tokens->sessionEpoch()) << c.path;
    }
}

TEST_F(ApiHttpClientTest, WithoutAStoredTokenTheRequestGoesBareAndA204HasNoData)
{
    adapter->setHandler([](const ApiRequest&) { return FakeSendAdapter::answer(204, "ignored"); });
    auto probe = finish(client->transport()->send(clientGet(kHttpMe)));
    ASSERT_TRUE(probe->value);
    EXPECT_TRUE(probe->value->body.isEmpty());
    const ApiRequest& sent = adapter->requests().last();
    EXPECT_TRUE(httpBearerOf(sent).isEmpty());
    EXPECT_TRUE(sent.options.extra.contains(sessionEpoch));
}

TEST_F(ApiHttpClientTest, AFailingTokenStoreFailsTheRequestInsteadOfLeavingItPending)
{
    store->setFailure(qm::SecureStoreError::Kind::Unavailable);
    auto probe = finish(client->transport()->send(clientGet(kHttpMe)));
    ASSERT_TRUE(probe->done);
    const auto error = probe->errorAs<ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ApiExceptionKind::Unknown);
    EXPECT_TRUE(adapter->requests().isEmpty());
}

TEST_F(ApiHttpClientTest, A401RefreshesOnceAndRepeatsOnceWithTheNewTokenAndTheRetriedMark)
{
    signIn();
    serveRefresh();
    auto probe = finish(client->transport()->send(clientGet(kHttpMe)));
    ASSERT_TRUE(probe->value);
    EXPECT_EQ(probe->value->body, QByteArray(R"({"id":"u1"})"));
    EXPECT_EQ(adapter->countTo(kHttpRefresh), 1);
    ASSERT_EQ(adapter->countTo(kHttpMe), 2);
    const ApiRequest& repeat = adapter->requests().last();
    EXPECT_EQ(httpBearerOf(repeat), QByteArray("Bearer new-access"));
    EXPECT_TRUE(repeat.options.extra.value(retried).toBool());
    EXPECT_EQ(store->entries().value(TokenStorageService::refreshTokenKey), QStringLiteral("refresh-2"));
    EXPECT_TRUE(httpBearerOf(adapter->requests()[adapter->requests().size() - 2]).isEmpty())
        << "refresh is public";
    EXPECT_FALSE(client->refreshing());
}

TEST_F(ApiHttpClientTest, ARepeatThatFailsAgainGivesTheCallerTheFirst401WithoutASecondRefresh)
{
    signIn();
    adapter->setHandler([this](const ApiRequest& r) {
        if (r.path == kHttpRefresh)
            return FakeSendAdapter::answer(200, R"({"accessToken":"still-bad","refreshToken":"refresh-2"})");
        return FakeSendAdapter::answer(401, QByteArray::number(++passes));
    });
    auto probe = finish(client->transport()->send(clientGet(kHttpMe)));
    const auto error = probe->errorAs<ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 401);
    EXPECT_EQ(error->response()->body, QByteArray("1"));
    EXPECT_EQ(adapter->countTo(kHttpRefresh), 1);
    EXPECT_EQ(adapter->countTo(kHttpMe), 2);
    EXPECT_TRUE(navigations.isEmpty());
}

TEST_F(ApiHttpClientTest, TwentyConcurrent401sShareOneRefresh)
{
    signIn();
    serveRefresh();
    adapter->holdWhen([](const ApiRequest& r) { return r.path == kHttpRefresh; });
    std::vector<std::shared_ptr<qm::testing::HttpProbe<RawResponse>>> probes;
    for (int i = 0; i < 20; ++i)
        probes.push_back(startTask(client->transport()->send(clientGet(kHttpMe))));
    // The adapter answers each request at once, so its 401 meets the refresh held in flight;
    // a second refresh would be recorded here before the hold ends.
    ASSERT_TRUE(
        spinUntil([this] { return adapter->countTo(kHttpMe) == 20 && adapter->countTo(kHttpRefresh) == 1; }));
    ASSERT_TRUE(client->refreshing());
    adapter->release();
    ASSERT_TRUE(spinUntil([&probes] {
        for (const auto& p : probes)
            if (!p->done) return false;
        return true;
    }));
    for (const auto& p : probes)
        EXPECT_TRUE(p->value);
    EXPECT_EQ(adapter->countTo(kHttpRefresh), 1);
    EXPECT_EQ(adapter->countTo(kHttpMe), 40);
}

// The 401s come back one after another while the refresh answers at once: those that arrive
// after the refresh has finished are repeated with the new token, never refreshed again.
TEST_F(ApiHttpClientTest, Late401sAfterAFinishedRefreshAreRepeatedWithoutASecondRefresh)
{
    serveRefresh();
    int sentWithOldToken = 0;
    adapter->delayBy([&sentWithOldToken](const ApiRequest& r) {
        if (r.path != kHttpMe || httpBearerOf(r) != "Bearer old-access") return std::chrono::milliseconds(0);
        return std::chrono::milliseconds(sentWithOldToken++ % 20);
    });
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        signIn();
        sentWithOldToken = 0;
        const int refreshesBefore = adapter->countTo(kHttpRefresh);
        std::vector<std::shared_ptr<qm::testing::HttpProbe<RawResponse>>> probes;
        for (int i = 0; i < 20; ++i)
            probes.push_back(startTask(client->transport()->send(clientGet(kHttpMe))));
        ASSERT_TRUE(spinUntil([&probes] {
            for (const auto& p : probes)
                if (!p->done) return false;
            return true;
        }));
        for (const auto& p : probes)
            EXPECT_TRUE(p->value);
        EXPECT_EQ(adapter->countTo(kHttpRefresh) - refreshesBefore, 1);
    }
}

TEST_F(ApiHttpClientTest, A401FromAnEndedSessionIsPassedOnWithoutRefreshOrSignOut)
{
    signIn();
    addStep(qm::SignOutSlot::ChatSession, QStringLiteral("chatSession"));
    adapter->holdWhen([](const ApiRequest& r) { return r.path == kHttpMe; });
    adapter->setHandler([](const ApiRequest&) { return FakeSendAdapter::answer(401); });
    auto probe = startTask(client->transport()->send(clientGet(kHttpMe)));
    ASSERT_TRUE(spinUntil([this] { return adapter->countTo(kHttpMe) == 1; }));
    signIn(QStringLiteral("other-access"), QStringLiteral("other-refresh")); // a new session meanwhile
    adapter->release();
    ASSERT_TRUE(spinUntil([probe] { return probe->done; }));
    EXPECT_EQ(probe->errorAs<ApiException>()->statusCode(), 401);
    EXPECT_EQ(adapter->countTo(kHttpRefresh), 0);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(store->entries().value(TokenStorageService::refreshTokenKey), QStringLiteral("other-refresh"));
}

TEST_F(ApiHttpClientTest, ASignInDuringTheRefreshDropsItsAnswerAndTheRepeat)
{
    signIn();
    serveRefresh();
    adapter->holdWhen([](const ApiRequest& r) { return r.path == kHttpRefresh; });
    auto probe = startTask(client->transport()->send(clientGet(kHttpMe)));
    ASSERT_TRUE(spinUntil([this] { return adapter->countTo(kHttpRefresh) == 1; }));
    signIn(QStringLiteral("other-access"), QStringLiteral("other-refresh"));
    adapter->release();
    ASSERT_TRUE(spinUntil([probe] { return probe->done; }));
    EXPECT_EQ(probe->errorAs<ApiException>()->statusCode(), 401);
    EXPECT_EQ(adapter->countTo(kHttpMe), 1);
    EXPECT_EQ(store->entries().value(TokenStorageService::refreshTokenKey), QStringLiteral("other-refresh"));
}

TEST_F(ApiHttpClientTest, ARefusedRefreshEndsTheSessionInItsOrder)
{
    signIn();
    serveRefresh(401);
    addStep(qm::SignOutSlot::AttentionCentre, QStringLiteral("attention")); // registered out of order
    addStep(qm::SignOutSlot::AppLockForget, QStringLiteral("appLock"));
    addStep(qm::SignOutSlot::SpaceCache, QStringLiteral("space"));
    addStep(qm::SignOutSlot::ChatSession, QStringLiteral("chatSession"));
    addStep(qm::SignOutSlot::ChatPolicy, QStringLiteral("chatPolicy"));
    addStep(qm::SignOutSlot::ReviewCodes, QStringLiteral("reviewCodes"));
    addStep(qm::SignOutSlot::QuestionFigures, QStringLiteral("figures"));
    addStep(qm::SignOutSlot::AvatarPictures, QStringLiteral("avatars"));
    addStep(qm::SignOutSlot::GlanceRefresh, QStringLiteral("glance"));
    // Steps only the user's own sign-out runs.
    addStep(qm::SignOutSlot::PendingTests, QStringLiteral("pendingTests"));
    addStep(qm::SignOutSlot::PushStop, QStringLiteral("push"));
    // The authentication service keeps its profile and is told why the session ended.
    QTemporaryDir folder;
    const std::unique_ptr<qm::KeyValueBox> box =
        qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
    auto auth = registry.put(
        std::make_shared<qm::AuthService>(std::make_shared<qm::api::AuthApi>(client->transport()),
                                          std::make_shared<qm::api::UsersApi>(client->transport()), tokens,
                                          std::make_unique<qm::SignOutMarker>(*box)));
    qm::api::UserProfile profile;
    profile.id = QStringLiteral("u7");
    auth->cachedProfile().set(profile);
    auto stepLog = log;
    auto noticeWatch = auth->sessionEndedNotice().subscribe([stepLog](const std::optional<QString>& text) {
        stepLog->append(QStringLiteral("notice ") + text.value_or(QStringLiteral("-")));
    });
    qm::KeptAlive::put<KeptForSignOut>([stepLog] { return std::make_shared<KeptForSignOut>(stepLog); },
                                       registry);
    const qint64 epochBefore = tokens->sessionEpoch();

    auto probe = finish(client->transport()->send(clientGet(kHttpMe)));
    EXPECT_EQ(probe->errorAs<ApiException>()->statusCode(), 401);
    EXPECT_EQ(*log, (QStringList{"appLock u7", "space", "keptAlive", "chatSession", "chatPolicy",
                                 "reviewCodes", "figures", "avatars", "glance", "attention",
                                 "notice Your session expired. Please sign in again.", "navigate /login"}));
    EXPECT_EQ(auth->cachedUserId(), QStringLiteral("u7"));
    EXPECT_GT(tokens->sessionEpoch(), epochBefore);
    EXPECT_FALSE(store->entries().contains(TokenStorageService::refreshTokenKey));
    EXPECT_FALSE(store->entries().contains(TokenStorageService::accessTokenKey));
    EXPECT_FALSE(registry.isRegistered<KeptForSignOut>());
}

TEST_F(ApiHttpClientTest, NoRefreshTokenEndsTheSessionButASignedOutPageStays)
{
    store->setEntry(TokenStorageService::accessTokenKey, QStringLiteral("old-access"));
    serveRefresh();
    currentPath = QStringLiteral("/review/session?code=1");
    auto probe = finish(client->transport()->send(clientGet(kHttpMe)));
    EXPECT_EQ(probe->errorAs<ApiException>()->statusCode(), 401);
    EXPECT_EQ(adapter->countTo(kHttpRefresh), 0);
    EXPECT_TRUE(navigations.isEmpty());
    EXPECT_TRUE(store->entries().isEmpty());
}

TEST_F(ApiHttpClientTest, ABackgroundClientNeverEndsTheSession)
{
    makeClient(true);
    signIn();
    serveRefresh(401);
    addStep(qm::SignOutSlot::ChatSession, QStringLiteral("chatSession"));
    auto probe = finish(client->transport()->send(clientGet(kHttpMe)));
    EXPECT_EQ(probe->errorAs<ApiException>()->statusCode(), 401);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(store->entries().value(TokenStorageService::refreshTokenKey), QStringLiteral("refresh-1"));
}

TEST_F(ApiHttpClientTest, AnotherRefreshFailureKeepsTheSessionAndFailsTheRequestWithIt)
{
    signIn();
    serveRefresh(500);
    auto probe = finish(client->transport()->send(clientGet(kHttpMe)));
    const auto error = probe->errorAs<ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 500);
    EXPECT_EQ(error->request().path, kHttpMe); // aimed at the waiting request
    EXPECT_TRUE(navigations.isEmpty());
    EXPECT_EQ(store->entries().value(TokenStorageService::refreshTokenKey), QStringLiteral("refresh-1"));
}

RawResponse clientPolicy409(const char* code = "CHAT_POLICY_REQUIRED",
                            const char* details = R"({"policyVersion":"7"})")
{
    return FakeSendAdapter::answer(409, QByteArray(R"({"code":")") + code +
                                            R"(","message":"agree first","details":)" + details + "}");
}

TEST_F(ApiHttpClientTest, AChatPolicy409AsksTheGateOnceAndRepeatsOnAgreement)
{
    signIn();
    auto gate = std::make_shared<FakePolicyGate>();
    registry.put<qm::ChatPolicyGate>(gate);
    int calls = 0;
    adapter->setHandler([&calls](const ApiRequest&) {
        return ++calls == 1 ? clientPolicy409() : FakeSendAdapter::answer(200, "posted");
    });
    auto agreed = finish(client->transport()->send(clientGet(kHttpMe)));
    ASSERT_TRUE(agreed->value);
    EXPECT_EQ(agreed->value->body, QByteArray("posted"));
    ASSERT_EQ(gate->asked.size(), 1u);
    EXPECT_EQ(gate->asked[0], 7);
    EXPECT_TRUE(adapter->requests().last().options.extra.value(chatPolicyRetried).toBool());

    // A second 409 on the repeat reaches the caller; the gate is asked only once more overall.
    adapter->setHandler([](const ApiRequest&) { return clientPolicy409("CHAT_POLICY_REQUIRED", "{}"); });
    auto again = finish(client->transport()->send(clientGet(kHttpMe)));
    EXPECT_EQ(again->errorAs<ApiException>()->statusCode(), 409);
    ASSERT_EQ(gate->asked.size(), 2u);
    EXPECT_EQ(gate->asked[1], std::nullopt);

    // Declined: the 409 reaches the caller.
    gate->agree = false;
    auto declined = finish(client->transport()->send(clientGet(kHttpMe)));
    EXPECT_EQ(declined->errorAs<ApiException>()->statusCode(), 409);
}

TEST_F(ApiHttpClientTest, A409IsPassedOnUnaskedWithoutAGateForOtherCodesAndInTheBackground)
{
    signIn();
    adapter->setHandler([](const ApiRequest&) { return clientPolicy409(); });
    auto noGate = finish(client->transport()->send(clientGet(kHttpMe)));
    EXPECT_EQ(noGate->errorAs<ApiException>()->statusCode(), 409);
    EXPECT_EQ(adapter->requests().size(), 1);

    auto gate = std::make_shared<FakePolicyGate>();
    registry.put<qm::ChatPolicyGate>(gate);
    adapter->setHandler([](const ApiRequest&) { return clientPolicy409("CONFLICT"); });
    auto otherCode = finish(client->transport()->send(clientGet(kHttpMe)));
    EXPECT_EQ(otherCode->errorAs<ApiException>()->statusCode(), 409);

    // Stamped with an ended session: no question.
    adapter->setHandler([](const ApiRequest&) { return clientPolicy409(); });
    adapter->holdWhen([](const ApiRequest&) { return true; });
    auto stale = startTask(client->transport()->send(clientGet(kHttpMe)));
    ASSERT_TRUE(spinUntil([this] { return adapter->requests().size() == 3; }));
    ASSERT_TRUE(finish(tokens->clear())->done);
    adapter->release();
    ASSERT_TRUE(spinUntil([stale] { return stale->done; }));
    EXPECT_EQ(stale->errorAs<ApiException>()->statusCode(), 409);

    makeClient(true);
    auto background = finish(client->transport()->send(clientGet(kHttpMe)));
    EXPECT_EQ(background->errorAs<ApiException>()->statusCode(), 409);
    EXPECT_TRUE(gate->asked.empty());
}

TEST(ApiHttpClientBaseUrl, TellsALocalMachineAddress)
{
    struct Case
    {
        const char* url;
        bool local;
    };
    const Case cases[] = {
        {"http://127.0.0.1:18480", true},
        {"https://localhost/api", true},
        {"http://[::1]:8080", true},
        {"http://0.0.0.0", true},
        {"https://api.quillmere.example", false},
        {"http://127.0.0.2", false},
        {"not a url at all", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::isMisconfiguredReleaseBaseUrl(QString::fromLatin1(c.url)), c.local) << c.url;
}

} // namespace
