#pragma once
// What the start-poll sheet checks before it sends, and its closing choices.
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace qm {

enum class PollClosing { never, hour, day, threeDays, week };

struct PollClosingChoice
{
    PollClosing value;
    QString label;
    std::optional<std::chrono::hours> duration;
};

const std::vector<PollClosingChoice>& pollClosingChoices();
QString toString(PollClosing value);

// The sentence of the first problem of a draft, or none: an empty question, fewer than two
// options, two options that say the same thing.
std::optional<QString> pollDraftProblem(const QString& question, const std::vector<QString>& options);

} // namespace qm
