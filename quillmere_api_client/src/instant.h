#pragma once
// A moment in time: microseconds since 1970-01-01T00:00:00Z, always UTC.
//
//   Instant t = Instant::parseIso("2024-03-05T14:07:09.120+01:00");   // throws JsonFormatError
//   t.toIso();       // "2024-03-05T13:07:09.120Z" (six fraction digits only when micros != 0)
//   t.toQDateTime(); // UTC QDateTime at the UI edge (milliseconds only)
//
// Reading grammar: [+-]YYYY(YY)[-]MM[-]DD[(T| )hh[[:]mm[[:]ss[(.|,)f+]]][[ ](Z|z|(+|-)hh[[:]mm])]].
// A text without a zone is device-local wall time, converted to UTC.
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <cstddef>
#include <optional>

class QDateTime;

namespace qm::api {

struct Instant
{
    qint64 micros = 0;

    static Instant fromMicros(qint64 microseconds) { return Instant{microseconds}; }
    static Instant fromMillis(qint64 milliseconds) { return Instant{milliseconds * 1000}; }
    static Instant fromQDateTime(const QDateTime& dateTime);
    static Instant fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int microsecond = 0);

    // Throws JsonFormatError when the text is outside the grammar.
    static Instant parseIso(QStringView text);
    static Instant parseIso(const char* utf8, std::size_t length);
    static std::optional<Instant> tryParseIso(QStringView text);

    QString toIso() const;      // wire form, "...T...Z"
    QString toTextForm() const; // diagnostic form, a space instead of "T"
    QDateTime toQDateTime() const;
    qint64 toMillis() const;

    friend auto operator<=>(const Instant&, const Instant&) = default;
};

// The civil fields of a moment in UTC.
struct CivilTime
{
    qint64 year;
    int month, day, hour, minute, second, microsecond;
};
CivilTime civilOf(Instant instant);

// One parsed ISO text: the civil fields as written and, when the text names a zone, the moment.
struct ParsedIso
{
    qint64 year = 0;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0, microsecond = 0;
    bool hasZone = false;
    int zoneOffsetMinutes = 0;
};
bool parseIsoFields(const char* text, std::size_t length, ParsedIso& out);

} // namespace qm::api
