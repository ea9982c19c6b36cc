#include "quillmere_api_client/src/instant.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/iso_calendar.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <limits>

namespace qm::api {

namespace {

constexpr qint64 kMicrosPerSecond = 1000000;
constexpr qint64 kMicrosPerDay = 86400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian civil date (month and day may overflow).
qint64 instantDaysFromCivil(qint64 y, qint64 m, qint64 d)
{
    // Normalise the month first so out-of-range months roll into the year.
    y += (m - 1) >= 0 ? (m - 1) / 12 : -((12 - m) / 12);
    m = ((m - 1) % 12 + 12) % 12 + 1;
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void instantCivilFromDays(qint64 z, qint64& y, int& m, int& d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// Sums and products of microseconds that stay inside 64 bits; false when they would not.
bool instantMultiply(qint64 a, qint64 b, qint64& out)
{
    // b is a positive constant here.
    if (a > std::numeric_limits<qint64>::max() / b || a < std::numeric_limits<qint64>::min() / b)
        return false;
    out = a * b;
    return true;
}

bool instantAdd(qint64 a, qint64 b, qint64& out)
{
    if (b > 0 ? a > std::numeric_limits<qint64>::max() - b : a < std::numeric_limits<qint64>::min() - b)
        return false;
    out = a + b;
    return true;
}

// days * kMicrosPerDay + micros exactly (micros may span a few days either way), or false when
// the moment is outside 64 bits.
bool instantCompose(qint64 days, qint64 micros, qint64& out)
{
    days += micros / kMicrosPerDay;
    micros %= kMicrosPerDay;
    if (micros < 0) {
        micros += kMicrosPerDay;
        --days;
    }
    // Before 1970 the product is taken one day nearer to zero and the rest is negative, so that
    // the product overflows only when the moment itself is out of range.
    if (days < 0) {
        ++days;
        micros -= kMicrosPerDay;
    }
    return instantMultiply(days, kMicrosPerDay, out) && instantAdd(out, micros, out);
}

struct IsoCursor
{
    const char* p;
    const char* end;
    bool atEnd() const { return p == end; }
    bool peek(char c) const { return p != end && *p == c; }
    bool take(char c)
    {
        if (!peek(c)) return false;
        ++p;
        return true;
    }
    bool digits(int count, int& out)
    {
        if (end - p < count) return false;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            v = v * 10 + (p[i] - '0');
        }
        p += count;
        out = v;
        return true;
    }
    bool isDigit() const { return p != end && *p >= '0' && *p <= '9'; }
};

// The hours and minutes of a zone offset as written, kept apart so that their range can be
// checked once the text has split.
struct IsoZoneFields
{
    int hours = 0;
    int minutes = 0;
};

// Everything after the year: [-]MM[-]DD[time][zone], to the end of the text.
bool instantParseAfterYear(IsoCursor c, ParsedIso& out, IsoZoneFields& zone)
{
    c.take('-');
    if (!c.digits(2, out.month)) return false;
    c.take('-');
    if (!c.digits(2, out.day)) return false;
    if (c.atEnd()) return true;
    if (!(c.take('T') || c.take(' '))) return false;
    if (!c.digits(2, out.hour)) return false;
    {
        IsoCursor save = c;
        c.take(':');
        if (c.digits(2, out.minute)) {
            IsoCursor save2 = c;
            c.take(':');
            if (c.digits(2, out.second)) {
                if (c.peek('.') || c.peek(',')) {
                    IsoCursor save3 = c;
                    ++c.p;
                    if (c.isDigit()) {
                        int micros = 0;
                        int count = 0;
                        while (c.isDigit()) {
                            if (count < 6) micros = micros * 10 + (*c.p - '0');
                            ++count;
                            ++c.p;
                        }
                        for (; count < 6; ++count)
                            micros *= 10;
                        out.microsecond = micros;
                    } else {
                        c = save3;
                    }
                }
            } else {
                c = save2;
            }
        } else {
            c = save;
        }
    }
    if (c.atEnd()) return true;
    IsoCursor designator = c;
    designator.take(' ');
    if (designator.take('Z') || designator.take('z')) {
        out.hasZone = true;
        out.zoneOffsetMinutes = 0;
        return designator.atEnd();
    }
    const bool negative = designator.peek('-');
    if (!(designator.take('+') || designator.take('-'))) return false;
    int hours = 0;
    int minutes = 0;
    if (!designator.digits(2, hours)) return false;
    if (!designator.atEnd()) {
        designator.take(':');
        if (!designator.digits(2, minutes)) return false;
    }
    if (!designator.atEnd()) return false;
    out.hasZone = true;
    out.zoneOffsetMinutes = (negative ? -1 : 1) * (hours * 60 + minutes);
    zone = {hours, minutes};
    return true;
}

// The fields of a text that matched the grammar name a real day and time: month 1-12, a day of
// that month (29 February only in a leap year), hour 0-23, minute and second 0-59, a zone of at
// most 23 hours and 59 minutes.
bool instantFieldsInRange(const ParsedIso& p, const IsoZoneFields& zone)
{
    return p.month >= 1 && p.month <= 12 && p.day >= 1 && p.day <= isoDaysInMonth(p.year, p.month) &&
           p.hour <= 23 && p.minute <= 59 && p.second <= 59 && zone.hours <= 23 && zone.minutes <= 59;
}

void appendPadded(QString& s, qint64 value, int width)
{
    s.append(QString::number(value).rightJustified(width, QLatin1Char('0')));
}

QString instantFormat(Instant instant, QChar separator)
{
    const CivilTime t = civilOf(instant);
    QString s;
    s.reserve(27);
    if (t.year >= 0 && t.year <= 9999) {
        appendPadded(s, t.year, 4);
    } else {
        s.append(t.year < 0 ? QLatin1Char('-') : QLatin1Char('+'));
        appendPadded(s, t.year < 0 ? -t.year : t.year, 6);
    }
    s.append(QLatin1Char('-'));
    appendPadded(s, t.month, 2);
    s.append(QLatin1Char('-'));
    appendPadded(s, t.day, 2);
    s.append(separator);
    appendPadded(s, t.hour, 2);
    s.append(QLatin1Char(':'));
    appendPadded(s, t.minute, 2);
    s.append(QLatin1Char(':'));
    appendPadded(s, t.second, 2);
    s.append(QLatin1Char('.'));
    appendPadded(s, t.microsecond / 1000, 3);
    if (t.microsecond % 1000 != 0) appendPadded(s, t.microsecond % 1000, 3);
    s.append(QLatin1Char('Z'));
    return s;
}

} // namespace

// False for a text outside the grammar and for one whose fields name no real moment (month 13,
// 30 February, 24:00, an offset of +25:00): Instant::parseIso and Date::parse throw
// JsonFormatError for both alike.
bool parseIsoFields(const char* text, std::size_t length, ParsedIso& out)
{
    IsoCursor c{text, text + length};
    bool negative = false;
    if (c.peek('+') || c.peek('-')) {
        negative = c.peek('-');
        ++c.p;
    }
    int available = 0;
    while (available < 6 && c.p + available != c.end && c.p[available] >= '0' && c.p[available] <= '9')
        ++available;
    // Greedy like a regular expression: the longest year that lets the rest match. Once the text
    // has split, fields out of range make it as unreadable as a text outside the grammar
    // ("2024-13-05" is no day of 2025).
    for (int yearDigits = available; yearDigits >= 4; --yearDigits) {
        ParsedIso attempt;
        IsoZoneFields zone;
        qint64 year = 0;
        for (int i = 0; i < yearDigits; ++i)
            year = year * 10 + (c.p[i] - '0');
        attempt.year = negative ? -year : year;
        if (instantParseAfterYear(IsoCursor{c.p + yearDigits, c.end}, attempt, zone)) {
            if (!instantFieldsInRange(attempt, zone)) return false;
            out = attempt;
            return true;
        }
    }
    return false;
}

CivilTime civilOf(Instant instant)
{
    qint64 days = instant.micros / kMicrosPerDay;
    qint64 rest = instant.micros % kMicrosPerDay;
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    CivilTime t{};
    instantCivilFromDays(days, t.year, t.month, t.day);
    const qint64 seconds = rest / kMicrosPerSecond;
    t.microsecond = static_cast<int>(rest % kMicrosPerSecond);
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

Instant Instant::fromCivil(int year, int month, int day, int hour, int minute, int second, int microsecond)
{
    const qint64 days = instantDaysFromCivil(year, month, day);
    return Instant{days * kMicrosPerDay +
                   (qint64(hour) * 3600 + qint64(minute) * 60 + second) * kMicrosPerSecond + microsecond};
}

Instant Instant::fromQDateTime(const QDateTime& dateTime) { return fromMillis(dateTime.toMSecsSinceEpoch()); }

Instant Instant::parseIso(const char* utf8, std::size_t length)
{
    const auto fail = [&](const char* what) {
        return JsonFormatError(QLatin1String(what) + QLatin1String(": \"") +
                               QString::fromUtf8(utf8, static_cast<qsizetype>(length)) + QLatin1Char('"'));
    };
    ParsedIso p;
    if (!parseIsoFields(utf8, length, p)) throw fail("Invalid date-time text");
    // Six-digit years reach beyond the microseconds of 64 bits (about 294,000 years either side
    // of 1970): such a text is as unreadable as one outside the grammar. The time of day less the
    // zone is folded into the day count first, so that only the final moment has to fit.
    const qint64 timeOfDay = (qint64(p.hour) * 3600 + qint64(p.minute) * 60 + p.second) * kMicrosPerSecond +
                             p.microsecond - qint64(p.zoneOffsetMinutes) * 60 * kMicrosPerSecond;
    qint64 wall = 0;
    if (!instantCompose(instantDaysFromCivil(p.year, p.month, p.day), timeOfDay, wall))
        throw fail("Date-time out of range");
    if (p.hasZone) return Instant{wall};
    // Device-local wall time: find the zone's offset at that wall time.
    const CivilTime t = civilOf(Instant{wall});
    const QDateTime local(QDate(static_cast<int>(t.year), t.month, t.day), QTime(t.hour, t.minute, t.second),
                          Qt::LocalTime);
    if (!local.isValid()) throw fail("Invalid local date-time text");
    qint64 micros = 0;
    if (!instantMultiply(local.toMSecsSinceEpoch(), 1000, micros) ||
        !instantAdd(micros, t.microsecond, micros))
        throw fail("Date-time out of range");
    return Instant{micros};
}

Instant Instant::parseIso(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return parseIso(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::optional<Instant> Instant::tryParseIso(QStringView text)
{
    try {
        return parseIso(text);
    } catch (const JsonFormatError&) {
        return std::nullopt;
    }
}

QString Instant::toIso() const { return instantFormat(*this, QLatin1Char('T')); }
QString Instant::toTextForm() const { return instantFormat(*this, QLatin1Char(' ')); }

QDateTime Instant::toQDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(toMillis(), QTimeZone::utc());
}

qint64 Instant::toMillis() const
{
    // Floor division, so moments before 1970 round towards the past (no negation: the smallest
    // value has no positive counterpart).
    const qint64 q = micros / 1000;
    return micros % 1000 < 0 ? q - 1 : q;
}

} // namespace qm::api
