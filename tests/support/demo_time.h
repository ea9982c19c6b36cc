#pragma once
// The demo's clock: every date the demo hands out is counted from the moment the demo service
// started, so it tells the same story on any day ("a term ending in 8 weeks", "a link that
// expired 3 weeks ago", "sent yesterday at 9:05 am").
//
//   #include "demo_time.h"
//   using namespace qm::test::demo;
//   {"expiresAt", isoDaysFromNow(-21)}      // expired three weeks ago
//   {"startsOn", dayFromToday(56)}          // "yyyy-MM-dd", eight weeks on
//   {"sentAt", isoAt(-1, 9, 5)}             // yesterday at 09:05 UTC
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

namespace qm::test::demo {

// The moment the demo started (taken at the first call), in UTC. Every helper below counts from it.
inline QDateTime demoStart()
{
    static const QDateTime start = QDateTime::currentDateTimeUtc();
    return start;
}

// The instant `seconds` after (negative: before) the demo's start, as ISO 8601 in UTC.
inline QString isoFromNow(qint64 seconds) { return demoStart().addSecs(seconds).toString(Qt::ISODate); }
inline QString isoHoursFromNow(qint64 hours) { return isoFromNow(hours * 3600); }
inline QString isoDaysFromNow(qint64 days) { return demoStart().addDays(days).toString(Qt::ISODate); }

// The day `days` after (negative: before) the demo's first day at hh:mm UTC, as ISO 8601.
inline QString isoAt(qint64 days, int hour, int minute = 0)
{
    return QDateTime(demoStart().date().addDays(days), QTime(hour, minute), QTimeZone::utc())
        .toString(Qt::ISODate);
}

// The calendar day `days` after (negative: before) the demo's first day, as "yyyy-MM-dd".
inline QString dayFromToday(qint64 days) { return demoStart().date().addDays(days).toString(Qt::ISODate); }

} // namespace qm::test::demo
