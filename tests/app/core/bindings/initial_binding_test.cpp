// The global registrations: what is registered, that every API group sends through the one
// hook chain in its order (client hooks, response cache, server clock), and that the pieces
// reach each other through the registry (the forced sign-out tells the authentication service).
#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/bindings/initial_binding.h"
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/flash/flash_service.h"
#include "app/core/flash/question_figure_service.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/local_db/app_database.h"
#include "app/core/study_bank/exam_format_service.h"
#include "app/core/study_bank/generation_tracker_service.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/test_review/pending_tests_service.h"
#include "app/core/test_review/review_service.h"
#include "app/core/test_review/test_service.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/app_lock/biometric_service.h"
#include "app/core/cache/cache_service.h"
#include "app/core/cache/cache_store.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/deep_links/deep_link_service.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/glance/attention_center_service.h"
#include "app/core/glance/attention_service.h"
#include "app/core/glance/glance_refresh_service.h"
#include "app/core/glance/glance_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/notifications/desktop_notifier_service.h"
#include "app/core/notifications/exam_alert_service.h"
#include "app/core/notifications/notification_center_service.h"
#include "app/core/notifications/notification_service.h"
#include "app/core/notifications/push_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/product_analytics_service.h"
#include "app/core/preferences/test_player_preference_service.h"
#include "app/core/preferences/text_scale_service.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/server_clock.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/updater/crash_reporting_service.h"
#include "app/core/updater/update_service.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/devices_api.h"
#include "quillmere_api_client/api/glance_api.h"
#include "quillmere_api_client/api/jobs_api.h"
#include "quillmere_api_client/api/leaderboard_api.h"
#include "quillmere_api_client/api/users_api.h"

#include "box_settle.h"
#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::testing::FakeSendAdapter;
constexpr auto bindingBearerOf = &FakeSendAdapter::bearerOf;
using qm::testing::finish;

const QString kBindingMe = QStringLiteral("/api/v1/users/me");
const QString kLeaderboard = QStringLiteral("/api/v1/groups/g1/leaderboard");
const QByteArray kServerDate = "Tue, 03 Jun 2025 10:00:00 GMT";

class InitialBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.setNow(QDateTime(QDate(2025, 6, 3), QTime(9, 0), Qt::UTC));
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        adapter->setHandler([this](const ApiRequest& r) {
            ++served;
            auto answer =
                FakeSendAdapter::answer(status, r.path == kBindingMe ? QByteArray(R"({"id":"u1"})") : "{}");
            answer.headers.append({"Date", kServerDate});
            return answer;
        });
    }

    // The box's queued file work finishes while the fake clock it waits on lives.
    void TearDown() override { qm::testing::settleBox(*box); }

    void bind(bool withCache = true)
    {
        qm::InitialBinding::Inputs inputs;
        inputs.defaultBox = box.get();
        inputs.secureStore = secureStore;
        if (withCache) inputs.cacheStore = cacheStore;
        qm::AppDatabase::Options databaseOptions;
        databaseOptions.supportDir = folder.path();
        databaseOptions.documentsDir = folder.path() + QStringLiteral("/documents");
        inputs.database = std::make_shared<qm::AppDatabase>(databaseOptions);
        inputs.adapter = adapter;
        inputs.registry = &registry;
        qm::InitialBinding::dependencies(inputs);
    }

    qm::FakeClock clock;
    qm::ScopedClockOverride useClock{clock};
    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::MemorySecureStore> secureStore = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::MemoryCacheStore> cacheStore = std::make_shared<qm::MemoryCacheStore>();
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    qm::ServiceRegistry registry;
    int status = 200;
    int served = 0;
};

