#pragma once
// PrivacyService: data exports of the user's data and the erasure of the account. Registered
// by the privacy page's binding when first needed (see makePrivacyService).
//
//   auto privacy = registry.find<qm::PrivacyService>();
//   std::vector<qm::api::DataExportStatus> exports = co_await privacy->listExports();
//   co_await privacy->eraseAccount();   // DELETE ...?confirm=ERASE, then the signed-in state ends
//
// UI thread only.
#include "quillmere_api_client/api/privacy_api.h"
#include "quillmere_api_client/api/users_api.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AuthService;
class ServiceRegistry;

class PrivacyService
{
public:
    static inline const QString eraseConfirmation = QStringLiteral("ERASE");

    PrivacyService(std::shared_ptr<qm::api::PrivacyApi> privacy, std::shared_ptr<qm::api::UsersApi> users,
                   std::shared_ptr<AuthService> auth);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::DataExportStatus>> listExports();
    [[nodiscard]] QCoro::Task<std::optional<qm::api::DataExportStatus>> requestExport();
    // Ends the signed-in state (AuthService::endErasedSession) only after the server accepted.
    [[nodiscard]] QCoro::Task<> eraseAccount();

private:
    std::shared_ptr<qm::api::PrivacyApi> _privacy;
    std::shared_ptr<qm::api::UsersApi> _users;
    std::shared_ptr<AuthService> _auth;
};

// The privacy page binding's factory: a service over the registered groups and AuthService.
std::shared_ptr<PrivacyService> makePrivacyService(ServiceRegistry& registry);

} // namespace qm
