#pragma once
// EntitlementsAdminService: the content entitlements of a class space (which catalogue content
// it may use, from which source, until when, with which curation), a thin layer over AdminApi.
//
//   auto entitlements = registry.find<qm::EntitlementsAdminService>();
//   auto list = co_await entitlements->listBySpace(spaceId);        // the first 50
//   co_await entitlements->grant({.catalogSpaceId = c, .source = "PURCHASE", .subjectSpaceId = s});
//
// grant fails with a ServiceArgumentError before sending for a source outside "PURCHASE",
// "SUBSCRIPTION", "COMPLIMENTARY". UI thread only.
#include "quillmere_api_client/api/admin_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct EntitlementGrant
{
    QString catalogSpaceId{};
    std::optional<qm::api::Instant> expiresAt{};
    QString source{};
    QString subjectSpaceId{};
};

class EntitlementsAdminService
{
public:
    static constexpr qint64 listPageSize = 50;

    explicit EntitlementsAdminService(std::shared_ptr<qm::api::AdminApi> api);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::ContentEntitlementAdminDto>> listBySpace(QString spaceId);
    [[nodiscard]] QCoro::Task<qm::api::ContentEntitlementAdminDto> grant(EntitlementGrant grant);
    [[nodiscard]] QCoro::Task<qm::api::ContentEntitlementAdminDto> revoke(QString entitlementId);
    [[nodiscard]] QCoro::Task<qm::api::ContentEntitlementAdminDto> attachCuration(QString entitlementId,
                                                                                  QString curationId);
    [[nodiscard]] QCoro::Task<qm::api::ContentEntitlementAdminDto> detachCuration(QString entitlementId);

private:
    std::shared_ptr<qm::api::AdminApi> _api;
};

} // namespace qm
