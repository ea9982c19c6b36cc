#pragma once
// The names of exam papers: "Senior Exam 2026 · Paper 1, 1 h 30 min", and the short duration
// text in it.
//
//   qm::examPaperLabel(format.name, paper.durationMinutes, paper.name);
//   qm::paperDuration(45);    // "45 min"
#include <QString>

#include <optional>

namespace qm {

// The format's and the paper's names, each trimmed and left out when blank, joined by " · "
// ("Exam paper" when both are), then ", " and the duration when it is above 0.
QString examPaperLabel(const std::optional<QString>& formatName, std::optional<qint64> minutes,
                       const std::optional<QString>& paperName);
// "45 min", "2 h", "1 h 30 min".
QString paperDuration(qint64 minutes);

} // namespace qm
