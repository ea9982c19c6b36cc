// The authentication service over the real HTTP client and a fake adapter: sign-in and its
// failures, the interrupted sign-out, the user's sign-out (server revocation, a newer sign-in
// stepping in, the order of the per-user clearing), the erased account, the device hand-over,
// the profile and its counts, the roles, and the account calls.
#include "app/core/session/auth_service.h"

#include "app/core/cache/cache_service.h"
#include "app/core/cache/cache_store.h"
#include "app/core/common/kept_alive.h"
#include "app/core/http/api_http_client.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "qt_printers.h"
#include "sign_out_probe.h"

#include "box_settle.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using qm::AuthService;
using qm::SignOutSlot;
using qm::TokenStorageService;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;
using qm::testing::FakeSendAdapter;
constexpr auto authBearerOf = &FakeSendAdapter::bearerOf;
using qm::testing::finish;
using qm::testing::spinUntil;
using qm::testing::startTask;

const QString kLogin = QStringLiteral("/api/v1/auth/login");
const QString kLogout = QStringLiteral("/api/v1/auth/logout");
const QString kAuthRefresh = QStringLiteral("/api/v1/auth/refresh");
const QString kAuthMe = QStringLiteral("/api/v1/users/me");
const QByteArray kTokens = R"({"accessToken":"access-1","refreshToken":"refresh-1","expiresIn":900})";

QJsonObject bodyOf(const ApiRequest& request)
{
    return QJsonDocument::fromJson(request.body.value_or(QByteArray())).object();
}

QByteArray profileJson(const QString& id, const QString& roles = QStringLiteral("[]"))
{
    return QStringLiteral(R"({"id":"%1","email":"%1@example.org","displayName":"User %1","roles":%2})")
                              .arg(id, roles)
                              .toUtf8();
}

// What the device hand-over question answers, and how often it was asked.
struct Handover
{
    enum class Answer { Yes, No, Fails };
    Answer answer = Answer::Yes;
    std::vector<int> asked;
};

QCoro::Task<bool> answerHandover(std::shared_ptr<Handover> handover, int unsent)
{
    handover->asked.push_back(unsent);
    if (handover->answer == Handover::Answer::Fails)
        throw std::runtime_error("the question could not be shown");
    co_return handover->answer == Handover::Answer::Yes;
}

class KeptUntilSignOut : public qm::Lifecycle
{
public:
    explicit KeptUntilSignOut(std::shared_ptr<QStringList> log) : _log(std::move(log)) {}
    void onClose() override { _log->append(QStringLiteral("keptAlive")); }

private:
    std::shared_ptr<QStringList> _log;
};

class RecordingUserListener : public qm::SignedInUserListener
{
public:
    void setUser(std::optional<QString> userId) override
    {
        users.append(userId.value_or(QStringLiteral("-")));
    }
    QStringList users;
};

class AuthServiceTest : public ::testing::Test
{
protected:
    // The box's queued file work finishes while the fake clock it waits on lives.
    void TearDown() override { qm::testing::settleBox(*box); }

