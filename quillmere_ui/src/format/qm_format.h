#pragma once
// Text formatters shared by many screens.
#include <QString>

#include <optional>

namespace qm {

// "0 B" for negative counts; B without decimals, KB..TB with one (1536 → "1.5 KB").
QString formatFileSize(qint64 bytes);
// None for none and 0, "1 question", "N questions".
std::optional<QString> formatQuestionCount(std::optional<int> count);

} // namespace qm
