#include "app/core/organisation/money/money.h"

#include <stdexcept>

namespace qm {

namespace {

constexpr qint64 moneyHundredths = 100;

} // namespace

Money Money::of(std::optional<qint64> minor, const std::optional<QString>& currency)
{
    Money money;
    money.minor = minor.value_or(0);
    if (currency && !currency->trimmed().isEmpty()) money.currency = currency->trimmed().toUpper();
    return money;
}

QString Money::text() const
{
    const bool negative = minor < 0;
    // Work on the magnitude as unsigned so that the smallest qint64 keeps its digits.
    const quint64 magnitude = negative ? quint64(0) - quint64(minor) : quint64(minor);
    const QString units = QString::number(magnitude / moneyHundredths);
    const QString cents = QStringLiteral("%1").arg(magnitude % moneyHundredths, 2, 10, QLatin1Char('0'));
    return currency + QLatin1Char(' ') +
           (negative ? QStringLiteral("-") : QString()) + units + QLatin1Char('.') + cents;
}

Money Money::operator+(const Money& other) const
{
    if (currency != other.currency)
        throw std::invalid_argument("Money of different currencies cannot be added");
    qint64 sum = 0;
    if (__builtin_add_overflow(minor, other.minor, &sum)) throw std::overflow_error("Money sum out of range");
    return Money{sum, currency};
}

} // namespace qm