    void SetUp() override
    {
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        qm::ApiHttpClient::Options options;
        options.adapter = adapter;
        options.registry = &registry;
        options.returnToSignIn = [this] { navigations.append(QStringLiteral("/login")); };
        client = std::make_unique<qm::ApiHttpClient>(tokens, options);

        AuthService::Options authOptions;
        authOptions.registry = &registry;
        const auto question = handover;
        authOptions.askHandover = [question](int unsent) { return answerHandover(question, unsent); };
        auth = registry.put(
            std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(client->transport()),
                                          std::make_shared<qm::api::UsersApi>(client->transport()), tokens,
                                          std::make_unique<qm::SignOutMarker>(*box), authOptions));
        serve();
    }

    // The service as the fake adapter plays it; `answers` overrides a path.
    void serve()
    {
        adapter->setHandler([this](const ApiRequest& r) {
            if (answers.count(r.path)) return answers[r.path](r);
            if (r.path == kLogin) return FakeSendAdapter::answer(200, kTokens);
            if (r.path == kAuthMe) return FakeSendAdapter::answer(200, profileJson(meId, meRoles));
            if (r.path == kLogout) return FakeSendAdapter::answer(200);
            return FakeSendAdapter::answer(200);
        });
    }

    void answer(const QString& path, int status, QByteArray body = {})
    {
        answers[path] = [status, body](const ApiRequest&) { return FakeSendAdapter::answer(status, body); };
    }

    void signIn()
    {
        auto probe = finish(auth->login(QStringLiteral("a@example.org"), QStringLiteral("secret")));
        ASSERT_TRUE(probe->succeeded());
    }

    void fetchProfile() { ASSERT_TRUE(finish(auth->fetchMe(false))->succeeded()); }

    std::shared_ptr<qm::CacheService> addCache(const QString& scope, int unsentWork)
    {
        auto cache = registry.put(std::make_shared<qm::CacheService>(cacheStore, *box));
        EXPECT_TRUE(finish(cache->setUserScope(scope))->succeeded());
        cacheStore->otherRows = 5; // after the scope change, which wipes
        cacheStore->unsentWork = unsentWork;
        return cache;
    }

    void addStep(SignOutSlot slot, const QString& name)
    {
        qm::testing::addLoggingStep(registry, slot, name, log);
    }

    bool markerPending() const { return box->get(qm::SignOutMarker::key).toBool(false); }

    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<TokenStorageService> tokens = std::make_shared<TokenStorageService>(store);
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    std::shared_ptr<qm::MemoryCacheStore> cacheStore = std::make_shared<qm::MemoryCacheStore>();
    std::shared_ptr<Handover> handover = std::make_shared<Handover>();
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<AuthService> auth;
    std::map<QString, std::function<RawResponse(const ApiRequest&)>> answers;
    QString meId = QStringLiteral("u1");
    QString meRoles = QStringLiteral("[]");
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    QStringList navigations;
};

// --- Sign-in ---

TEST_F(AuthServiceTest, ASignInStoresANewSessionAndFinishesAnEarlierSignOutNote)
{
    store->setEntry(TokenStorageService::appLockKey, QStringLiteral("{\"old\":true}"));
    box->put(qm::SignOutMarker::key, true);
    const qint64 epoch = tokens->sessionEpoch();

    signIn();

    const ApiRequest& sent = adapter->requests().at(0);
    EXPECT_EQ(sent.path, kLogin);
    EXPECT_EQ(bodyOf(sent).value("email").toString(), QStringLiteral("a@example.org"));
    EXPECT_EQ(bodyOf(sent).value("password").toString(), QStringLiteral("secret"));
    EXPECT_TRUE(authBearerOf(sent).isEmpty());
    EXPECT_EQ(store->entries().value(TokenStorageService::accessTokenKey), QStringLiteral("access-1"));
    EXPECT_EQ(store->entries().value(TokenStorageService::refreshTokenKey), QStringLiteral("refresh-1"));
    EXPECT_FALSE(store->entries().contains(TokenStorageService::appLockKey));
    EXPECT_GT(tokens->sessionEpoch(), epoch);
    EXPECT_EQ(auth->signInCount(), 1);
    EXPECT_FALSE(markerPending());
}

TEST_F(AuthServiceTest, ASignInAnswerWithoutBothTokensFailsAndStoresNothing)
{
    const std::vector<QByteArray> bodies{R"({"accessToken":"a"})", R"({"refreshToken":"r"})", "", "{}"};
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        answer(kLogin, 200, body);
        auto probe = finish(auth->login(QStringLiteral("a@example.org"), QStringLiteral("secret")));
        ASSERT_TRUE(probe->failed());
        EXPECT_EQ(probe->errorAs<ApiException>()->kind(), ApiExceptionKind::Unknown);
        EXPECT_TRUE(store->entries().isEmpty());
        EXPECT_EQ(auth->signInCount(), 0);
    }
}

