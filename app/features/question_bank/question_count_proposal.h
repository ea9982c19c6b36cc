#pragma once
// The number of questions to suggest for a material from its estimated tokens: one per 200
// tokens, rounded, held within 5 to 30; 10 without an estimate.
#include <QtGlobal>

#include <optional>

namespace qm {

qint64 proposeQuestionCount(std::optional<qint64> extractedTokensEst);

} // namespace qm
