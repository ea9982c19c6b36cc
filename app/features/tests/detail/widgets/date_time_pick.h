#pragma once
// Picking a date and time for an end (a daily test's end, a re-test's end): a dialog with the
// day and the time in device time, starting at `initial` (the next whole hour when none);
// answers the picked instant or none when cancelled. Tests replace it with
// setDetailDateTimePickerForTests, so they choose a value without the dialog.
#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>

namespace qm {

using DetailDateTimePicker =
    std::function<QCoro::Task<std::optional<QDateTime>>(std::optional<QDateTime> initial)>;

[[nodiscard]] QCoro::Task<std::optional<QDateTime>> pickDetailDateTime(std::optional<QDateTime> initial);
// An empty function restores the dialog.
void setDetailDateTimePickerForTests(DetailDateTimePicker picker);

} // namespace qm