TEST_F(AuthServiceTest, ARefusedSignInPassesTheServersFailureOn)
{
    answer(kLogin, 401, R"({"code":"BAD_CREDENTIALS","message":"Wrong email or password."})");
    auto probe = finish(auth->login(QStringLiteral("a@example.org"), QStringLiteral("wrong")));
    ASSERT_TRUE(probe->failed());
    EXPECT_EQ(probe->errorAs<ApiException>()->statusCode(), 401);
    EXPECT_EQ(adapter->countTo(kAuthRefresh), 0); // a public path is never refreshed
    EXPECT_TRUE(store->entries().isEmpty());
}

TEST_F(AuthServiceTest, TokensThatCannotBeSavedFailTheSignInAndTheNextCheckFinishesTheClearing)
{
    store->setFailure(qm::SecureStoreError::Kind::Unavailable);
    auto probe = finish(auth->login(QStringLiteral("a@example.org"), QStringLiteral("secret")));
    ASSERT_TRUE(probe->failed());
    EXPECT_TRUE(probe->errorAs<qm::SecureStoreError>());
    // The clearing started by the failure could not delete either: its note stays.
    ASSERT_TRUE(spinUntil([this] { return markerPending(); }));

    store->clearFailure();
    store->setEntry(TokenStorageService::refreshTokenKey, QStringLiteral("half-written"));
    auto check = finish(auth->hasSession());
    EXPECT_EQ(check->value, false);
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_FALSE(markerPending());
}

// --- The session check ---

TEST_F(AuthServiceTest, AnInterruptedSignOutIsFinishedByTheNextSessionCheck)
{
    signIn();
    box->put(qm::SignOutMarker::key, true); // the note was written, then the application stopped
    auto check = finish(auth->hasSession());
    EXPECT_EQ(check->value, false);
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_FALSE(markerPending());
    EXPECT_EQ(finish(auth->hasSession())->value, false);
}

TEST_F(AuthServiceTest, WithoutANoteTheSessionIsWhetherARefreshTokenIsStored)
{
    EXPECT_EQ(finish(auth->hasSession())->value, false);
    signIn();
    EXPECT_EQ(finish(auth->hasSession())->value, true);
}

// --- The user's sign-out ---

TEST_F(AuthServiceTest, ASignOutTellsTheServerThenClearsEveryServiceInItsOrder)
{
    const auto crash = std::make_shared<RecordingUserListener>();
    registry.put<qm::SignedInUserListener>(crash, qm::SignedInUserListener::crashReportingTag);
    signIn();
    fetchProfile();
    auth->setSessionEndedNotice(QStringLiteral("old notice"));
    // Registered in another order than they run.
    for (const auto& [slot, name] : std::vector<std::pair<SignOutSlot, QString>>{
             {SignOutSlot::ReviewCodes, "reviewCodes"},
             {SignOutSlot::AvatarPictures, "avatars"},
             {SignOutSlot::QuestionFigures, "figures"},
             {SignOutSlot::ChatPolicy, "chatPolicy"},
             {SignOutSlot::ChatSession, "chatSession"},
             {SignOutSlot::GlanceRefresh, "glance"},
             {SignOutSlot::NameVisibility, "nameVisibility"},
             {SignOutSlot::Wayfinding, "wayfinding"},
             {SignOutSlot::AttentionCentre, "attention"},
             {SignOutSlot::NotificationCentre, "notifications"},
             {SignOutSlot::PendingTests, "pendingTests"},
             {SignOutSlot::SpaceCache, "space"},
             {SignOutSlot::AppLockForget, "appLock"},
             {SignOutSlot::PushStop, "push"},
         })
        addStep(slot, name);
    const auto kept = log;
    qm::KeptAlive::put<KeptUntilSignOut>([kept] { return std::make_shared<KeptUntilSignOut>(kept); },
                                         registry);

    auto probe = finish(auth->logout());
    EXPECT_EQ(probe->value, true);

    ASSERT_EQ(adapter->countTo(kLogout), 1);
    const ApiRequest& revocation = adapter->requests().last();
    EXPECT_EQ(revocation.path, kLogout);
    EXPECT_EQ(bodyOf(revocation).value("refreshToken").toString(), QStringLiteral("refresh-1"));
    EXPECT_EQ(authBearerOf(revocation), QByteArray("Bearer access-1"));
    EXPECT_EQ(*log, (QStringList{"push", "appLock u1", "keptAlive", "space", "pendingTests", "notifications",
                                 "attention", "wayfinding", "nameVisibility", "glance", "chatSession",
                                 "chatPolicy", "figures", "avatars", "reviewCodes"}));
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_FALSE(markerPending());
    EXPECT_FALSE(auth->cachedProfile().value());
    EXPECT_FALSE(auth->sessionEndedNotice().value());
    EXPECT_EQ(crash->users, (QStringList{"u1", "-"}));
    EXPECT_FALSE(registry.isRegistered<KeptUntilSignOut>());
}

