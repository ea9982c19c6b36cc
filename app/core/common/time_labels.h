#pragma once
// TimeLabels: the short, fixed wordings of waits, times and dates inside user-facing sentences
// (error sentences, chat bubbles and controls, inbox and notice lists, review lines). Every label
// is in the device's local time zone and always in English (United States), whatever the
// system's language: "3:05 pm", "tomorrow 9:00 am", "Thursday 12:30 pm", "5 Mar 2024, 9:05 am",
// "42 s", "2 min".
//
//   QString when = qm::TimeLabels::when(until, qm::Clock::instance().now());
//   QString wait = qm::TimeLabels::waitSeconds(error.retryAfterSeconds().value_or(1));
//
// installDefaultLocale() makes English (United States) the default QLocale of the process; the
// application calls it once at start-up so other formatting follows the same language. The
// labels do not depend on it: they use TimeLabels::locale() explicitly.
#include <QDateTime>
#include <QLocale>
#include <QString>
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
    // "5 Mar, 9:05 am"; with the year ("5 Mar 2024, 9:05 am") when it differs from now's.
    static QString dateTime(const QDateTime& time, const QDateTime& now);
    // Relative to now's local calendar day: the same day gives clock(time); the next
    // "tomorrow " + clock; 2 to 6 days ahead the weekday ("Thursday 12:30 pm"); anything else,
    // past days included, dateTime(time, now).
    static QString when(const QDateTime& time, const QDateTime& now);
};

} // namespace qm
