#pragma once
// The pickers test creation opens, each behind a replaceable function so tests choose the value:
// the date-and-time picker of a daily test's end, and the test scope picker.
//
//   auto picked = qm::pickDateTime(this, c->endsAt.peek());            // none when dismissed
//   qm::setDateTimePickerForTests([](QWidget*, std::optional<QDateTime>) { return answer(t); });
//
// The default date picker offers today up to now plus 366 days and starts at the base (the
// initial time in local time, else today at 18:00), or today when the base lies before now;
// the time picker then starts at the base's hour and minute; the answer is that day at that
// hour and minute, seconds 0, in local time.
#include "app/features/tests/scope/test_scope_picker.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace qm {

class ServiceRegistry;

inline constexpr std::chrono::seconds pickDateTimeRange{31'622'400}; // 366 days
inline constexpr int pickDateTimeDefaultHour = 18;

using DateTimePicker =
    std::function<QCoro::Task<std::optional<QDateTime>>(QWidget*, std::optional<QDateTime>)>;
using ScopePicker = std::function<QCoro::Task<std::optional<TestScopeSelection>>(QWidget*, ServiceRegistry*,
                                                                                 TestScopePickerInputs)>;

// Where the pickers start: the initial time in local time, else today at 18:00.
QDateTime pickDateTimeBase(const std::optional<QDateTime>& initial, const QDateTime& now);
// The day the date picker starts on: the base's, or now's when the base lies before now.
QDate pickDateTimeStartDay(const QDateTime& base, const QDateTime& now);

[[nodiscard]] QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context,
                                                                 std::optional<QDateTime> initial);
// An empty function restores the default pickers.
void setDateTimePickerForTests(DateTimePicker picker);

[[nodiscard]] QCoro::Task<std::optional<TestScopeSelection>>
pickTestScope(QWidget* parent, ServiceRegistry* services, TestScopePickerInputs inputs);
void setScopePickerForTests(ScopePicker picker);

} // namespace qm
