#include "app/core/test_review/curated_test_draft.h"

namespace qm {

std::optional<ChosenQuestion> ChosenQuestion::from(const qm::api::SuggestedQuestionDto& dto)
{
    if (!dto.id || dto.id->isEmpty()) return std::nullopt;
    ChosenQuestion q;
    q.id = *dto.id;
    q.stem = dto.stem.value_or(QString());
    q.questionType = dto.questionType;
    q.difficulty = dto.difficulty;
    q.pool = dto.pool;
    q.taughtOn = dto.taughtOn;
    q.usedInTests = dto.usedInTests;
    q.firstAttemptCount = dto.firstAttemptCount;
    q.firstAttemptRight = dto.firstAttemptRight;
    return q;
}

std::optional<QString> CuratedTestDraft::kind() const
{
    if (!exam) return std::nullopt;
    return QStringLiteral("EXAM");
}

std::optional<QString> CuratedTestDraft::examPool() const
{
    if (!exam) return std::nullopt;
    return examAlso ? QStringLiteral("ALSO") : QStringLiteral("ONLY");
}

} // namespace qm
