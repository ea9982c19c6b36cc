#pragma once
// The number texts of the administration console.
//
//   qm::groupedCount(1234567);        // "1,234,567"
//   qm::percentText(0.4567);          // "46%"; none gives "—"
//   qm::byteSizeText(1536);           // "2 KB"
//   qm::plural(1, u"student"_s);      // "1 student"; 2 gives "2 students"
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm {

// English thousands grouping, whatever the device's locale.
QString groupedCount(qint64 n);
// The fraction as a whole percentage, halves rounded up; "—" for none.
QString percentText(std::optional<double> fraction);
// "1023 B", "1 KB" (bytes ÷ 1024, no decimals), "2.5 MB" (from 1,048,576 bytes, one decimal).
QString byteSizeText(qint64 bytes);
// The grouped count, a blank and the word, with an "s" unless the count is exactly 1.
QString plural(qint64 n, const QString& word);

} // namespace qm
