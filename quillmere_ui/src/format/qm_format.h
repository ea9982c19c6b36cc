#pragma once
// Text formatters shared by many screens.
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm {

// "0 B" for negative counts; B without decimals, KB..TB with one (1536 → "1.5 KB").
QString formatFileSize(qint64 bytes);
// None for none and 0, "1 question", "N questions" (grouped: "1,500 questions").
std::optional<QString> formatQuestionCount(std::optional<int> count);
// A count with its noun in the right number, never "attempt(s)": "1 attempt", "3 attempts",
// "0 attempts", "1,240 attempts"; `many` defaults to `one` + "s" ("1 child", "2 children" needs it).
QString formatCount(qint64 count, const QString& one, const QString& many = {});

// Whether whole units are grouped in thousands as the app's locale groups them (English,
// United States: "12,500"). Screens whose description fixes plain digits keep `none`.
enum class DigitGrouping { none, grouped };

// A count as the app's locale writes it, whatever the system's language: 1840 → "1,840",
// -12500 → "-12,500", 999 → "999".
QString formatNumber(qint64 n);

// Hundredths of a currency unit as the unit with two decimals, from integers alone (no floating
// point, so every amount the wire can carry is exact): 5 → "0.05", -5 → "-0.05", 150050 →
// "1500.50", or "1,500.50" grouped.
QString formatMinorUnits(qint64 minor, DigitGrouping grouping = DigitGrouping::none);
// Hundredths as whole units when there are none left over, else with two decimals: 1200 → "12",
// 1250 → "12.50", 250000 → "2500" (or "2,500" grouped).
QString formatMinorUnitsShort(qint64 minor, DigitGrouping grouping = DigitGrouping::none);
// A naira amount in hundredths converted to US cents at `ngnPerUsd` (naira per dollar; only its
// first six decimals count), rounded once, halves away from zero; none for a rate that is not
// above 0 or a result outside qint64.
std::optional<qint64> nairaMinorToUsCents(qint64 kobo, double ngnPerUsd);

} // namespace qm
