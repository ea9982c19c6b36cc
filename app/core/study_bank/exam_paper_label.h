#pragma once
// The label of an exam paper, as the exam-format screens and the study plans write it: the
// format's name and the paper's name joined by " · " (each trimmed, only when not blank;
// "Exam paper" when both are), then the duration after ", " when it is above zero:
// "45 min", "2 h", "1 h 30 min".
//
//   qm::examPaperLabel(u"WAEC Physics"_s, u"Paper 2"_s, 90) == u"WAEC Physics · Paper 2, 1 h 30 min"_s
#include <QString>

#include <optional>

namespace qm {

QString examPaperLabel(const std::optional<QString>& title, const std::optional<QString>& subtitle,
                       std::optional<qint64> durationMinutes);

} // namespace qm
