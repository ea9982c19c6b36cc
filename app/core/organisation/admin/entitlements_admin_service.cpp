#include "app/core/organisation/admin/entitlements_admin_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

EntitlementsAdminService::EntitlementsAdminService(std::shared_ptr<qm::api::AdminApi> api)
    : _api(std::move(api))
{}

QCoro::Task<std::vector<qm::api::ContentEntitlementAdminDto>>
EntitlementsAdminService::listBySpace(QString spaceId)
{
    const auto answer = co_await _api->apiV1AdminEntitlementsGet(std::move(spaceId), 0, listPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<qm::api::ContentEntitlementAdminDto> EntitlementsAdminService::grant(EntitlementGrant grant)
{
    qm::api::GrantContentEntitlementRequest body;
    body.source_ =
        wireValue<qm::api::GrantContentEntitlementRequestSource_Enum>(grant.source, "entitlement source");
    body.subjectSpaceId = std::move(grant.subjectSpaceId);
    body.catalogSpaceId = std::move(grant.catalogSpaceId);
    body.expiresAt = grant.expiresAt;
    const auto answer = co_await _api->apiV1AdminEntitlementsPost(std::move(body));
    co_return requiredBody(answer, "entitlement");
}

QCoro::Task<qm::api::ContentEntitlementAdminDto> EntitlementsAdminService::revoke(QString entitlementId)
{
    const auto answer =
        co_await _api->apiV1AdminEntitlementsEntitlementIdRevokePost(std::move(entitlementId));
    co_return requiredBody(answer, "entitlement");
}

QCoro::Task<qm::api::ContentEntitlementAdminDto>
EntitlementsAdminService::attachCuration(QString entitlementId, QString curationId)
{
    qm::api::SetEntitlementCurationRequest body;
    body.curationId = std::move(curationId);
    const auto answer = co_await _api->apiV1AdminEntitlementsEntitlementIdCurationPut(
        std::move(entitlementId), std::move(body));
    co_return requiredBody(answer, "entitlement");
}

QCoro::Task<qm::api::ContentEntitlementAdminDto>
EntitlementsAdminService::detachCuration(QString entitlementId)
{
    const auto answer =
        co_await _api->apiV1AdminEntitlementsEntitlementIdCurationDelete(std::move(entitlementId));
    co_return requiredBody(answer, "entitlement");
}

} // namespace qm
