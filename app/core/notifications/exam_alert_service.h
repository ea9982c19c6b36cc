#pragma once
// ExamAlertService: local reminders of the exams on the user's timetable, one the evening
// before (7pm) and one an hour before, each switchable, the whole feature switched on or off by
// the user. The three choices are device settings in the default key-value box and survive
// sign-out:
//
//   "exam_alerts.enabled"  boolean, false when absent   reminders are on
//   "exam_alerts.evening"  boolean, true when absent    remind the evening before
//   "exam_alerts.hour"     boolean, true when absent    remind one hour before
//   "exam_alerts.offered"  boolean                      the feature was offered (written true)
//
//   auto alerts = std::make_shared<qm::ExamAlertService>(boxStore.defaultBox());
//   glance->onSnapshot([alerts](std::optional<qm::GlanceSnapshot> s) { return alerts->onSnapshot(std::move(s)); });
//   if (alerts->remindersOffered()) ...;                  // the screens show the switches only then
//   bool on = co_await alerts->setEnabled(true);           // false: could not be switched on
//
// The reminders themselves are the scheduler's work (ExamAlertScheduler). The desktop has no
// local-notification scheduling: LocalNotificationExamAlertScheduler::forPlatform() refuses
// permission, reconciles nothing and never launches the application, so the feature can never
// be switched on and remindersOffered() is false.
//
// Values stored under the keys that are not booleans read as the defaults. The choices are
// loaded once, when the service is constructed, and change only through the setters; a setter
// changes the observable first and then writes (a failed write reaches the caller and leaves the
// observable changed for this run). The exam list follows the glance snapshots (none: empty).
// UI thread only; the box must outlive the service.
#include "app/core/glance/glance_snapshot.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// What the reminders should be: the choices, the upcoming exams and the current time.
struct ExamAlertPlan
{
    bool enabled = false;
    bool eveningBefore = true;
    bool hourBefore = true;
    std::vector<GlanceEvent> exams;
    QDateTime now;
};

// Schedules the reminders on the platform.
class ExamAlertScheduler
{
public:
    virtual ~ExamAlertScheduler() = default;
    // Whether this platform offers exam reminders at all.
    virtual bool offersReminders() const = 0;
    // Asks the user for permission to remind; false when refused.
    [[nodiscard]] virtual QCoro::Task<bool> requestPermission() = 0;
    // Brings the scheduled reminders in line with the plan.
    [[nodiscard]] virtual QCoro::Task<> reconcile(ExamAlertPlan plan) = 0;
    // The route of the reminder that launched the application, once; none otherwise.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> takeLaunchRoute() = 0;
};

// The platform's local notifications. On the desktop nothing is scheduled: permission is
// refused, reconciling completes at once, and no reminder launches the application.
class LocalNotificationExamAlertScheduler : public ExamAlertScheduler
{
public:
    // The scheduler for the running platform.
    static std::shared_ptr<ExamAlertScheduler> forPlatform();

    bool offersReminders() const override;
    [[nodiscard]] QCoro::Task<bool> requestPermission() override;
    [[nodiscard]] QCoro::Task<> reconcile(ExamAlertPlan plan) override;
    [[nodiscard]] QCoro::Task<std::optional<QString>> takeLaunchRoute() override;
};

class ExamAlertService : public Lifecycle
{
public:
    static inline const QString enabledKey = QStringLiteral("exam_alerts.enabled");
    static inline const QString eveningKey = QStringLiteral("exam_alerts.evening");
    static inline const QString hourKey = QStringLiteral("exam_alerts.hour");
    static inline const QString offeredKey = QStringLiteral("exam_alerts.offered");

    // The scheduler of the platform and the process clock unless given.
    explicit ExamAlertService(KeyValueBox& defaultBox,
                              std::shared_ptr<ExamAlertScheduler> scheduler = nullptr,
                              const Clock* clock = nullptr);
    ~ExamAlertService() override;
    ExamAlertService(const ExamAlertService&) = delete;
    ExamAlertService& operator=(const ExamAlertService&) = delete;

    Rx<bool>& enabled() { return _enabled; }
    Rx<bool>& eveningBefore() { return _eveningBefore; }
    Rx<bool>& hourBefore() { return _hourBefore; }
    // The upcoming exams of the last glance snapshot.
    const std::vector<GlanceEvent>& exams() const { return _exams; }

    // False on the desktop: the screens then offer no reminder switches.
    bool remindersOffered() const;
    // Marks the feature offered; switching on asks the scheduler for permission first. False
    // when the reminders could not be switched on (then "exam_alerts.enabled" is false).
    [[nodiscard]] QCoro::Task<bool> setEnabled(bool value);
    [[nodiscard]] QCoro::Task<> setEveningBefore(bool value);
    [[nodiscard]] QCoro::Task<> setHourBefore(bool value);
    // Writes "exam_alerts.offered" = true.
    [[nodiscard]] QCoro::Task<> markOffered();
    // The glance listener: keeps the snapshot's exams (none: empty) and reconciles.
    [[nodiscard]] QCoro::Task<> onSnapshot(std::optional<GlanceSnapshot> snapshot);
    // The route of the reminder that launched the application; none on the desktop.
    [[nodiscard]] QCoro::Task<std::optional<QString>> takeLaunchRoute();

private:
    [[nodiscard]] QCoro::Task<> reconcile();
    bool readFlag(const QString& key, bool fallback) const;

    KeyValueBox& _box;
    std::shared_ptr<ExamAlertScheduler> _scheduler;
    const Clock& _clock;
    Rx<bool> _enabled{false};
    Rx<bool> _eveningBefore{true};
    Rx<bool> _hourBefore{true};
    std::vector<GlanceEvent> _exams;
};

} // namespace qm
