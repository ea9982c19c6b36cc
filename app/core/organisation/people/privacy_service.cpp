#include "app/core/organisation/people/privacy_service.h"

#include "app/core/organisation/service_answers.h"
#include "app/core/session/auth_service.h"
#include "platform/state/registry.h"

#include <utility>

namespace qm {

PrivacyService::PrivacyService(std::shared_ptr<qm::api::PrivacyApi> privacy,
                               std::shared_ptr<qm::api::UsersApi> users, std::shared_ptr<AuthService> auth)
    : _privacy(std::move(privacy)), _users(std::move(users)), _auth(std::move(auth))
{}

QCoro::Task<std::vector<qm::api::DataExportStatus>> PrivacyService::listExports()
{
    const auto answer = co_await _privacy->apiV1UsersMeExportsGet();
    co_return listBody(answer);
}

QCoro::Task<std::optional<qm::api::DataExportStatus>> PrivacyService::requestExport()
{
    const auto answer = co_await _privacy->apiV1UsersMeExportsPost();
    co_return answer.value;
}

QCoro::Task<> PrivacyService::eraseAccount()
{
    co_await _users->apiV1UsersMeDelete(eraseConfirmation);
    if (_auth) co_await _auth->endErasedSession();
}

std::shared_ptr<PrivacyService> makePrivacyService(ServiceRegistry& registry)
{
    return std::make_shared<PrivacyService>(registry.find<qm::api::PrivacyApi>(),
                                            registry.find<qm::api::UsersApi>(), registry.find<AuthService>());
}

} // namespace qm