TEST_F(AuthServiceTest, AFailedRevocationNeverBlocksTheSignOut)
{
    const std::vector<std::function<RawResponse(const ApiRequest&)>> failures{
        [](const ApiRequest&) { return FakeSendAdapter::answer(500); },
        [](const ApiRequest& r) -> RawResponse {
            throw ApiException(ApiExceptionKind::ConnectionError, r, QStringLiteral("no route"));
        },
    };
    for (const auto& failure : failures) {
        signIn();
        answers[kLogout] = failure;
        EXPECT_EQ(finish(auth->logout())->value, true);
        EXPECT_TRUE(store->entries().isEmpty());
        EXPECT_FALSE(markerPending());
    }
}

TEST_F(AuthServiceTest, ASignOutWithoutAStoredSessionSendsNothingAndStillClears)
{
    addStep(SignOutSlot::SpaceCache, QStringLiteral("space"));
    EXPECT_EQ(finish(auth->logout())->value, true);
    EXPECT_EQ(adapter->countTo(kLogout), 0);
    EXPECT_EQ(*log, QStringList{"space"});
}

TEST_F(AuthServiceTest, ASignInWhileTheServerIsToldMakesTheSignOutStepAside)
{
    signIn();
    addStep(SignOutSlot::SpaceCache, QStringLiteral("space"));
    adapter->holdWhen([](const ApiRequest& r) { return r.path == kLogout; });
    auto signOut = startTask(auth->logout());
    ASSERT_TRUE(spinUntil([this] { return adapter->countTo(kLogout) == 1; }));

    answer(kLogin, 200, R"({"accessToken":"access-2","refreshToken":"refresh-2"})");
    meId = QStringLiteral("u2");
    signIn();
    fetchProfile();
    adapter->release();
    ASSERT_TRUE(spinUntil([signOut] { return signOut->done; }));

    EXPECT_EQ(signOut->value, false);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(store->entries().value(TokenStorageService::refreshTokenKey), QStringLiteral("refresh-2"));
    EXPECT_EQ(auth->cachedUserId(), QStringLiteral("u2"));
}

TEST_F(AuthServiceTest, ARevocationRefusedAfterARefreshIsSentAgainWithTheNewToken)
{
    signIn();
    // The access token has run out: the client refreshes and repeats, but the repeat still
    // carries the old refresh token, which the refresh replaced.
    answers[kLogout] = [](const ApiRequest& r) {
        if (bodyOf(r).value("refreshToken").toString() == QStringLiteral("refresh-2") &&
                                                                         authBearerOf(r) == "Bearer access-2")
            return FakeSendAdapter::answer(200);
        return FakeSendAdapter::answer(401, R"({"code":"UNAUTHORIZED"})");
    };
    answer(kAuthRefresh, 200, R"({"accessToken":"access-2","refreshToken":"refresh-2"})");

    EXPECT_EQ(finish(auth->logout())->value, true);

    QStringList revoked;
    for (const ApiRequest& r : adapter->requests())
        if (r.path == kLogout) revoked.append(bodyOf(r).value("refreshToken").toString());
    EXPECT_EQ(revoked, (QStringList{"refresh-1", "refresh-1", "refresh-2"}));
    EXPECT_EQ(adapter->countTo(kAuthRefresh), 1);
    EXPECT_TRUE(store->entries().isEmpty());
}

