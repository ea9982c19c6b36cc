#include "app/features/admin_console/console_formats.h"

#include "format/qm_format.h"

#include <cmath>

namespace qm {

QString groupedCount(qint64 n) { return formatNumber(n); }

QString percentText(std::optional<double> fraction)
{
    if (!fraction || !std::isfinite(*fraction)) return QStringLiteral("\u2014");
    const double whole = std::floor(*fraction * 100.0 + 0.5);
    return QString::number(qint64(whole)) + QLatin1Char('%');
}

QString byteSizeText(qint64 bytes)
{
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = 1024 * 1024;
    if (bytes >= mib) return QString::number(double(bytes) / double(mib), 'f', 1) + QStringLiteral(" MB");
    if (bytes < kib) return QString::number(bytes) + QStringLiteral(" B");
    return QString::number(std::round(double(bytes) / double(kib)), 'f', 0) + QStringLiteral(" KB");
}

QString plural(qint64 n, const QString& word)
{
    return groupedCount(n) + QLatin1Char(' ') + word + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace qm
