#include "quillmere_api_client/src/date.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/instant.h"

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QTime>

namespace qm::api {

QString Date::toString() const
{
    return QString::number(year) + QLatin1Char('-') +
           QString::number(month).rightJustified(2, QLatin1Char('0')) + QLatin1Char('-') +
           QString::number(day).rightJustified(2, QLatin1Char('0'));
}

Date Date::parse(const char* utf8, std::size_t length)
{
    ParsedIso p;
    if (!parseIsoFields(utf8, length, p))
        throw JsonFormatError(QStringLiteral("Invalid date text: \"%1\"") .arg(
            QString::fromUtf8(utf8, static_cast<qsizetype>(length))));
    if (!p.hasZone) return Date{static_cast<int>(p.year), p.month, p.day};
    const Instant utc = Instant::parseIso(utf8, length);
    const CivilTime t = civilOf(utc);
    return Date{static_cast<int>(t.year), t.month, t.day};
}

Date Date::parse(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QDateTime Date::toDateTime() const { return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::LocalTime); }

Date Date::fromDateTime(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    return Date{d.year(), d.month(), d.day()};
}

quint32 hashValue(const Date& date)
{
    const auto h = [](int v) { return static_cast<quint32>(qHash(v)); };
    return h(date.year) ^ h(date.month) ^ h(date.day);
}

} // namespace qm::api
