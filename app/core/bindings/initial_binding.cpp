#include "app/core/bindings/initial_binding.h"

#include "app/app_config.h"
#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/app_lock/biometric_service.h"
#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/cache/cache_service.h"
#include "app/core/cache/http_cache_interceptor.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_event_stream.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/chat/chat_storage_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/content/material_viewer_service.h"
#include "app/core/content/outline_service.h"
#include "app/core/deep_links/deep_link_service.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/flash/flash_service.h"
#include "app/core/flash/question_figure_service.h"
#include "app/core/glance/attention_center_service.h"
#include "app/core/glance/attention_service.h"
#include "app/core/glance/glance_refresh_service.h"
#include "app/core/glance/glance_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/local_db/app_database.h"
#include "app/core/local_db/chat_store.h"
#include "app/core/navigation/sign_in_redirect.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/notifications/desktop_notifier_service.h"
#include "app/core/notifications/exam_alert_service.h"
#include "app/core/notifications/notification_center_service.h"
#include "app/core/notifications/notification_service.h"
#include "app/core/notifications/push_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/admin/app_usage_service.h"
#include "app/core/organisation/admin/entitlements_admin_service.h"
#include "app/core/organisation/groups/elections_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/groups/leaderboard_service.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/organisation/money/fx_service.h"
#include "app/core/organisation/money/payments_service.h"
#include "app/core/organisation/people/avatar_image_picker.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/organisation/people/profile_service.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/organisation/timetable/timetable_service.h"
#include "app/core/platform/camera_picker.h"
#include "app/core/platform/file_picker_adapter.h"
#include "app/core/platform/local_auth.h"
#include "app/core/preferences/analytics_interceptor.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/product_analytics_service.h"
#include "app/core/preferences/test_player_preference_service.h"
#include "app/core/preferences/text_scale_service.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/preferences/vetting_preference_service.h"
#include "app/core/resources/resource_service.h"
#include "app/core/resources/resumable_upload_service.h"
#include "app/core/resources/upload_resume_store.h"
#include "app/core/seams/chat_service.h"
#include "app/core/seams/flash_summary_source.h"
#include "app/core/seams/pending_tests_refresher.h"
#include "app/core/seams/question_figure_store.h"
#include "app/core/seams/score_change_hook.h"
#include "app/core/seams/unsent_answers.h"
#include "app/core/session/server_clock.h"
#include "app/core/session/server_clock_interceptor.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/study_bank/exam_format_service.h"
#include "app/core/study_bank/generation_tracker_service.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/test_review/pending_tests_service.h"
#include "app/core/test_review/review_service.h"
#include "app/core/test_review/test_service.h"
#include "app/core/updater/crash_reporting_service.h"
#include "app/core/updater/update_service.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/question_removal_admin_service.h"
#include "app/core/vetting/question_sufficiency_service.h"
#include "app/core/vetting/vetting_decision_sender.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/secure_store.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/api/attention_api.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/api/classes_api.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/departments_api.h"
#include "quillmere_api_client/api/devices_api.h"
#include "quillmere_api_client/api/directory_api.h"
#include "quillmere_api_client/api/disputes_api.h"
#include "quillmere_api_client/api/divisions_api.h"
#include "quillmere_api_client/api/elections_api.h"
#include "quillmere_api_client/api/enrolments_api.h"
#include "quillmere_api_client/api/exam_formats_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/flash_api.h"
#include "quillmere_api_client/api/glance_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/guided_study_api.h"
#include "quillmere_api_client/api/institutions_api.h"
#include "quillmere_api_client/api/jobs_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/leaderboard_api.h"
#include "quillmere_api_client/api/library_tutors_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/api/notices_api.h"
#include "quillmere_api_client/api/notifications_api.h"
#include "quillmere_api_client/api/outlines_api.h"
#include "quillmere_api_client/api/payments_api.h"
#include "quillmere_api_client/api/privacy_api.h"
#include "quillmere_api_client/api/programmes_api.h"
#include "quillmere_api_client/api/providers_api.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/resources_api.h"
#include "quillmere_api_client/api/review_api.h"
#include "quillmere_api_client/api/sm_es_api.h"
#include "quillmere_api_client/api/sme_disciplines_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/api/timetable_api.h"
#include "quillmere_api_client/api/tutoring_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/api/wallet_api.h"
#include "quillmere_ui/src/widgets/cost_text.h"

#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUrl>

#include <stdexcept>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcInitialBinding, "qm.bindings")

template <class T>
std::shared_ptr<T> registerPermanent(ServiceRegistry& registry, std::shared_ptr<T> object)
{
    return registry.put<T>(std::move(object), {}, /*permanent=*/true);
}

