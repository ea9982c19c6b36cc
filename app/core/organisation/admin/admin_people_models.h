#pragma once
// The app-side models of the people and generation administration screens, read from JSON
// objects that AdminInsightsService fetched itself.
//
//   qm::UserRoles roles = qm::UserRoles::fromJson(object);     // {} gives no e-mail, no roles
//   qm::PendingGeneration pending = qm::PendingGeneration::fromJson(object);  // needs sessionId
#include "quillmere_api_client/src/json_value.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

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
// Read field by field: a number field takes any JSON number and keeps its whole part (3.7 gives
// 3); a value of another kind fails the read; an unreadable `createdAt` text gives none.
struct PendingGeneration
{
    QString sessionId;
    std::optional<QString> resourceId;
    std::optional<QString> resourceTitle;
    std::optional<qint64> requestedCount;
    qint64 noveltyRound = 0;
    std::optional<qint64> materialSizeBytes;
    bool parseable = false;
    std::optional<QString> sourceType;
    std::optional<qint64> pageCount;
    std::optional<qint64> extractedTokensEst;
    std::optional<qint64> estimatedOutputTokens;
    std::optional<qint64> estimatedCostMinor; // hundredths of the currency unit
    std::optional<QString> estimatedCostCurrency;
    std::optional<QDateTime> createdAt;

    // Fails when the object has no text "sessionId" or a member of the wrong kind.
    static PendingGeneration fromJson(const qm::api::JsonValue& object);
    bool operator==(const PendingGeneration&) const = default;
};

// One row of the generation sessions list, read by the same rules.
struct GenerationSessionRow
{
    QString sessionId;
    std::optional<QString> resourceId;
    std::optional<QString> resourceTitle;
    QString status = QStringLiteral("UNKNOWN");
    std::optional<qint64> materialSizeBytes;
    std::optional<qint64> pageCount;
    std::optional<qint64> imageCount;
    std::optional<qint64> extractedChars;
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 claudeCalls = 0; // calls to the generation model
    qint64 questionsPersisted = 0;
    std::optional<qint64> duplicatesDropped;
    std::optional<qint64> comprehensionSetsRequested;
    std::optional<qint64> comprehensionSetsReturned;
    std::optional<qint64> requestedCount;
    std::optional<qint64> actualCostMinor; // hundredths of the currency unit
    std::optional<QString> actualCurrency;
    std::optional<QString> failureReason;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> finishedAt;

    static GenerationSessionRow fromJson(const qm::api::JsonValue& object);
    bool operator==(const GenerationSessionRow&) const = default;
};

} // namespace qm
