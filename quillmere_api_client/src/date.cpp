#include "quillmere_api_client/src/date.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/instant.h"
#include "quillmere_api_client/src/iso_calendar.h"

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

namespace {

// A Date made from three integers is never checked (Date{2024, 2, 30} is written "2024-02-30"), but
// a text is read only when it names a real day.
//
// A day written with a year of fewer than four digits, as toString writes one ("987-12-01",
// "-5-03-01"): an optional "-", one to three digits of year, "-MM-DD", nothing else.
bool dateParseShortYear(const char* text, std::size_t length, Date& out)
{
    const char* p = text;
    const char* const end = text + length;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    int year = 0;
    int yearDigits = 0;
    for (; p != end && *p >= '0' && *p <= '9' && yearDigits < 4; ++p, ++yearDigits)
        year = year * 10 + (*p - '0');
    if (yearDigits < 1 || yearDigits > 3 || end - p != 6) return false;
    const auto twoDigits = [](const char* at, int& value) {
        if (at[0] < '0' || at[0] > '9' || at[1] < '0' || at[1] > '9') return false;
        value = (at[0] - '0') * 10 + (at[1] - '0');
        return true;
    };
    int month = 0;
    int day = 0;
    if (p[0] != '-' || !twoDigits(p + 1, month) || p[3] != '-' || !twoDigits(p + 4, day)) return false;
    if (negative) year = -year;
    if (month < 1 || month > 12 || day < 1 || day > isoDaysInMonth(year, month)) return false;
    out = Date{year, month, day};
    return true;
}

} // namespace

Date Date::parse(const char* utf8, std::size_t length)
{
    if (Date shortYear; dateParseShortYear(utf8, length, shortYear)) return shortYear;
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
