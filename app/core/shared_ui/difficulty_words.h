#pragma once
// A difficulty band's words and colours, one name, one colour per theme wherever a band shows
// (the vetting queue's pills and badges, the difficulty report's bars), and a share right as a
// percent.
//
//   qm::difficultyBandName(u"HARD"_s);          // "Hard"; any other value unchanged
//   qm::percentRight(9, 40);                    // "23%"
#include "theme/color_scheme.h"

#include <QColor>
#include <QString>

#include <optional>

namespace qm {

// "Easy", "Medium", "Hard" for "EASY", "MEDIUM", "HARD"; any other value unchanged; none: "".
QString difficultyBandName(const std::optional<QString>& value);
// right × 100 / counted rounded half away from zero, then "%"; "0%" when counted ≤ 0.
QString percentRight(qint64 right, qint64 counted);
QColor difficultyBandTint(const QString& band, Brightness brightness);
QColor difficultyBandColor(const QString& band, Brightness brightness);

} // namespace qm
