#pragma once
// Small pieces the exam format screens share: a number field that takes digits only (a number
// too large to hold reads as none) and the colours of their notes.
#include "widgets/qm_text_field.h"

#include <QColor>
#include <QString>

#include <optional>

namespace qm {

inline const QColor kExamFitGreen = QColor::fromRgba(0xFF1E9E5A);
inline const QColor kExamShortAmber = QColor::fromRgba(0xFFE0A100);
inline const QColor kExamProblemRed = QColor::fromRgba(0xFFD64545);

// A field of digits only, with the numeric keyboard; its line edit is named `key`.
QMTextField* examNumberField(const QString& label, const QString& key, std::optional<qint64> value,
                             std::optional<QString> hint = std::nullopt);
// The whole number in the text; none when empty or too large to hold.
std::optional<qint64> examNumberOf(const QString& text);

} // namespace qm
