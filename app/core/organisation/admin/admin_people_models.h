#pragma once
// The app-side models of the people and generation administration screens, read from JSON
// objects that AdminInsightsService fetched itself.
//
//   qm::UserRoles roles = qm::UserRoles::fromJson(object);     // {} gives no e-mail, no roles
//   qm::PendingGeneration pending = qm::PendingGeneration::fromJson(object);  // needs sessionId
#include "quillmere_api_client/model/generation_session_dto.h"
#include "quillmere_api_client/model/pending_generation_dto.h"
#include "quillmere_api_client/src/json_value.h"

#include <QString>

#include <optional>
#include <vector>

namespace qm {

// A person's global roles.
struct UserRoles
{
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::vector<QString> roles;

    // Fails with the reader's failure for members of the wrong kind.
    static UserRoles fromJson(const qm::api::JsonValue& object);
    bool operator==(const UserRoles&) const = default;
};

// One AI generation request waiting for approval; `sessionId` is what approve and deny take.
struct PendingGeneration
{
    QString sessionId;
    qm::api::PendingGenerationDto details;

    // Fails when the object has no "sessionId".
    static PendingGeneration fromJson(const qm::api::JsonValue& object);
};

// One row of the generation sessions list.
struct GenerationSessionRow
{
    qm::api::GenerationSessionDto details;

    static GenerationSessionRow fromJson(const qm::api::JsonValue& object);
};

} // namespace qm
