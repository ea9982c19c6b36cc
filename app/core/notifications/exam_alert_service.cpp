#include "app/core/notifications/exam_alert_service.h"

#include "app/core/session/storage_writes.h"

#include <QJsonValue>

namespace qm {

std::shared_ptr<ExamAlertScheduler> LocalNotificationExamAlertScheduler::forPlatform()
{
    return std::make_shared<LocalNotificationExamAlertScheduler>();
}

bool LocalNotificationExamAlertScheduler::offersReminders() const { return false; }

QCoro::Task<bool> LocalNotificationExamAlertScheduler::requestPermission() { co_return false; }

QCoro::Task<> LocalNotificationExamAlertScheduler::reconcile(ExamAlertPlan /*plan*/) { co_return; }

QCoro::Task<std::optional<QString>> LocalNotificationExamAlertScheduler::takeLaunchRoute()
{
    co_return std::nullopt;
}

ExamAlertService::ExamAlertService(KeyValueBox& defaultBox, std::shared_ptr<ExamAlertScheduler> scheduler,
                                   const Clock* clock)
    : _box(defaultBox),
      _scheduler(scheduler ? std::move(scheduler) : LocalNotificationExamAlertScheduler::forPlatform()),
      _clock(clock ? *clock : Clock::instance())
{
    _enabled.set(readFlag(enabledKey, false));
    _eveningBefore.set(readFlag(eveningKey, true));
    _hourBefore.set(readFlag(hourKey, true));
}

ExamAlertService::~ExamAlertService() = default;

bool ExamAlertService::readFlag(const QString& key, bool fallback) const
{
    const QJsonValue stored = _box.get(key);
    return stored.isBool() ? stored.toBool() : fallback;
}

bool ExamAlertService::remindersOffered() const { return _scheduler->offersReminders(); }

QCoro::Task<bool> ExamAlertService::setEnabled(bool value)
{
    co_await markOffered();
    if (value) {
        const bool granted = co_await _scheduler->requestPermission();
        if (!granted) {
            _enabled.set(false);
            co_await StorageWrites::write(_box, enabledKey, false);
            co_return false;
        }
    }
    _enabled.set(value);
    co_await StorageWrites::write(_box, enabledKey, value);
    co_await reconcile();
    co_return true;
}

QCoro::Task<> ExamAlertService::setEveningBefore(bool value)
{
    _eveningBefore.set(value);
    co_await StorageWrites::write(_box, eveningKey, value);
    co_await reconcile();
}

QCoro::Task<> ExamAlertService::setHourBefore(bool value)
{
    _hourBefore.set(value);
    co_await StorageWrites::write(_box, hourKey, value);
    co_await reconcile();
}

QCoro::Task<> ExamAlertService::markOffered() { co_await StorageWrites::write(_box, offeredKey, true); }

QCoro::Task<> ExamAlertService::onSnapshot(std::optional<GlanceSnapshot> snapshot)
{
    if (snapshot) {
        _exams = snapshot->exams();
    } else {
        _exams.clear();
    }
    co_await reconcile();
}

QCoro::Task<std::optional<QString>> ExamAlertService::takeLaunchRoute()
{
    co_return co_await _scheduler->takeLaunchRoute();
}

QCoro::Task<> ExamAlertService::reconcile()
{
    ExamAlertPlan plan;
    plan.enabled = _enabled.peek();
    plan.eveningBefore = _eveningBefore.peek();
    plan.hourBefore = _hourBefore.peek();
    plan.exams = _exams;
    plan.now = _clock.now().toLocalTime();
    co_await _scheduler->reconcile(std::move(plan));
}

} // namespace qm
