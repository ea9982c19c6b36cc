#pragma once
// The reminder's time dialog: "Remind me at" with the kit's time picker (a field that reads a
// typed time, and the day's quarter hours in a list, both worded as every time on screen:
// "9:15 pm") and "Cancel" and "Set". Answers the time after "Set", Return on a time the field
// reads, or a pick from the list; none when cancelled or dismissed. "Set" stays off while the
// field holds something it cannot read.
//
//   std::optional<QTime> at = co_await qm::askReminderTime(QTime(19, 0));
//
// Keys: "flash-reminder-dialog", "flash-reminder-dialog-time", "flash-reminder-dialog-cancel",
// "flash-reminder-dialog-set".
#include <QCoro/QCoroTask>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>


namespace qm {

class QMTimePicker;

class ReminderTimeDialog : public QWidget
{
    Q_OBJECT
public:
    static inline const QString dialogKey = QStringLiteral("flash-reminder-dialog");
    static inline const QString timeKey = QStringLiteral("flash-reminder-dialog-time");
    static inline const QString cancelKey = QStringLiteral("flash-reminder-dialog-cancel");
    static inline const QString setKey = QStringLiteral("flash-reminder-dialog-set");
    static inline const QString title = QStringLiteral("Remind me at");

    ReminderTimeDialog(QTime initial, std::function<void(std::optional<QTime>)> done,
                       QWidget* parent = nullptr);

    // The time the field reads; none while it holds something it cannot read.
    std::optional<QTime> time() const;

private:
    std::function<void(std::optional<QTime>)> _done;
    QMTimePicker* _time;
};

[[nodiscard]] QCoro::Task<std::optional<QTime>> askReminderTime(QTime initial);

} // namespace qm