TEST_F(InitialBindingTest, RegistersTheLongLivedObjectsPermanently)
{
    bind();
    EXPECT_TRUE(registry.isConstructed<qm::TokenStorageService>());
    EXPECT_TRUE(registry.isConstructed<qm::ApiHttpClient>());
    EXPECT_TRUE(registry.isConstructed<qm::CacheService>());
    EXPECT_TRUE(registry.isConstructed<qm::NetworkStatusService>());
    EXPECT_TRUE(registry.isConstructed<qm::ServerClock>());
    EXPECT_TRUE(registry.isConstructed<qm::AuthService>());
    // The first and last group of the block, the two without operations, and the glance group.
    EXPECT_TRUE(registry.isConstructed<qm::api::AuthApi>());
    EXPECT_TRUE(registry.isConstructed<qm::api::CurationsApi>());
    EXPECT_TRUE(registry.isConstructed<qm::api::JobsApi>());
    EXPECT_TRUE(registry.isConstructed<qm::api::DevicesApi>());
    EXPECT_TRUE(registry.isConstructed<qm::api::GlanceApi>());
    // The services of the shell's foundation, each under its own type.
    EXPECT_TRUE(registry.isConstructed<qm::CrashReportingService>());
    EXPECT_TRUE(registry.isConstructed<qm::ProductAnalyticsService>());
    EXPECT_TRUE(registry.isConstructed<qm::BiometricService>());
    EXPECT_TRUE(registry.isConstructed<qm::BiometricPreferenceService>());
    EXPECT_TRUE(registry.isConstructed<qm::TestPlayerPreferenceService>());
    EXPECT_TRUE(registry.isConstructed<qm::VaskerPreferenceService>());
    EXPECT_TRUE(registry.isConstructed<qm::AppLifecycleService>());
    EXPECT_TRUE(registry.isConstructed<qm::FeatureFlagService>());
    EXPECT_TRUE(registry.isConstructed<qm::AppLockService>());
    EXPECT_TRUE(registry.isConstructed<qm::WayfindingService>());
    EXPECT_TRUE(registry.isConstructed<qm::NotificationService>());
    EXPECT_TRUE(registry.isConstructed<qm::NotificationCenterService>());
    EXPECT_TRUE(registry.isConstructed<qm::AttentionService>());
    EXPECT_TRUE(registry.isConstructed<qm::AttentionCenterService>());
    EXPECT_TRUE(registry.isConstructed<qm::PushService>());
    EXPECT_TRUE(registry.isConstructed<qm::DesktopNotifierService>());
    EXPECT_TRUE(registry.isConstructed<qm::SessionWarmupService>());
    EXPECT_TRUE(registry.isConstructed<qm::TextScaleService>());
    EXPECT_TRUE(registry.isConstructed<qm::GlanceService>());
    EXPECT_TRUE(registry.isConstructed<qm::GlanceRefreshService>());
    EXPECT_TRUE(registry.isConstructed<qm::ExamAlertService>());
    EXPECT_TRUE(registry.isConstructed<qm::DeepLinkService>());
    EXPECT_TRUE(registry.isConstructed<qm::PendingInviteService>());
    EXPECT_TRUE(registry.isConstructed<qm::UpdateService>());
    EXPECT_TRUE(registry.isConstructed<qm::GuidedStudyService>());
    EXPECT_TRUE(registry.isConstructed<qm::ExamFormatService>());
    // The study services answer the core code's slices of them with the same instance.
    EXPECT_EQ(std::dynamic_pointer_cast<qm::QuestionAssetResolver>(registry.find<qm::QuestionBankService>()),
              registry.find<qm::QuestionAssetResolver>());
    EXPECT_EQ(
        std::dynamic_pointer_cast<qm::GenerationJobsSource>(registry.find<qm::GenerationTrackerService>()),
        registry.find<qm::GenerationJobsSource>());
    EXPECT_EQ(std::dynamic_pointer_cast<qm::QuestionFigureStore>(registry.find<qm::QuestionFigureService>()),
              registry.find<qm::QuestionFigureStore>());
    EXPECT_EQ(std::dynamic_pointer_cast<qm::PendingTestsRefresher>(registry.find<qm::PendingTestsService>()),
              registry.find<qm::PendingTestsRefresher>());
    EXPECT_EQ(std::dynamic_pointer_cast<qm::FlashSummarySource>(registry.find<qm::FlashService>()),
              registry.find<qm::FlashSummarySource>());
    EXPECT_TRUE(registry.isConstructed<qm::TestService>());
    EXPECT_TRUE(registry.isConstructed<qm::AttemptService>());
    EXPECT_TRUE(registry.isConstructed<qm::DisputeService>());
    EXPECT_TRUE(registry.isConstructed<qm::AnalyticsService>());
    EXPECT_EQ(std::dynamic_pointer_cast<qm::ScoreChangeHook>(registry.find<qm::ScoreChangeService>()),
              registry.find<qm::ScoreChangeHook>());
    EXPECT_TRUE(registry.isConstructed<qm::ReviewService>());
    EXPECT_TRUE(registry.isConstructed<qm::AppLockController>());
    // Crash reporting also hears who signs in.
    EXPECT_NE(registry.findOrNull<qm::SignedInUserListener>(qm::SignedInUserListener::crashReportingTag),
              nullptr);
    // The services with per-user state join both sign-outs.
    for (const qm::SignOutSlot slot :
         {qm::SignOutSlot::AppLockForget, qm::SignOutSlot::Wayfinding, qm::SignOutSlot::NotificationCentre,
          qm::SignOutSlot::AttentionCentre, qm::SignOutSlot::PushStop, qm::SignOutSlot::GlanceRefresh,
          qm::SignOutSlot::SpaceCache, qm::SignOutSlot::NameVisibility, qm::SignOutSlot::AvatarPictures,
          qm::SignOutSlot::ChatSession, qm::SignOutSlot::ChatPolicy, qm::SignOutSlot::QuestionFigures,
          qm::SignOutSlot::ReviewCodes, qm::SignOutSlot::PendingTests, qm::SignOutSlot::FlashMemory,
          qm::SignOutSlot::GenerationJobs, qm::SignOutSlot::AttemptSends, qm::SignOutSlot::ResumableUploads})
        EXPECT_NE(registry.findOrNull<qm::SignOutStep>(qm::signOutTag(slot)), nullptr)
            << qm::signOutTag(slot).toStdString();

    EXPECT_FALSE(registry.remove<qm::AuthService>()); // only a forced removal takes it
    EXPECT_TRUE(registry.isRegistered<qm::AuthService>());
}

