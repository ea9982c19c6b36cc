#include "app/features/question_bank/question_count_proposal.h"

#include <algorithm>
#include <cmath>

namespace qm {

qint64 proposeQuestionCount(std::optional<qint64> tokens)
{
    if (!tokens || *tokens <= 0) return 10;
    const auto rounded = qint64(std::llround(double(*tokens) / 200.0));
    return std::clamp<qint64>(rounded, 5, 30);
}

} // namespace qm
