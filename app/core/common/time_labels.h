#pragma once
// TimeLabels: the one wording of waits, times and dates on every screen of the app. Every label
// is in the device's local time zone and always in English (United States), whatever the
// system's language: "3:05 pm", "tomorrow 9:00 am", "Thursday 12:30 pm", "5 Mar 2024, 9:05 am",
// "42 s", "2 min".
//
// The app's one date style: a day is its number and short month, "19 Dec", with the year after
// it ("19 Dec 2026") when the day falls outside the present year, read from the page's clock. A
// date from the server ("2026-12-17" or an instant) goes through day(). Where a page's wording
// names its own pattern ("d MMMM", "MMM d, y", "EEE d MMM, HH:mm", "d/M/yyyy"), pattern() writes
// exactly that, in the same English and the same local time:
//
//   label->setText(QStringLiteral("Changed automatically on ") +
//                  qm::TimeLabels::pattern(changedAt, QStringLiteral("d MMMM")));
//
//   label->setText(QStringLiteral("Ends ") + qm::TimeLabels::day(plan.endsOn, route.clock().now()));
//
//   QString when = qm::TimeLabels::when(until, qm::Clock::instance().now());
//   QString wait = qm::TimeLabels::waitSeconds(error.retryAfterSeconds().value_or(1));
//
// installDefaultLocale() makes English (United States) the default QLocale of the process; the
// application calls it once at start-up so other formatting follows the same language. The
// labels do not depend on it: they use TimeLabels::locale() explicitly.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QtGlobal>

namespace qm {

// Sets QLocale's default to English (United States).
void installDefaultLocale();

class TimeLabels
{
public:
    TimeLabels() = delete;

    // The locale every label is worded in: English, United States.
    static QLocale locale();

    // The wait from `now` until `until`: at most 1000 ms (also a moment already past) is 1 s,
    // else whole seconds rounded up, then as waitSeconds.
    static QString wait(const QDateTime& until, const QDateTime& now);
    // 60 s or more: whole minutes rounded up ("2 min" for 61); else the seconds, at least 1
    // ("1 s" for 0 or less).
    static QString waitSeconds(qint64 seconds);
    // The local time of day on a 12-hour clock: "9:05 am", "12:00 pm", "12:30 am".
    static QString clock(const QDateTime& time);
    // A wall time already read in the zone it is shown for (a school's own clock), as clock().
    static QString clock(const QTime& time);
    // A whole hour on the same clock, for an hour scale: "7 am", "12 pm", "12 am" (0 and 24).
    static QString hour(int hour);
    // "5 Mar, 9:05 am"; with the year ("5 Mar 2024, 9:05 am") when it differs from now's.
    static QString dateTime(const QDateTime& time, const QDateTime& now);
    // A calendar day: "19 Dec", or "19 Dec 2026" when its year differs from now's. An invalid day
    // gives an empty text.
    static QString day(const QDate& day, const QDateTime& now);
    // The local day of an instant, as day().
    static QString day(const QDateTime& time, const QDateTime& now);
    // A day as the server writes it ("2026-12-17", or an ISO instant), as day(); text that is
    // no date comes back unchanged.
    static QString day(const QString& isoDay, const QDateTime& now);
    // Two days as one span: "3–9 Dec", "28 Nov – 4 Dec", "28 Dec 2026 – 3 Jan 2027" (the year
    // written once when both share it and it is not now's: "3–9 Dec 2027").
    static QString dayRange(const QDate& first, const QDate& last, const QDateTime& now);
    // Relative to now's local calendar day: the same day gives clock(time); the next
    // "tomorrow " + clock; 2 to 6 days ahead the weekday ("Thursday 12:30 pm"); anything else,
    // past days included, dateTime(time, now).
    static QString when(const QDateTime& time, const QDateTime& now);
    // An instant in local time in a page's own pattern, written in the common date-pattern
    // letters: EEE a short weekday and EEEE a long one; d and dd the day; M and MM the month's
    // number, MMM its short name and MMMM its long one; y or yyyy the year and yy its last two
    // digits; HH the hour on a 24-hour clock and h on a 12-hour one; mm the minute; ss the
    // second; a AM or PM; 'text' copied as it stands (two single quotes are one). "j" and "jm"
    // alone are the locale's hour ("1 PM") and hour and minute ("9:00 AM"). "EEE d MMM, HH:mm"
    // gives "Fri 5 Mar, 15:00" and "d MMMM" "14 December". An invalid instant gives an empty text.
    static QString pattern(const QDateTime& time, const QString& format);
    // A calendar day as it stands, no zone applied, in a page's own pattern: "MMM d, y" gives
    // "Dec 28, 2026". An invalid day gives an empty text.
    static QString pattern(const QDate& day, const QString& format);
    // A wall date and time already read in the zone they are shown for (a school's own clock),
    // in a page's own pattern, no zone applied.
    static QString pattern(const QDate& day, const QTime& time, const QString& format);
    // A wall time of day (a daily reminder's) in a page's own pattern: "HH:mm" gives "07:05".
    static QString pattern(const QTime& time, const QString& format);
};

} // namespace qm