// A generated API group: the shared transport and nothing else.
template <class Group>
std::shared_ptr<Group> registerGroup(ServiceRegistry& registry,
                                     const std::shared_ptr<HttpHookChain>& transport)
{
    return registerPermanent(registry, std::make_shared<Group>(transport));
}

// The app lock's sign-out step: forget the lock (offering it again to `userId` next time).
QCoro::Task<> forgetAppLock(std::shared_ptr<AppLockService> lock, std::optional<QString> userId)
{
    lock->forget(std::move(userId));
    co_return;
}

// The chat-policy gate asks for the installed version only when it needs it.
QCoro::Task<std::optional<QString>> readInstalledVersion(ServiceRegistry* registry)
{
    const auto update = registry->findOrNull<UpdateService>();
    if (!update) co_return std::nullopt;
    co_return co_await update->installedVersion();
}

// The file dialog for a chat picture, in the pictures folder, offering picture files only.
QCoro::Task<std::optional<QString>> chooseChatPictureFile()
{
    return FilePickerAdapter::chooseOpenPath(QStringLiteral("Choose a picture"),
                                             ChatAttachmentService::pictureNameFilter(),
                                             QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                             nullptr);
}

QCoro::Task<> endChatSession(std::shared_ptr<ChatEngine> chat)
{
    chat->endSession();
    co_return;
}

// The chat pictures' folder goes with the other per-account folders when another account takes
// the device.
QCoro::Task<> wipeChatPictures(std::shared_ptr<ChatAttachmentService> pictures)
{
    pictures->wipe();
    co_return;
}

// Answers left to send wait for the next session's replay.
QCoro::Task<> stopAttemptSends(std::shared_ptr<AttemptService> attempts)
{
    attempts->stopAutomaticSends();
    co_return;
}

// The generations one account follows stop with its session.
QCoro::Task<> forgetGenerations(std::shared_ptr<GenerationTrackerService> tracker)
{
    tracker->forgetSession();
    co_return;
}

QCoro::Task<> clearChatPolicy(std::shared_ptr<ChatPolicyKeeper> policy)
{
    policy->clear();
    co_return;
}

QCoro::Task<> clearAvatarPictures(std::shared_ptr<AvatarPictureService> pictures)
{
    co_await pictures->clearDevice();
}

QCoro::Task<> clearQuestionFigures(std::shared_ptr<QuestionFigureService> figures)
{
    co_await figures->clearDevice();
}

QCoro::Task<> leaveReview(std::shared_ptr<ReviewService> review)
{
    co_await review->leave();
}

QCoro::Task<> nothingToClear() { co_return; }

// What another account's arrival clears on the device, holding its service weakly: the service
// reaches the cache through its API group's chain (the cache's hook), so a strong hold here would
// keep the cache, the chain and the service alive for ever. The service is held while it clears.
template <class Service>
CacheService::DeviceClearer deviceClearer(const std::shared_ptr<Service>& service,
                                          QCoro::Task<> (*clear)(std::shared_ptr<Service>))
{
    return [weak = std::weak_ptr<Service>(service), clear] {
        if (auto held = weak.lock()) return clear(std::move(held));
        return nothingToClear();
    };
}

} // namespace

