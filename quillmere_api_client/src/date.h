#pragma once
// A calendar day without time or zone; the three fields are never validated.
//
//   Date d{2024, 3, 5};  d.toString() == "2024-03-05";  Date{987, 12, 1}.toString() == "987-12-01"
//   Date::parse("2024-03-05T23:30:00-05:00") == Date{2024, 3, 6}   // a zone: the UTC day
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <cstddef>

class QDateTime;

namespace qm::api {

struct Date
{
    int year = 0;
    int month = 0;
    int day = 0;

    QString toString() const;
    // Throws JsonFormatError for a text outside the ISO grammar.
    static Date parse(QStringView text);
    static Date parse(const char* utf8, std::size_t length);
    // Midnight at the start of the day, device-local time.
    QDateTime toDateTime() const;
    // The day of the date-time in its own zone; nothing is converted first.
    static Date fromDateTime(const QDateTime& dateTime);

    friend auto operator<=>(const Date&, const Date&) = default;
};

// The hash of the year xor that of the month xor that of the day.
quint32 hashValue(const Date& date);

} // namespace qm::api