TEST_F(AuthServiceTest, TokensThatCannotBeDeletedLeaveTheNoteForTheNextCheck)
{
    signIn();
    store->setFailurePredicate(
        [](qm::MemorySecureStore::Operation op, const QString&) -> std::optional<qm::SecureStoreError::Kind> {
            if (op == qm::MemorySecureStore::Operation::Remove) return qm::SecureStoreError::Kind::Failed;
            return std::nullopt;
        });
    EXPECT_EQ(finish(auth->logout())->value, true);
    EXPECT_TRUE(markerPending());

    store->clearFailure();
    EXPECT_EQ(finish(auth->hasSession())->value, false);
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_FALSE(markerPending());
}

TEST_F(AuthServiceTest, AnErasedAccountIsClearedWithoutTheServerAndWithoutTheLockOffer)
{
    signIn();
    fetchProfile();
    addStep(SignOutSlot::PushStop, QStringLiteral("push"));
    addStep(SignOutSlot::AppLockForget, QStringLiteral("appLock"));
    addStep(SignOutSlot::ChatSession, QStringLiteral("chatSession"));

    ASSERT_TRUE(finish(auth->endErasedSession())->succeeded());

    EXPECT_EQ(adapter->countTo(kLogout), 0);
    EXPECT_EQ(*log, (QStringList{"push", "appLock", "chatSession"}));
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_FALSE(auth->cachedProfile().value());
}

// --- The device hand-over ---

TEST_F(AuthServiceTest, TheDeviceIsBoundToTheAccountWithoutAQuestionWhenNoOtherAccountLeftData)
{
    // No cache service at all, a device that never had an account, the same account again.
    for (const QString& scope : {QString(), qm::CacheService::noUserScope, QStringLiteral("u1")}) {
        SCOPED_TRACE(scope.toStdString());
        std::shared_ptr<qm::CacheService> cache;
        if (!scope.isNull()) cache = addCache(scope, 2);
        signIn();
        auto probe = finish(auth->takeOverDevice());
        EXPECT_EQ(probe->value, true);
        EXPECT_TRUE(handover->asked.empty());
        if (cache) {
            EXPECT_EQ(cache->userScope(), QStringLiteral("u1"));
        }
        EXPECT_EQ(auth->cachedUserId(), QStringLiteral("u1"));
        registry.remove<qm::CacheService>({}, /*force=*/true);
    }
}

TEST_F(AuthServiceTest, AcceptingTheHandOverWipesTheOtherAccountsDataAndRecordsTheNewOne)
{
    auto cache = addCache(QStringLiteral("a"), 3);
    ASSERT_TRUE(finish(cache->write(cache->keyFor(QStringLiteral("/api/v1/tests"), {}), "[]"))->succeeded());
    addStep(SignOutSlot::GlanceRefresh, QStringLiteral("glance"));
    addStep(SignOutSlot::ReviewCodes, QStringLiteral("reviewCodes"));
    meId = QStringLiteral("b");
    signIn();

    auto probe = finish(auth->takeOverDevice());

    EXPECT_EQ(probe->value, true);
    EXPECT_EQ(handover->asked, std::vector<int>{3});
    EXPECT_EQ(cache->userScope(), QStringLiteral("b"));
    EXPECT_EQ(cacheStore->size(), 0);
    EXPECT_EQ(cacheStore->otherRows, 0);
    EXPECT_EQ(*log, (QStringList{"glance", "reviewCodes"}));
    EXPECT_EQ(store->entries().value(TokenStorageService::refreshTokenKey), QStringLiteral("refresh-1"));
}