// The services that clear the device for another account reach the cache through their API
// group's chain, and the cache calls them: the cache's hold on them may not keep them for ever,
// and nothing that outlives the registry (the cost texts' rate lookup) keeps the chain.
TEST_F(InitialBindingTest, TheServicesTheCacheClearsGoWithTheirRegistry)
{
    bind();
    const std::weak_ptr<qm::AvatarPictureService> avatars = registry.find<qm::AvatarPictureService>();
    const std::weak_ptr<qm::QuestionFigureService> figures = registry.find<qm::QuestionFigureService>();
    const std::weak_ptr<qm::ReviewService> review = registry.find<qm::ReviewService>();
    const std::weak_ptr<qm::ChatAttachmentService> chatPictures = registry.find<qm::ChatAttachmentService>();
    const std::weak_ptr<qm::CacheService> cache = registry.find<qm::CacheService>();
    const std::weak_ptr<qm::HttpHookChain> chain = registry.find<qm::ApiHttpClient>()->transport();
    registry.clear();
    EXPECT_TRUE(avatars.expired());
    EXPECT_TRUE(figures.expired());
    EXPECT_TRUE(review.expired());
    // The chat storage's sweep at start holds its service, and so the pictures, until its step in
    // the database has answered.
    EXPECT_TRUE(qm::testing::spinUntil([&] { return chatPictures.expired(); }));
    EXPECT_TRUE(cache.expired());
    EXPECT_TRUE(chain.expired());
}

TEST_F(InitialBindingTest, WithoutACacheStoreTheDatabaseKeepsTheSavedAnswers)
{
    bind(/*withCache=*/false);
    EXPECT_TRUE(registry.isRegistered<qm::CacheService>());
    EXPECT_TRUE(registry.isRegistered<qm::AppDatabase>());
    EXPECT_TRUE(registry.isRegistered<qm::NetworkStatusService>());
    auto me = finish(registry.find<qm::api::UsersApi>()->apiV1UsersMeGet());
    EXPECT_TRUE(me->succeeded());
}

