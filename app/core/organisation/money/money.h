#pragma once
// Money as the server counts it: whole hundredths of a currency unit with the currency's code
// ("NGN" when the server names none). Sums stay integers; nothing goes through floating point.
//
//   qm::Money balance = qm::Money::of(wallet.balanceMinor, wallet.currency);   // 0 NGN when absent
//   qm::Money total = balance + qm::Money{2500, QStringLiteral("NGN")};       // same currency only
//   label->setText(total.text());                                              // "NGN 25.00"
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm {

struct Money
{
    static inline const QString defaultCurrency = QStringLiteral("NGN");

    qint64 minor = 0; // hundredths of the unit
    QString currency = defaultCurrency;

    // Absent amounts are 0; an absent or empty currency is "NGN".
    static Money of(std::optional<qint64> minor, const std::optional<QString>& currency);
    // Whole units and the two-digit hundredths, signed: "NGN 1234.05", "NGN -0.50".
    QString text() const;
    // Fails with std::invalid_argument for different currencies and std::overflow_error past
    // the range of qint64.
    Money operator+(const Money& other) const;
    bool operator==(const Money&) const = default;
};

} // namespace qm
