#pragma once
// The date and time pickers as in-window dialogs over the navigator's page (overlays, under the
// app-lock gate). Each answers with what was chosen, or none when the person cancelled or
// dismissed it (Escape, a click beside it).
//
//   qm::DatePickRequest ask;
//   ask.title = u"End date"_s;
//   ask.today = route.clock().now().toLocalTime().date();   // injectable "today"
//   ask.first = ask.today;  ask.last = ask.today.addDays(366);
//   std::optional<QDate> day = co_await qm::pickDate(ask);
//
//   qm::TimePickRequest time;
//   time.initial = QTime(18, 0);
//   std::optional<QTime> at = co_await qm::pickTime(time);
//
// Both follow `locale` (the system's unless given): the first day of the week, the weekday
// names, and the typed time forms it reads; the time field and list word their times on the
// app's one clock ("6:00 pm", TimeLabels::clock). A day outside [first, last] can never be chosen.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qm {

struct DatePickRequest
{
    QString title = QStringLiteral("Choose a day");
    QDate today; // ringed in the grid; the month shown first when nothing is chosen
    std::optional<QDate> initial;
    QDate first; // invalid: open on that side
    QDate last;
    QLocale locale = QLocale();
};

struct TimePickRequest
{
    QString title = QStringLiteral("Choose a time");
    std::optional<QTime> initial;
    int stepMinutes = 15; // the list's spacing
    QLocale locale = QLocale();
};

[[nodiscard]] QCoro::Task<std::optional<QDate>> pickDate(DatePickRequest request);
[[nodiscard]] QCoro::Task<std::optional<QTime>> pickTime(TimePickRequest request);

} // namespace qm
