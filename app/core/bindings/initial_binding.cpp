#include "app/core/bindings/initial_binding.h"

#include "app/core/services/cache/cache_service.h"
#include "app/core/services/cache/http_cache_interceptor.h"
#include "app/core/services/cache/network_status_service.h"
#include "app/core/services/http/api_http_client.h"
#include "app/core/services/server_clock.h"
#include "app/core/services/server_clock_interceptor.h"
#include "app/core/services/sign_out_marker.h"
#include "app/core/services/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/secure_store.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/api/auth_api.h"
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

#include <stdexcept>

namespace qm {

namespace {

template<class T>
std::shared_ptr<T> registerPermanent(ServiceRegistry& registry, std::shared_ptr<T> object)
{
    return registry.put<T>(std::move(object), {}, /*permanent=*/true);
}

// A generated API group: the shared transport and nothing else.
template<class Group>
std::shared_ptr<Group> registerGroup(ServiceRegistry& registry, const std::shared_ptr<HttpHookChain>& transport)
{
    return registerPermanent(registry, std::make_shared<Group>(transport));
}

} // namespace

void InitialBinding::dependencies(Inputs inputs)
{
    if (!inputs.defaultBox) throw std::invalid_argument("InitialBinding needs the open default box");
    if (!inputs.secureStore) throw std::invalid_argument("InitialBinding needs the secure store");
    ServiceRegistry& registry = inputs.registry ? *inputs.registry : ServiceRegistry::instance();
    KeyValueBox& box = *inputs.defaultBox;

    // 3, 4: the token store and the HTTP client over it.
    const auto tokens = registerPermanent(registry, std::make_shared<TokenStorageService>(inputs.secureStore));
    ApiHttpClient::Options clientOptions;
    clientOptions.adapter = std::move(inputs.adapter);
    clientOptions.registry = inputs.registry;
    const auto client = registerPermanent(registry, std::make_shared<ApiHttpClient>(tokens, std::move(clientOptions)));
    // Every API group and every service that calls the API directly shares this one chain.
    const std::shared_ptr<HttpHookChain> transport = client->transport();

    registerGroup<qm::api::AuthApi>(registry, transport);  // 9
    registerGroup<qm::api::UsersApi>(registry, transport);  // 10
    registerGroup<qm::api::PrivacyApi>(registry, transport);  // 11
    registerGroup<qm::api::WalletApi>(registry, transport);  // 12
    registerGroup<qm::api::ProvidersApi>(registry, transport);  // 13
    registerGroup<qm::api::InstitutionsApi>(registry, transport);  // 14
    registerGroup<qm::api::DivisionsApi>(registry, transport);  // 15
    registerGroup<qm::api::DepartmentsApi>(registry, transport);  // 16
    registerGroup<qm::api::ClassesApi>(registry, transport);  // 17
    registerGroup<qm::api::TimetableApi>(registry, transport);  // 18
    registerGroup<qm::api::DirectoryApi>(registry, transport);  // 19
    registerGroup<qm::api::OutlinesApi>(registry, transport);  // 20
    registerGroup<qm::api::EnrolmentsApi>(registry, transport);  // 21
    registerGroup<qm::api::SpacesApi>(registry, transport);  // 22
    registerGroup<qm::api::FeatureFlagsApi>(registry, transport);  // 23
    registerGroup<qm::api::CoursesApi>(registry, transport);  // 24
    registerGroup<qm::api::ModulesApi>(registry, transport);  // 25
    registerGroup<qm::api::SubtopicsApi>(registry, transport);  // 26
    registerGroup<qm::api::KnowledgePointsApi>(registry, transport);  // 27
    registerGroup<qm::api::ResourcesApi>(registry, transport);  // 28
    registerGroup<qm::api::QuestionsApi>(registry, transport);  // 29
    registerGroup<qm::api::JobsApi>(registry, transport);  // 30
    registerGroup<qm::api::StimuliApi>(registry, transport);  // 31
    registerGroup<qm::api::QuestionAssetsApi>(registry, transport);  // 32
    registerGroup<qm::api::DisputesApi>(registry, transport);  // 33
    registerGroup<qm::api::NoticesApi>(registry, transport);  // 34
    registerGroup<qm::api::SMEsApi>(registry, transport);  // 35
    registerGroup<qm::api::NotificationsApi>(registry, transport);  // 36
    registerGroup<qm::api::DevicesApi>(registry, transport);  // 37
    registerGroup<qm::api::TestsApi>(registry, transport);  // 38
    registerGroup<qm::api::ReviewApi>(registry, transport);  // 39
    registerGroup<qm::api::ExamFormatsApi>(registry, transport);  // 40
    registerGroup<qm::api::NavigationApi>(registry, transport);  // 41
    registerGroup<qm::api::AttemptsApi>(registry, transport);  // 42
    registerGroup<qm::api::AnalyticsApi>(registry, transport);  // 43
    registerGroup<qm::api::GroupsApi>(registry, transport);  // 44
    registerGroup<qm::api::LeaderboardApi>(registry, transport);  // 45
    registerGroup<qm::api::PaymentsApi>(registry, transport);  // 46
    registerGroup<qm::api::AdminApi>(registry, transport);  // 47
    registerGroup<qm::api::LibraryTutorsApi>(registry, transport);  // 48
    registerGroup<qm::api::SmeDisciplinesApi>(registry, transport);  // 49
    registerGroup<qm::api::TutoringApi>(registry, transport);  // 50
    registerGroup<qm::api::GuidedStudyApi>(registry, transport);  // 51
    registerGroup<qm::api::FlashApi>(registry, transport);  // 52
    registerGroup<qm::api::ElectionsApi>(registry, transport);  // 53
    registerGroup<qm::api::ProgrammesApi>(registry, transport);  // 54
    registerGroup<qm::api::CurationsApi>(registry, transport);  // 55

    // 57, 58: the response cache (once the local database gives it a store) and the offline
    // state; then the cache hook, right behind the client's own hooks.
    std::shared_ptr<CacheService> cache;
    if (inputs.cacheStore) cache = registerPermanent(registry, std::make_shared<CacheService>(inputs.cacheStore, box));
    const auto networkStatus = registerPermanent(registry, std::make_shared<NetworkStatusService>());
    if (cache) transport->addHook(std::make_shared<HttpCacheInterceptor>(cache, networkStatus));

    // 60: the server clock and its hook, the last of the chain.
    const auto serverClock = registerPermanent(registry, std::make_shared<ServerClock>());
    transport->addHook(std::make_shared<ServerClockInterceptor>(serverClock));

    // 61: the session.
    AuthService::Options authOptions;
    authOptions.registry = inputs.registry;
    authOptions.askHandover = std::move(inputs.askHandover);
    registerPermanent(registry, std::make_shared<AuthService>(registry.find<qm::api::AuthApi>(),
                                                              registry.find<qm::api::UsersApi>(), tokens,
                                                              std::make_unique<SignOutMarker>(box),
                                                              std::move(authOptions)));

    // 109: the glance group, registered just before the glance services.
    registerGroup<qm::api::GlanceApi>(registry, transport);
}

} // namespace qm