TEST_F(AuthServiceTest, RefusingTheHandOverSignsTheNewAccountOutAndKeepsTheOtherAccountsData)
{
    auto cache = addCache(QStringLiteral("a"), 3);
    handover->answer = Handover::Answer::No;
    meId = QStringLiteral("b");
    signIn();

    auto probe = finish(auth->takeOverDevice());

    EXPECT_EQ(probe->value, false);
    EXPECT_EQ(handover->asked, std::vector<int>{3});
    EXPECT_EQ(cache->userScope(), QStringLiteral("a"));
    EXPECT_EQ(cacheStore->otherRows, 5);
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_EQ(adapter->countTo(kLogout), 1);
    EXPECT_FALSE(auth->cachedProfile().value());
}

TEST_F(AuthServiceTest, AnUnansweredHandOverSignsTheNewAccountOutAndReportsTheFailure)
{
    auto cache = addCache(QStringLiteral("a"), 1);
    handover->answer = Handover::Answer::Fails;
    meId = QStringLiteral("b");
    signIn();

    auto probe = finish(auth->takeOverDevice());

    ASSERT_TRUE(probe->failed());
    EXPECT_TRUE(probe->errorAs<std::runtime_error>());
    EXPECT_EQ(cache->userScope(), QStringLiteral("a"));
    EXPECT_EQ(cacheStore->otherRows, 5);
    // No token of the new account stays, so nothing of the old account's unsent work can go
    // out under it.
    EXPECT_TRUE(store->entries().isEmpty());
}

// --- The profile ---

TEST_F(AuthServiceTest, AFetchedProfileIsCachedBindsTheDeviceAndIsToldToTelemetry)
{
    auto cache = addCache(QStringLiteral("-"), 0);
    const auto crash = std::make_shared<RecordingUserListener>();
    const auto analytics = std::make_shared<RecordingUserListener>();
    registry.put<qm::SignedInUserListener>(crash, qm::SignedInUserListener::crashReportingTag);
    registry.put<qm::SignedInUserListener>(analytics, qm::SignedInUserListener::productAnalyticsTag);
    signIn();

    auto probe = finish(auth->fetchMe());

    ASSERT_TRUE(probe->succeeded());
    EXPECT_EQ(probe->value->id, QStringLiteral("u1"));
    EXPECT_EQ(auth->cachedUserId(), QStringLiteral("u1"));
    EXPECT_EQ(authBearerOf(adapter->requests().last()), QByteArray("Bearer access-1"));
    ASSERT_TRUE(spinUntil([cache] { return cache->userScope() == QStringLiteral("u1"); }));
    EXPECT_EQ(crash->users, QStringList{"u1"});
    EXPECT_EQ(analytics->users, QStringList{"u1"});
}

TEST_F(AuthServiceTest, AProfileAskedForBeforeALockOrSignInIsGivenButNotCached)
{
    signIn();
    const std::vector<std::function<void()>> interruptions{
        [this] { auth->lockSession(); },
        [this] { signIn(); },
    };
    for (const auto& interrupt : interruptions) {
        adapter->holdWhen([](const ApiRequest& r) { return r.path == kAuthMe; });
        auto fetch = startTask(auth->fetchMe());
        ASSERT_TRUE(spinUntil([this] { return adapter->countTo(kAuthMe) > 0; }));
        interrupt();
        adapter->release();
        ASSERT_TRUE(spinUntil([fetch] { return fetch->done; }));
        EXPECT_EQ(fetch->value->id, QStringLiteral("u1"));
        EXPECT_FALSE(auth->cachedProfile().value());
        adapter->holdWhen({});
    }
}

