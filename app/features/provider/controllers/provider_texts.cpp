#include "app/features/provider/controllers/provider_texts.h"

#include "app/core/common/time_labels.h"
#include "format/word_table.h"

#include <limits>

namespace qm {

QString rosterStatusLabel(const std::optional<QString>& status)
{
    if (!status) return QStringLiteral("\u2014");
    if (*status == QLatin1String("REQUESTED")) return QStringLiteral("Waiting for your approval");
    if (*status == QLatin1String("AWAITING_PAYMENT")) return QStringLiteral("Approved \u2014 waiting to pay");
    if (*status == QLatin1String("ACTIVE")) return QStringLiteral("Active");
    if (*status == QLatin1String("EXPIRED")) return QStringLiteral("Term ended");
    if (*status == QLatin1String("REFUNDED")) return QStringLiteral("Refunded");
    if (*status == QLatin1String("CANCELLED")) return QStringLiteral("Withdrawn");
    return WordTable::plainWords(*status); // a state of a newer server in plain words, never its key
}

QString enrolmentStatusLabel(const std::optional<QString>& status, bool creditsOn)
{
    if (!status) return QStringLiteral("\u2014");
    if (*status == QLatin1String("REQUESTED")) return QStringLiteral("Waiting for approval");
    if (*status == QLatin1String("AWAITING_PAYMENT"))
        return creditsOn ? QStringLiteral("Payment needed")
                         : QStringLiteral("Paid classes are not available yet");
    if (*status == QLatin1String("ACTIVE")) return QStringLiteral("Active");
    if (*status == QLatin1String("EXPIRED")) return QStringLiteral("Ended");
    if (*status == QLatin1String("REFUNDED")) return QStringLiteral("Refunded");
    if (*status == QLatin1String("CANCELLED")) return QStringLiteral("Withdrawn");
    return WordTable::plainWords(*status); // a state of a newer server in plain words, never its key
}

QString untilText(qm::api::Instant instant)
{
    const qm::api::CivilTime day = qm::api::civilOf(instant);
    return QStringLiteral("until ") +
           TimeLabels::pattern(QDate(day.year, day.month, day.day), QStringLiteral("d/M/yyyy"));
}

QString providerPriceLine(std::optional<qint64> priceCredits, std::optional<qint64> termMonths,
                          bool creditsOn)
{
    const qint64 price = priceCredits.value_or(0);
    const QString term = QString::number(termMonths.value_or(0)) + QStringLiteral(" month term");
    if (price == 0) return QStringLiteral("Free \u00B7 ") + term;
    if (creditsOn)
        return QStringLiteral("\u20A6") + QString::number(price / 100) + QStringLiteral(" \u00B7 ") + term;
    return term;
}

std::optional<qint64> parseNairaPrice(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qulonglong naira = trimmed.toULongLong(&ok);
    if (!ok) return std::nullopt; // beyond 64 bits
    if (naira > qulonglong(std::numeric_limits<qint64>::max() / 100)) return std::nullopt;
    return qint64(naira) * 100;
}

} // namespace qm