void InitialBinding::dependencies(Inputs inputs)
{
    if (!inputs.defaultBox) throw std::invalid_argument("InitialBinding needs the open default box");
    if (!inputs.secureStore) throw std::invalid_argument("InitialBinding needs the secure store");
    ServiceRegistry& registry = inputs.registry ? *inputs.registry : ServiceRegistry::instance();
    KeyValueBox& box = *inputs.defaultBox;

    // 1, 2: crash reporting (the process's constant instance, which start-up runs in; it also
    // hears who is signed in) and product analytics (present, switched off).
    const std::shared_ptr<CrashReportingService>& crash = CrashReportingService::instance();
    registerPermanent(registry, crash);
    registry.put<SignedInUserListener>(crash, SignedInUserListener::crashReportingTag, /*permanent=*/true);
    const auto productAnalytics = registerPermanent(registry, std::make_shared<ProductAnalyticsService>());

    // 3, 4: the token store and the HTTP client over it.
    const auto tokens =
        registerPermanent(registry, std::make_shared<TokenStorageService>(inputs.secureStore));
    // The live chat stream reads the same server as the send adapter.
    QUrl streamBase = inputs.streamBase;
    if (streamBase.isEmpty()) {
        streamBase = QUrl(QString::fromUtf8(config::apiBaseUrl));
        if (const auto network = std::dynamic_pointer_cast<NetworkSendAdapter>(inputs.adapter))
            streamBase = network->baseUrl();
    }
    ApiHttpClient::Options clientOptions;
    clientOptions.adapter = std::move(inputs.adapter);
    clientOptions.registry = inputs.registry;
    clientOptions.returnToSignIn = [] { returnToSignIn(); };
    const auto client =
        registerPermanent(registry, std::make_shared<ApiHttpClient>(tokens, std::move(clientOptions)));
    // Every API group and every service that calls the API directly shares this one chain.
    const std::shared_ptr<HttpHookChain> transport = client->transport();

    // 5 to 8: Windows Hello and the device preferences read at construction.
    const auto biometrics =
        registerPermanent(registry, std::make_shared<BiometricService>(makePlatformLocalAuthenticator(),
                                                                       AppLockPlatform::current()));
    const auto biometricPreference =
        registerPermanent(registry, std::make_shared<BiometricPreferenceService>(box));
    registerPermanent(registry, std::make_shared<TestPlayerPreferenceService>(box));
    registerPermanent(registry, std::make_shared<VaskerPreferenceService>(box));
    // The vetting queue's layout, read by each queue screen as it opens.
    registerPermanent(registry, std::make_shared<VettingPreferenceService>(box));

    registerGroup<qm::api::AuthApi>(registry, transport);            // 9
    registerGroup<qm::api::UsersApi>(registry, transport);           // 10
    registerGroup<qm::api::PrivacyApi>(registry, transport);         // 11
    registerGroup<qm::api::WalletApi>(registry, transport);          // 12
    registerGroup<qm::api::ProvidersApi>(registry, transport);       // 13
    registerGroup<qm::api::InstitutionsApi>(registry, transport);    // 14
    registerGroup<qm::api::DivisionsApi>(registry, transport);       // 15
    registerGroup<qm::api::DepartmentsApi>(registry, transport);     // 16
    registerGroup<qm::api::ClassesApi>(registry, transport);         // 17
    registerGroup<qm::api::TimetableApi>(registry, transport);       // 18
    registerGroup<qm::api::DirectoryApi>(registry, transport);       // 19
    registerGroup<qm::api::OutlinesApi>(registry, transport);        // 20
    registerGroup<qm::api::EnrolmentsApi>(registry, transport);      // 21
    registerGroup<qm::api::SpacesApi>(registry, transport);          // 22
    registerGroup<qm::api::FeatureFlagsApi>(registry, transport);    // 23
    registerGroup<qm::api::CoursesApi>(registry, transport);         // 24
    registerGroup<qm::api::ModulesApi>(registry, transport);         // 25
    registerGroup<qm::api::SubtopicsApi>(registry, transport);       // 26
    registerGroup<qm::api::KnowledgePointsApi>(registry, transport); // 27
    registerGroup<qm::api::ResourcesApi>(registry, transport);       // 28
    registerGroup<qm::api::QuestionsApi>(registry, transport);       // 29
    registerGroup<qm::api::JobsApi>(registry, transport);            // 30
    registerGroup<qm::api::StimuliApi>(registry, transport);         // 31
    registerGroup<qm::api::QuestionAssetsApi>(registry, transport);  // 32
    registerGroup<qm::api::DisputesApi>(registry, transport);        // 33
    registerGroup<qm::api::NoticesApi>(registry, transport);         // 34
    registerGroup<qm::api::SMEsApi>(registry, transport);            // 35
    registerGroup<qm::api::NotificationsApi>(registry, transport);   // 36
    registerGroup<qm::api::DevicesApi>(registry, transport);         // 37
    registerGroup<qm::api::TestsApi>(registry, transport);           // 38
    registerGroup<qm::api::ReviewApi>(registry, transport);          // 39
    registerGroup<qm::api::ExamFormatsApi>(registry, transport);     // 40
    registerGroup<qm::api::NavigationApi>(registry, transport);      // 41
    registerGroup<qm::api::AttemptsApi>(registry, transport);        // 42
    registerGroup<qm::api::AnalyticsApi>(registry, transport);       // 43
    registerGroup<qm::api::GroupsApi>(registry, transport);          // 44
    registerGroup<qm::api::LeaderboardApi>(registry, transport);     // 45
    registerGroup<qm::api::PaymentsApi>(registry, transport);        // 46
    registerGroup<qm::api::AdminApi>(registry, transport);           // 47
    registerGroup<qm::api::LibraryTutorsApi>(registry, transport);   // 48
    registerGroup<qm::api::SmeDisciplinesApi>(registry, transport);  // 49
    registerGroup<qm::api::TutoringApi>(registry, transport);        // 50
    registerGroup<qm::api::GuidedStudyApi>(registry, transport);     // 51
    registerGroup<qm::api::FlashApi>(registry, transport);           // 52
    registerGroup<qm::api::ElectionsApi>(registry, transport);       // 53
    registerGroup<qm::api::ProgrammesApi>(registry, transport);      // 54
    registerGroup<qm::api::CurationsApi>(registry, transport);       // 55

    // 56: the device's database (its own worker thread and connection).
    const auto database =
        registerPermanent(registry, inputs.database ? inputs.database : std::make_shared<AppDatabase>());

    // 57 to 59: the response cache over the database's saved answers, the offline state and the
    // application's life cycle; then the cache hook, right behind the client's own hooks, and
    // the analytics hook.
    const std::shared_ptr<CacheStore> cacheStore = inputs.cacheStore ? inputs.cacheStore : database;
    const std::shared_ptr<CacheService> cache =
        registerPermanent(registry, std::make_shared<CacheService>(cacheStore, box));
    const auto networkStatus = registerPermanent(registry, std::make_shared<NetworkStatusService>());
    const auto lifecycle = registerPermanent(
        registry, inputs.lifecycleSource ? std::make_shared<AppLifecycleService>(inputs.lifecycleSource)
                                         : std::make_shared<AppLifecycleService>());
    transport->addHook(std::make_shared<HttpCacheInterceptor>(cache, networkStatus));
    transport->addHook(std::make_shared<AnalyticsInterceptor>(productAnalytics));

    // 60: the server clock and its hook, the last of the chain.
    const auto serverClock = registerPermanent(registry, std::make_shared<ServerClock>());
    transport->addHook(std::make_shared<ServerClockInterceptor>(serverClock));

    // 61: the session.
    AuthService::Options authOptions;
    authOptions.registry = inputs.registry;
    authOptions.askHandover = std::move(inputs.askHandover);
    const auto auth = registerPermanent(
        registry,
        std::make_shared<AuthService>(registry.find<qm::api::AuthApi>(), registry.find<qm::api::UsersApi>(),
                                      tokens, std::make_unique<SignOutMarker>(box), std::move(authOptions)));

    // 62, 63: the feature switches, then the app lock over them.
    registerPermanent(registry,
                      std::make_shared<FeatureFlagService>(registry.find<qm::api::FeatureFlagsApi>(), box));
    AppLockService::Options lockOptions;
    lockOptions.lifecycle = lifecycle;
    const auto appLock =
        registerPermanent(registry, std::make_shared<AppLockService>(tokens, biometrics, biometricPreference,
                                                                     box, std::move(lockOptions)));
    registry.put<SignOutStep>(std::make_shared<SignOutCall>([appLock](std::optional<QString> userId) {
                                  return forgetAppLock(appLock, std::move(userId));
                              }),
                              signOutTag(SignOutSlot::AppLockForget), /*permanent=*/true);

    // 64: the lock screen's controller, found by the lock gate over every page.
    registerPermanent(registry,
                      std::make_shared<AppLockController>(AppLockController::Deps::fromRegistry(&registry)));
    // 65 to 68: the profile, avatar pictures, spaces and name visibility.
    registerPermanent(registry, std::make_shared<ProfileService>(auth, registry.find<qm::api::UsersApi>()));
    const auto avatarPictures = registerPermanent(
        registry,
        std::make_shared<AvatarPictureService>(auth, registry.find<qm::api::UsersApi>(),
                                               std::make_shared<FileDialogAvatarImagePicker>(), nullptr));
    registry.put<SignOutStep>(std::make_shared<AvatarPictureSignOutStep>(avatarPictures),
                              signOutTag(SignOutSlot::AvatarPictures), /*permanent=*/true);
    cache->addDeviceClearer(deviceClearer(avatarPictures, &clearAvatarPictures));
    const auto spaces =
        registerPermanent(registry, std::make_shared<SpaceService>(registry.find<qm::api::SpacesApi>()));
    registry.put<SignOutStep>(std::make_shared<SpaceSignOutStep>(spaces), signOutTag(SignOutSlot::SpaceCache),
                              /*permanent=*/true);
    const auto names = registerPermanent(
        registry, std::make_shared<NameVisibilityService>(registry.find<qm::api::UsersApi>(),
                                                          registry.find<qm::api::SpacesApi>(),
                                                          NameVisibilityService::cachedProfileName(registry),
                                                          NameVisibilityService::cachedProfileId(registry),
                                                          [&box]() -> KeyValueBox& { return box; }));
    registry.put<SignOutStep>(std::make_shared<NameVisibilitySignOutStep>(names),
                              signOutTag(SignOutSlot::NameVisibility), /*permanent=*/true);

    // 69: the course hierarchy of a space.
    registerPermanent(registry,
                      std::make_shared<ContentHierarchyService>(
                          registry.find<qm::api::CoursesApi>(), registry.find<qm::api::ModulesApi>(),
                          registry.find<qm::api::SubtopicsApi>(),
                          registry.find<qm::api::KnowledgePointsApi>(), transport));
    // 70: study materials.
    registerPermanent(registry,
                      std::make_shared<ResourceService>(registry.find<qm::api::ResourcesApi>(), transport));
    // 71: study materials opened in memory.
    registerPermanent(registry,
                      std::make_shared<MaterialViewerService>(registry.find<qm::api::ResourcesApi>()));
    // 72: resumable uploads over their own resume records (made here, not registered); the records
    // go with the session.
    const auto uploads = registerPermanent(
        registry,
        std::make_shared<ResumableUploadService>(
            registry.find<qm::api::ResourcesApi>(),
            std::make_shared<UploadResumeStore>(box, NameVisibilityService::cachedProfileId(registry))));
    registry.put<SignOutStep>(
        std::make_shared<SignOutCall>([uploads](std::optional<QString>) { return uploads->forgetSession(); }),
        signOutTag(SignOutSlot::ResumableUploads), /*permanent=*/true);
    // 73: the question bank, also the question text's resolver of figure addresses.
    QuestionBankService::Collaborators bankParts;
    bankParts.questions = registry.find<qm::api::QuestionsApi>();
    bankParts.stimuli = registry.find<qm::api::StimuliApi>();
    bankParts.assets = registry.find<qm::api::QuestionAssetsApi>();
    bankParts.transport = transport;
    const auto bank =
        registerPermanent(registry, std::make_shared<QuestionBankService>(std::move(bankParts)));
    registry.put<QuestionAssetResolver>(bank, {}, /*permanent=*/true);
    // 74: the question figures held on the device, also the question text's figure store; wiped
    // with another account's data before the avatar pictures.
    QuestionFigureService::Options figureOptions;
    figureOptions.registry = inputs.registry;
    const auto figures = registerPermanent(
        registry,
        std::make_shared<QuestionFigureService>(registry.find<qm::api::QuestionAssetsApi>(), figureOptions));
    registry.put<QuestionFigureStore>(figures, {}, /*permanent=*/true);
    registry.put<SignOutStep>(QuestionFigureService::signOutStep(figures),
                              signOutTag(SignOutSlot::QuestionFigures),
                              /*permanent=*/true);
    cache->addDeviceClearer(deviceClearer(figures, &clearQuestionFigures));
    // 75: the generations the user follows, also what the page frame's indicator reads.
    const auto tracker = registerPermanent(registry, std::make_shared<GenerationTrackerService>(bank));
    registry.put<GenerationJobsSource>(tracker, {}, /*permanent=*/true);
    registry.put<SignOutStep>(std::make_shared<SignOutCall>(
                                  [tracker](std::optional<QString>) { return forgetGenerations(tracker); }),
                              signOutTag(SignOutSlot::GenerationJobs), /*permanent=*/true);
    // 76: disputes of marked answers.
    registerPermanent(registry, std::make_shared<DisputeService>(registry.find<qm::api::DisputesApi>(),
                                                                 registry.find<qm::api::QuestionsApi>(),
                                                                 registry.find<qm::api::SMEsApi>()));
    // 77: class notices.
    registerPermanent(registry, std::make_shared<ClassNoticesService>(registry.find<qm::api::NoticesApi>()));
    // 78: score changes after a remark, also the hook the notification centre calls.
    const auto scoreChanges = registerPermanent(
        registry, std::make_shared<ScoreChangeService>(registry.find<qm::api::AdminApi>(),
                                                       registry.find<qm::api::AnalyticsApi>(), cache,
                                                       registry.find<qm::api::QuestionsApi>()));
    registry.put<ScoreChangeHook>(scoreChanges, {}, /*permanent=*/true);

    // 79 to 82: the chat engine, its policy gate, its pictures and its storage ceiling.
    ChatEngine::Options chatOptions;
    chatOptions.registry = inputs.registry;
    const auto chatEngine = std::make_shared<ChatEngine>(
        std::make_shared<qm::api::ChatApi>(transport), database,
        std::make_shared<NetworkChatStreamConnector>(streamBase, tokens, transport), chatOptions);
    registry.put<ChatService>(chatEngine, {}, /*permanent=*/true);
    registerPermanent(registry, chatEngine);
    ChatPolicyKeeper::Options policyOptions;
    policyOptions.registry = inputs.registry;
    ServiceRegistry* const registryPointer = &registry;
    const auto chatPolicy = std::make_shared<ChatPolicyKeeper>(
        registry.find<qm::api::AdminApi>(),
        [registryPointer] { return readInstalledVersion(registryPointer); },
        std::make_shared<qm::api::ChatApi>(transport), chatEngine, policyOptions);
    registry.put<ChatPolicyService>(chatPolicy, {}, /*permanent=*/true);
    registry.put<ChatPolicyGate>(chatPolicy, {}, /*permanent=*/true);
    registerPermanent(registry, chatPolicy);
    // Pictures are chosen in the desktop's file dialog for pictures or taken with the camera (the
    // camera module is loaded when the picture chooser first asks whether there is one).
    ChatAttachmentService::Options pictureOptions;
    pictureOptions.choosePictureFile = [] { return chooseChatPictureFile(); };
    pictureOptions.camera = std::make_shared<SheetCameraPicker>([] { return loadCameraSource(); });
    const auto chatPictures = registerPermanent(
        registry, std::make_shared<ChatAttachmentService>(std::make_shared<qm::api::ChatApi>(transport),
                                                          std::move(pictureOptions)));
    cache->addDeviceClearer(deviceClearer(chatPictures, &wipeChatPictures));
    registerPermanent(registry, std::make_shared<ChatStorageService>(
                                    lifecycle, chatPictures, std::make_shared<ChatStore>(database), box));
    registry.put<SignOutStep>(std::make_shared<SignOutCall>([chatEngine](std::optional<QString>) {
                                  return endChatSession(chatEngine);
                              }),
                              signOutTag(SignOutSlot::ChatSession), /*permanent=*/true);
    registry.put<SignOutStep>(std::make_shared<SignOutCall>([chatPolicy](std::optional<QString>) {
                                  return clearChatPolicy(chatPolicy);
                              }),
                              signOutTag(SignOutSlot::ChatPolicy), /*permanent=*/true);

    // 83, 84: tests (with the review codes this device opened) and the shared-device review,
    // which another account's data takes with it when the device is handed over.
    KeyValueBox* const defaultBox = &box;
    const auto tests = registerPermanent(
        registry, std::make_shared<TestService>(registry.find<qm::api::TestsApi>(), transport,
                                                [defaultBox]() -> KeyValueBox& { return *defaultBox; }));
    registry.put<SignOutStep>(TestService::signOutStep(tests), signOutTag(SignOutSlot::ReviewCodes),
                              /*permanent=*/true);
    ReviewService::Options reviewOptions;
    reviewOptions.openBox = [defaultBox]() -> KeyValueBox& { return *defaultBox; };
    reviewOptions.serverClock = serverClock;
    reviewOptions.lifecycle = lifecycle;
    const auto review =
        registerPermanent(registry, std::make_shared<ReviewService>(registry.find<qm::api::ReviewApi>(),
                                                                    std::move(reviewOptions)));
    cache->addDeviceClearer(deviceClearer(review, &leaveReview));
    // 85: exam formats.
    registerPermanent(registry,
                      std::make_shared<ExamFormatService>(registry.find<qm::api::ExamFormatsApi>()));
    // 86: the count of tests still to sit, also under the slice the frame and the warm-up find.
    const auto pendingTests = registerPermanent(registry, std::make_shared<PendingTestsService>(tests));
    registry.put<PendingTestsRefresher>(pendingTests, {}, /*permanent=*/true);
    registry.put<SignOutStep>(PendingTestsService::signOutStep(pendingTests),
                              signOutTag(SignOutSlot::PendingTests),
                              /*permanent=*/true);

    // 87: the navigation manifest and the home feed data.
    const auto wayfinding = registerPermanent(
        registry, std::make_shared<WayfindingService>(registry.find<qm::api::NavigationApi>()));
    registry.put<SignOutStep>(std::make_shared<WayfindingSignOutStep>(wayfinding),
                              signOutTag(SignOutSlot::Wayfinding), /*permanent=*/true);

    // 88, 89: notifications and the unread count.
    const auto notifications = registerPermanent(
        registry, std::make_shared<NotificationService>(registry.find<qm::api::NotificationsApi>()));
    const auto centre = registerPermanent(
        registry, std::make_shared<NotificationCenterService>(
                      notifications, registry.findOrNull<ScoreChangeHook>(), inputs.registry));
    registry.put<SignOutStep>(NotificationCenterService::signOutStep(centre),
                              signOutTag(SignOutSlot::NotificationCentre), /*permanent=*/true);

    // 90, 91: what waits for the user, through an attention group of its own.
    const auto attention = registerPermanent(
        registry, std::make_shared<AttentionService>(std::make_shared<qm::api::AttentionApi>(transport)));
    const auto attentionCentre =
        registerPermanent(registry, std::make_shared<AttentionCenterService>(attention));
    registry.put<SignOutStep>(std::make_shared<SignOutCall>([attentionCentre](std::optional<QString>) {
                                  return attentionCentre->clear();
                              }),
                              signOutTag(SignOutSlot::AttentionCentre), /*permanent=*/true);

    // 92 to 95: push (nothing arrives on the desktop), the desktop notifier, the session
    // warm-up and the text scale.
    registry.find<qm::api::DevicesApi>();
    const auto push = registerPermanent(registry, std::make_shared<PushService>());
    registry.put<SignOutStep>(PushService::signOutStep(push), signOutTag(SignOutSlot::PushStop),
                              /*permanent=*/true);
    registerPermanent(
        registry, std::make_shared<DesktopNotifierService>(registry.findOrNull<ChatService>(), lifecycle));
    SessionWarmupService::Options warmupOptions;
    warmupOptions.registry = inputs.registry;
    registerPermanent(registry, std::make_shared<SessionWarmupService>(warmupOptions));
    // The week the e-mail verification reminder stays hidden after "Later", per user.
    registerPermanent(registry, std::make_shared<VerifyReminderStore>(box));
    registerPermanent(registry, std::make_shared<TextScaleService>(box));

    // 96: the attempts, whose answers the device keeps until the server holds them; their
    // automatic sends stop with the session.
    AttemptService::Options attemptOptions;
    attemptOptions.networkStatus = networkStatus;
    attemptOptions.serverClock = serverClock;
    const auto attempts =
        registerPermanent(registry, std::make_shared<AttemptService>(registry.find<qm::api::AttemptsApi>(),
                                                                     database, transport, attemptOptions));
    registry.put<UnsentAnswers>(attempts, {}, /*permanent=*/true);
    registry.put<SignOutStep>(std::make_shared<SignOutCall>(
                                  [attempts](std::optional<QString>) { return stopAttemptSends(attempts); }),
                              signOutTag(SignOutSlot::AttemptSends), /*permanent=*/true);
    // 97: analytics of a class's results.
    registerPermanent(registry, std::make_shared<AnalyticsService>(registry.find<qm::api::AnalyticsApi>()));
    // 98 to 104: groups, the directory, institutions, the leaderboard, payments, the exchange
    // rate and the administration insights.
    registerPermanent(registry, std::make_shared<GroupsService>(registry.find<qm::api::GroupsApi>()));
    registerPermanent(registry, std::make_shared<DirectoryService>(registry.find<qm::api::DirectoryApi>()));
    registerPermanent(registry,
                      std::make_shared<InstitutionsService>(
                          registry.find<qm::api::ClassesApi>(), registry.find<qm::api::DepartmentsApi>(),
                          registry.find<qm::api::DivisionsApi>(), registry.find<qm::api::InstitutionsApi>()));
    registerPermanent(registry,
                      std::make_shared<LeaderboardService>(registry.find<qm::api::LeaderboardApi>()));
    registerPermanent(registry,
                      std::make_shared<PaymentsService>(registry.find<qm::api::PaymentsApi>(), transport));
    const auto fx = registerPermanent(registry, std::make_shared<FxService>(transport));
    // The cost texts' lookup outlives every registry (a static of the widgets): it holds the
    // service weakly, or the service's chain, and the cache behind it, would never go.
    CostText::rateSourceLookup = [weak = std::weak_ptr<FxService>(fx)]() -> FxRateSource* {
        const auto held = weak.lock();
        return held ? held->rateSource() : nullptr;
    };
    registerPermanent(registry,
                      std::make_shared<AdminInsightsService>(registry.find<qm::api::AdminApi>(), transport));
    // 105: guided study plans.
    registerPermanent(registry,
                      std::make_shared<GuidedStudyService>(registry.find<qm::api::GuidedStudyApi>()));
    // 106: flash practice, also the slice the warm-up and the home feed read.
    const auto flash =
        registerPermanent(registry, std::make_shared<FlashService>(registry.find<qm::api::FlashApi>(), box));
    registry.put<FlashSummarySource>(flash, {}, /*permanent=*/true);
    registry.put<SignOutStep>(FlashService::signOutStep(flash), signOutTag(SignOutSlot::FlashMemory),
                              /*permanent=*/true);
    // 107, 108: elections and programmes.
    registerPermanent(registry, std::make_shared<ElectionsService>(registry.find<qm::api::ElectionsApi>()));
    registerPermanent(registry, std::make_shared<ProgrammesService>(registry.find<qm::api::ProgrammesApi>()));

    // 109 to 112: the glance group and services, then the exam alerts, which hear every
    // glance snapshot first.
    registerGroup<qm::api::GlanceApi>(registry, transport);
    const auto glance =
        registerPermanent(registry, std::make_shared<GlanceService>(registry.find<qm::api::GlanceApi>()));
    GlanceRefreshService::Options glanceOptions;
    glanceOptions.onFeatureOn = &GlanceRefreshService::cancelBackgroundTask;
    const auto glanceRefresh = registerPermanent(
        registry, std::make_shared<GlanceRefreshService>(glance, &GlanceRefreshService::cancelBackgroundTask,
                                                         std::move(glanceOptions)));
    registry.put<SignOutStep>(std::make_shared<SignOutCall>(
                                  [glanceRefresh](std::optional<QString>) { return glanceRefresh->clear(); }),
                              signOutTag(SignOutSlot::GlanceRefresh), /*permanent=*/true);
    const auto examAlerts = registerPermanent(registry, std::make_shared<ExamAlertService>(box));
    glanceRefresh->onSnapshot([examAlerts](std::optional<GlanceSnapshot> snapshot) {
        return examAlerts->onSnapshot(std::move(snapshot));
    });

    // 113, 114: the timetable (a change forces a glance refresh, not waited for) and the
    // programme administration.
    registerPermanent(
        registry, std::make_shared<TimetableService>(registry.find<qm::api::TimetableApi>(), [glanceRefresh] {
            detach(glanceRefresh->refresh(true), lcInitialBinding(), QStringLiteral("glance refresh"));
        }));
    registerPermanent(registry, std::make_shared<ProgrammesAdminService>(registry.find<qm::api::AdminApi>()));
    // 115 to 118: the content library, its tutors, the subject experts and the disciplines.
    registerPermanent(registry, std::make_shared<LibraryAdminService>(registry.find<qm::api::AdminApi>()));
    registerPermanent(registry,
                      std::make_shared<LibraryTutorsService>(registry.find<qm::api::LibraryTutorsApi>(),
                                                             registry.find<qm::api::TutoringApi>()));
    registerPermanent(registry,
                      std::make_shared<SmeDisciplinesService>(registry.find<qm::api::SmeDisciplinesApi>()));
    registerPermanent(registry, std::make_shared<DisciplineAdminService>(registry.find<qm::api::AdminApi>()));
    // 119 to 121: question removals, difficulty checks and the sufficiency of the question pools.
    registerPermanent(registry,
                      std::make_shared<QuestionRemovalAdminService>(registry.find<qm::api::AdminApi>()));
    registerPermanent(registry,
                      std::make_shared<QuestionDifficultyService>(registry.find<qm::api::AdminApi>(),
                                                                  registry.find<qm::api::QuestionsApi>()));
    registerPermanent(registry,
                      std::make_shared<QuestionSufficiencyService>(registry.find<qm::api::AdminApi>()));
    // The vetting queue's held and in-flight decisions, which outlive its screen: sent before the
    // tokens go at sign-out, dropped aloud after a forced one.
    const auto vettingDecisions = registerPermanent(
        registry, std::make_shared<VettingDecisionSender>(registry.find<QuestionBankService>()));
    registry.put<SignOutStep>(VettingDecisionSender::sendStep(vettingDecisions),
                              signOutTag(SignOutSlot::VettingDecisions), /*permanent=*/true);
    registry.put<SignOutStep>(VettingDecisionSender::dropStep(vettingDecisions),
                              signOutTag(SignOutSlot::VettingDecisionsDrop), /*permanent=*/true);
    // 122, 123: app usage and the public site.
    registerPermanent(registry, std::make_shared<AppUsageService>(registry.find<qm::api::AdminApi>()));
    registerPermanent(registry, std::make_shared<MarketingSiteService>(registry.find<qm::api::AdminApi>()));
    // 124: curations of the library's content.
    registerPermanent(registry, std::make_shared<CurationService>(registry.find<qm::api::CurationsApi>()));
    // 125: library outlines and outline submissions.
    registerPermanent(registry, std::make_shared<OutlineService>(registry.find<qm::api::OutlinesApi>()));
    // 126: entitlements.
    registerPermanent(registry,
                      std::make_shared<EntitlementsAdminService>(registry.find<qm::api::AdminApi>()));

    // 127 to 129: links, invites and the updater.
    registerPermanent(registry, std::make_shared<DeepLinkService>(DeepLinkService::Options{}));
    registerPermanent(registry, std::make_shared<PendingInviteService>(box));
    registerPermanent(registry, std::make_shared<UpdateService>(UpdateService::Options{}));
}

} // namespace qm
