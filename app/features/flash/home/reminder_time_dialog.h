#pragma once
// The reminder's time dialog: "Remind me at" with a clock-time field (hours and minutes, 24-hour)
// and "Cancel" and "Set". Answers the time after "Set", none when cancelled or dismissed.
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

class QTimeEdit;

namespace qm {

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

    QTime time() const;

private:
    std::function<void(std::optional<QTime>)> _done;
    QTimeEdit* _time;
};

[[nodiscard]] QCoro::Task<std::optional<QTime>> askReminderTime(QTime initial);

} // namespace qm
