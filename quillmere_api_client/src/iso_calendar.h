#pragma once
// The calendar rules the ISO readers check fields against (proleptic Gregorian).
#include <QtGlobal>

namespace qm::api {

// The days of a month (0 for a month outside 1-12); 29 February only in a leap year.
inline int isoDaysInMonth(qint64 year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace qm::api