TEST_F(AuthServiceTest, AnAnswerWithoutAProfileFails)
{
    signIn();
    answer(kAuthMe, 200, "");
    auto probe = finish(auth->fetchMe());
    ASSERT_TRUE(probe->failed());
    EXPECT_EQ(probe->errorAs<ApiException>()->kind(), ApiExceptionKind::Unknown);
    EXPECT_FALSE(auth->cachedProfile().value());
}

TEST_F(AuthServiceTest, OnlyTheSameUsersProfileReplacesTheCachedOne)
{
    qm::api::UserProfile other;
    other.id = QStringLiteral("u2");
    auth->replaceCachedProfile(other);
    EXPECT_FALSE(auth->cachedProfile().value()); // nothing cached: nothing replaced

    signIn();
    fetchProfile();
    auth->replaceCachedProfile(other);
    EXPECT_EQ(auth->cachedUserId(), QStringLiteral("u1"));

    qm::api::UserProfile renamed = *auth->cachedProfile().value();
    renamed.displayName = QStringLiteral("New name");
    auth->replaceCachedProfile(renamed);
    EXPECT_EQ(auth->cachedProfile().value()->displayName, QStringLiteral("New name"));
}

TEST_F(AuthServiceTest, RolesAreReadFromTheCachedProfileInUpperCase)
{
    struct Case
    {
        QString roles;
        bool admin, providerOrAdmin, vet, verifyDirectory, sme;
        QStringList difficultyRoles;
    };
    const std::vector<Case> cases{
        {R"(["sme"])", false, false, true, false, true, {"SME"}},
        {R"(["Provider"])", false, true, false, false, false, {}},
        {R"(["SUPERVISOR","STUDENT"])", false, false, false, true, false, {"SUPERVISOR"}},
        {R"(["sme","curator","ADMIN"])", true, true, true, true, true, {"ADMIN", "CURATOR", "SME"}},
        {R"([])", false, false, false, false, false, {}},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roles.toStdString());
        meRoles = c.roles;
        fetchProfile();
        EXPECT_EQ(auth->isAdmin(), c.admin);
        EXPECT_EQ(auth->isProviderOrAdmin(), c.providerOrAdmin);
        EXPECT_EQ(auth->canVet(), c.vet);
        EXPECT_EQ(auth->canVerifyDirectory(), c.verifyDirectory);
        EXPECT_EQ(auth->hasGlobalRole(QStringLiteral("SME")), c.sme);
        EXPECT_EQ(auth->hasGlobalRole(QStringLiteral("sme")), c.sme);
        EXPECT_EQ(auth->difficultyReportRoles(), c.difficultyRoles);
    }

    meRoles = QStringLiteral(R"(["ADMIN"])");
    fetchProfile();
    ASSERT_TRUE(auth->isAdmin());
    auth->lockSession();
    EXPECT_FALSE(auth->isAdmin());
    EXPECT_TRUE(auth->difficultyReportRoles().isEmpty());
}

// --- Notices ---

TEST_F(AuthServiceTest, EachNoticeIsTakenOnce)
{
    auth->setSessionEndedNotice(qm::ApiHttpClient::sessionExpiredNotice);
    auth->setSignInNotice(AuthService::passwordChangedNotice);
    EXPECT_EQ(auth->takeSessionEndedNotice(), qm::ApiHttpClient::sessionExpiredNotice);
    EXPECT_EQ(auth->takeSessionEndedNotice(), std::nullopt);
    EXPECT_EQ(auth->takeSignInNotice(), AuthService::passwordChangedNotice);
    EXPECT_EQ(auth->takeSignInNotice(), std::nullopt);
}

// --- Account calls ---

