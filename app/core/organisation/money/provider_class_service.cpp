#include "app/core/organisation/money/provider_class_service.h"

#include "platform/state/registry.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <utility>

namespace qm {

namespace {
constexpr int kNoProviderProfile = 404;
} // namespace

ProviderClassService::ProviderClassService(std::shared_ptr<qm::api::ProvidersApi> providers,
                                           std::shared_ptr<qm::api::EnrolmentsApi> enrolments)
    : _providers(std::move(providers)), _enrolments(std::move(enrolments))
{}

void ProviderClassService::ensureRegistered(ServiceRegistry& registry)
{
    if (registry.isRegistered<ProviderClassService>()) return;
    ServiceRegistry* where = &registry;
    registry.lazyPut<ProviderClassService>([where] {
        return std::make_shared<ProviderClassService>(where->find<qm::api::ProvidersApi>(),
                                                      where->find<qm::api::EnrolmentsApi>());
    });
}

QCoro::Task<std::optional<qm::api::ProviderProfileDto>> ProviderClassService::myProfile()
{
    auto providers = _providers;
    try {
        auto answer = co_await providers->apiV1ProvidersMeGet();
        co_return answer.value;
    } catch (const qm::api::ApiException& error) {
        if (error.statusCode() != kNoProviderProfile) throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<qm::api::ProviderProfileDto>>
ProviderClassService::saveProfile(QString displayName, std::optional<QString> subjects,
                                  std::optional<QString> bio, std::optional<QString> credentials)
{
    qm::api::ProviderProfileRequest body;
    body.displayName = std::move(displayName);
    body.subjects = std::move(subjects);
    body.bio = std::move(bio);
    body.credentials = std::move(credentials);
    auto providers = _providers;
    auto answer = co_await providers->apiV1ProvidersMePut(std::move(body));
    co_return answer.value;
}

QCoro::Task<std::vector<qm::api::ProviderClassDto>> ProviderClassService::myClasses()
{
    auto providers = _providers;
    auto answer = co_await providers->apiV1ProvidersMeClassesGet();
    co_return answer.value.value_or(std::vector<qm::api::ProviderClassDto>{});
}

QCoro::Task<std::optional<qm::api::ProviderClassDto>>
ProviderClassService::createClass(QString title, std::optional<QString> description, qint64 priceCredits,
                                  qint64 termMonths, bool approvalRequired)
{
    qm::api::CreateProviderClassRequest body;
    body.title = std::move(title);
    body.description = std::move(description);
    body.priceCredits = priceCredits;
    body.termMonths = termMonths;
    body.approvalRequired = approvalRequired;
    auto providers = _providers;
    auto answer = co_await providers->apiV1ProvidersMeClassesPost(std::move(body));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::ProviderClassDto>> ProviderClassService::setClassStatus(QString classId,
                                                                                           QString status)
{
    auto providers = _providers;
    auto answer =
        co_await providers->apiV1ProvidersMeClassesClassIdStatusPut(std::move(classId), std::move(status));
    co_return answer.value;
}

QCoro::Task<std::vector<qm::api::EnrolmentDto>> ProviderClassService::roster(QString classId)
{
    auto providers = _providers;
    auto answer = co_await providers->apiV1ProvidersMeClassesClassIdEnrolmentsGet(std::move(classId), 0,
                                                                                  rosterPageSize);
    co_return answer.value.value_or(std::vector<qm::api::EnrolmentDto>{});
}

QCoro::Task<std::optional<qm::api::EnrolmentDto>> ProviderClassService::approve(QString enrolmentId)
{
    auto providers = _providers;
    auto answer =
        co_await providers->apiV1ProvidersMeEnrolmentsEnrolmentIdApprovePost(std::move(enrolmentId));
    co_return answer.value;
}

QCoro::Task<std::vector<qm::api::EnrolmentDto>> ProviderClassService::myEnrolments(CachePolicy policy)
{
    auto enrolments = _enrolments;
    auto answer = co_await enrolments->apiV1EnrolmentsGet(withCachePolicy(policy));
    co_return answer.value.value_or(std::vector<qm::api::EnrolmentDto>{});
}

QCoro::Task<std::optional<qm::api::EnrolmentDto>> ProviderClassService::pay(QString enrolmentId)
{
    auto enrolments = _enrolments;
    auto answer = co_await enrolments->apiV1EnrolmentsEnrolmentIdPayPost(std::move(enrolmentId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::EnrolmentDto>> ProviderClassService::cancel(QString enrolmentId)
{
    auto enrolments = _enrolments;
    auto answer = co_await enrolments->apiV1EnrolmentsEnrolmentIdDelete(std::move(enrolmentId));
    co_return answer.value;
}

} // namespace qm
