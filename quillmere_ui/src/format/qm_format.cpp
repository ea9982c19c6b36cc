#include "format/qm_format.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace qm {

QString formatFileSize(qint64 bytes)
{
    if (bytes < 0) return QStringLiteral("0 B");
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', unit == 0 ? 0 : 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

std::optional<QString> formatQuestionCount(std::optional<int> count)
{
    if (!count || *count == 0) return std::nullopt;
    if (*count == 1) return QStringLiteral("1 question");
    return formatNumber(*count) + QStringLiteral(" questions");
}

namespace {

const QLocale& formatLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString formatWholeUnits(quint64 whole, DigitGrouping grouping)
{
    return grouping == DigitGrouping::grouped ? formatLocale().toString(qulonglong(whole))
                                              : QString::number(whole);
}

} // namespace

QString formatNumber(qint64 n) { return formatLocale().toString(qlonglong(n)); }

QString formatMinorUnits(qint64 minor, DigitGrouping grouping)
{
    const quint64 magnitude = minor < 0 ? quint64(0) - quint64(minor) : quint64(minor);
    const QString cents = QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    return (minor < 0 ? QStringLiteral("-") : QString()) + formatWholeUnits(magnitude / 100, grouping) +
            QLatin1Char('.') + cents;
}

QString formatMinorUnitsShort(qint64 minor, DigitGrouping grouping)
{
    const quint64 magnitude = minor < 0 ? quint64(0) - quint64(minor) : quint64(minor);
    if (magnitude % 100 != 0) return formatMinorUnits(minor, grouping);
    return (minor < 0 ? QStringLiteral("-") : QString()) + formatWholeUnits(magnitude / 100, grouping);
}

std::optional<qint64> nairaMinorToUsCents(qint64 kobo, double ngnPerUsd)
{
    // kobo / 100 naira / rate = kobo / rate cents; the rate as a fraction of millionths.
    constexpr __int128 kRateScale = 1000000;
    if (!(ngnPerUsd > 0) || ngnPerUsd > 1e12) return std::nullopt;
    const __int128 rate = __int128(std::llround(ngnPerUsd * double(kRateScale)));
    if (rate <= 0) return std::nullopt;
    const __int128 numerator = __int128(kobo) * kRateScale;
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    __int128 cents = magnitude / rate;
    if ((magnitude % rate) * 2 >= rate) ++cents; // halves away from zero
    if (numerator < 0) cents = -cents;
    if (cents > __int128(std::numeric_limits<qint64>::max()) ||
        cents < __int128(std::numeric_limits<qint64>::min()))
        return std::nullopt;
    return qint64(cents);
}

QString formatCount(qint64 count, const QString& one, const QString& many)
{
    const QString noun = count == 1 ? one : (many.isEmpty() ? one + QLatin1Char('s') : many);
    return formatNumber(count) + QLatin1Char(' ') + noun;
}

} // namespace qm