TEST_F(AuthServiceTest, AccountCallsSendTheirBodiesWithoutABearerToken)
{
    signIn(); // a stored session must not leak into the open calls
    struct Call
    {
        std::function<QCoro::Task<>()> run;
        QString path;
        QJsonObject body;
    };
    const std::vector<Call> calls{
        {[this] { return auth->verifyEmail(QStringLiteral("tok")); },
         "/api/v1/auth/verify-email",
         {{"token", "tok"}}},
        {[this] { return auth->verifyEmailWithCode(QStringLiteral("a@x.org"), QStringLiteral("123456")); },
         "/api/v1/auth/verify-email/code",
         {{"email", "a@x.org"}, {"code", "123456"}}},
        {[this] { return auth->resendVerification(QStringLiteral("a@x.org")); },
         "/api/v1/auth/verify-email/resend",
         {{"email", "a@x.org"}}},
        {[this] { return auth->forgotPassword(QStringLiteral("a@x.org")); },
         "/api/v1/auth/password/forgot",
         {{"email", "a@x.org"}}},
        {[this] {
             return auth->resetPasswordWithCode(
                 QStringLiteral("a@x.org"), QStringLiteral("654321"), QStringLiteral("n3w-pass"));
         },
         "/api/v1/auth/password/reset/code",
         {{"email", "a@x.org"}, {"code", "654321"}, {"newPassword", "n3w-pass"}}},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.path.toStdString());
        ASSERT_TRUE(finish(call.run())->succeeded());
        const ApiRequest& sent = adapter->requests().last();
        EXPECT_EQ(sent.path, call.path);
        EXPECT_EQ(QString::fromLatin1(sent.method), QStringLiteral("POST"));
        EXPECT_EQ(bodyOf(sent), call.body);
        EXPECT_TRUE(authBearerOf(sent).isEmpty());

        answer(call.path, 400, R"({"code":"INVALID_CODE","message":"That code is not right."})");
        auto failed = finish(call.run());
        EXPECT_EQ(failed->errorAs<ApiException>()->statusCode(), 400);
    }
}

TEST_F(AuthServiceTest, RegistrationGivesTheNewProfileAndMakesNoSession)
{
    answer(QStringLiteral("/api/v1/auth/register"), 201, profileJson(QStringLiteral("n1")));
    auto probe =
        finish(auth->register_(QStringLiteral("Ada"), QStringLiteral("ada@x.org"), QStringLiteral("pw")));
    ASSERT_TRUE(probe->succeeded());
    EXPECT_EQ(probe->value->id, QStringLiteral("n1"));
    EXPECT_EQ(bodyOf(adapter->requests().last()),
              (QJsonObject{{"email", "ada@x.org"}, {"password", "pw"}, {"displayName", "Ada"}}));
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_FALSE(auth->cachedProfile().value());

    answer(QStringLiteral("/api/v1/auth/register"), 201, "");
    EXPECT_EQ(
        finish(auth->register_(QStringLiteral("Ada"), QStringLiteral("ada@x.org"), QStringLiteral("pw")))
                                   ->errorAs<ApiException>()
                                   ->kind(),
               ApiExceptionKind::Unknown);
}

TEST_F(AuthServiceTest, EmailCodesAreAvailableOnlyWhenTheServerAnswers204)
{
    const QString path = QStringLiteral("/api/v1/auth/email-codes/available");
    const std::vector<std::pair<std::function<RawResponse(const ApiRequest&)>, bool>> cases{
        {[](const ApiRequest&) { return FakeSendAdapter::answer(204); }, true},
        {[](const ApiRequest&) { return FakeSendAdapter::answer(200, R"({"available":true})"); }, false},
        {[](const ApiRequest&) { return FakeSendAdapter::answer(404); }, false},
        {[](const ApiRequest& r) -> RawResponse {
             throw ApiException(ApiExceptionKind::ConnectionError, r, QStringLiteral("unreachable"));
         },
         false},
    };
    for (const auto& [serve, expected] : cases) {
        answers[path] = serve;
        auto probe = finish(auth->emailCodesAvailable());
        ASSERT_TRUE(probe->succeeded());
        EXPECT_EQ(*probe->value, expected);
    }
}

} // namespace