TEST_F(InitialBindingTest, MissingInputsAreRefused)
{
    qm::InitialBinding::Inputs noBox;
    noBox.secureStore = secureStore;
    noBox.registry = &registry;
    EXPECT_THROW(qm::InitialBinding::dependencies(noBox), std::invalid_argument);
    qm::InitialBinding::Inputs noStore;
    noStore.defaultBox = box.get();
    noStore.registry = &registry;
    EXPECT_THROW(qm::InitialBinding::dependencies(noStore), std::invalid_argument);
    EXPECT_EQ(registry.size(), 0);
}

TEST_F(InitialBindingTest, EveryGroupSharesTheChainAndASavedCopyTeachesTheClockNothing)
{
    bind();
    secureStore->setEntry(qm::TokenStorageService::accessTokenKey, QStringLiteral("access-1"));
    secureStore->setEntry(qm::TokenStorageService::refreshTokenKey, QStringLiteral("refresh-1"));
    auto serverClock = registry.find<qm::ServerClock>();

    // Groups registered far apart share the one chain: each carries the bearer token.
    ASSERT_TRUE(finish(registry.find<qm::api::GlanceApi>()->apiV1MeGlanceGet())->succeeded());
    ASSERT_TRUE(finish(registry.find<qm::api::UsersApi>()->apiV1UsersMeGet())->succeeded());
    for (const ApiRequest& sent : adapter->requests())
        EXPECT_EQ(bindingBearerOf(sent), QByteArray("Bearer access-1"));
    // The server's answer taught the clock: 10:00 on the server at 09:00 here.
    EXPECT_EQ(serverClock->offset(), std::chrono::milliseconds(1h));

    // A saved copy answers before the clock hook: a minute later the cached leaderboard
    // teaches nothing, the next answer from the server does.
    auto leaderboard = registry.find<qm::api::LeaderboardApi>();
    ASSERT_TRUE(finish(leaderboard->apiV1GroupsGroupIdLeaderboardGet(QStringLiteral("g1")))->succeeded());
    clock.advance(1min);
    const int servedBefore = served;
    auto cached = finish(leaderboard->apiV1GroupsGroupIdLeaderboardGet(QStringLiteral("g1")));
    ASSERT_TRUE(cached->succeeded());
    EXPECT_EQ(served, servedBefore);
    EXPECT_EQ(serverClock->offset(), std::chrono::milliseconds(1h));
    ASSERT_TRUE(finish(registry.find<qm::api::UsersApi>()->apiV1UsersMeGet())->succeeded());
    EXPECT_EQ(serverClock->offset(), std::chrono::milliseconds(59min));

    // A failure reaches neither the cache's save nor the clock.
    status = 500;
    clock.advance(1min);
    EXPECT_TRUE(finish(registry.find<qm::api::AdminApi>()->apiV1AdminProgrammesGet(0, false))->failed());
    EXPECT_EQ(serverClock->offset(), std::chrono::milliseconds(59min));
}

TEST_F(InitialBindingTest, TheForcedSignOutTellsTheRegisteredAuthenticationService)
{
    bind();
    secureStore->setEntry(qm::TokenStorageService::accessTokenKey, QStringLiteral("expired"));
    status = 401; // and no refresh token stored: the session cannot go on
    auto me = qm::testing::startTask(registry.find<qm::api::UsersApi>()->apiV1UsersMeGet());
    // The refresh token is read a second time 250 ms later before the session counts as over.
    ASSERT_TRUE(qm::testing::spinUntil([&] {
        if (!me->done && clock.pendingTimers() > 0) clock.advance(250ms);
        return me->done;
    }));
    ASSERT_TRUE(me->failed());
    EXPECT_EQ(me->errorAs<qm::api::ApiException>()->statusCode(), 401);
    EXPECT_EQ(registry.find<qm::AuthService>()->takeSessionEndedNotice(),
              qm::ApiHttpClient::sessionExpiredNotice);
    EXPECT_TRUE(secureStore->entries().isEmpty());
}

} // namespace
