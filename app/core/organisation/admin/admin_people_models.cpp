#include "app/core/organisation/admin/admin_people_models.h"

#include "quillmere_api_client/model/user_roles_dto.h"
#include "quillmere_api_client/src/json_codec.h"

#include <stdexcept>

namespace qm {

UserRoles UserRoles::fromJson(const qm::api::JsonValue& object)
{
    const auto dto = qm::api::fromJson<qm::api::UserRolesDto>(object);
    UserRoles roles;
    roles.email = dto.email;
    roles.displayName = dto.displayName;
    roles.roles = dto.roles.value_or(std::vector<QString>{});
    return roles;
}

PendingGeneration PendingGeneration::fromJson(const qm::api::JsonValue& object)
{
    PendingGeneration pending;
    pending.details = qm::api::fromJson<qm::api::PendingGenerationDto>(object);
    if (!pending.details.sessionId || pending.details.sessionId->isEmpty())
        throw std::invalid_argument("A pending generation without a sessionId");
    pending.sessionId = *pending.details.sessionId;
    return pending;
}

GenerationSessionRow GenerationSessionRow::fromJson(const qm::api::JsonValue& object)
{
    return GenerationSessionRow{qm::api::fromJson<qm::api::GenerationSessionDto>(object)};
}

} // namespace qm
