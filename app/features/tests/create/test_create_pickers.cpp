#include "app/features/tests/create/test_create_pickers.h"

#include "app/core/widgets/date_time_pickers.h"
#include "platform/state/clock.h"

#include <QPointer>
#include <QWidget>

namespace qm {

namespace {

DateTimePicker& replacedDateTimePicker()
{
    static DateTimePicker picker;
    return picker;
}

ScopePicker& replacedScopePicker()
{
    static ScopePicker picker;
    return picker;
}

QCoro::Task<std::optional<QDateTime>> defaultPickDateTime(QWidget* context, std::optional<QDateTime> initial)
{
    QPointer<QWidget> guard(context);
    const QDateTime now = Clock::instance().now().toLocalTime();
    const QDateTime base = pickDateTimeBase(initial, now);
    DatePickRequest dayAsked;
    dayAsked.title = QStringLiteral("End date");
    dayAsked.today = now.date();
    dayAsked.initial = pickDateTimeStartDay(base, now);
    dayAsked.first = now.date();
    dayAsked.last = now.addSecs(pickDateTimeRange.count()).date();
    auto dayShown = pickDate(dayAsked);
    const std::optional<QDate> day = co_await std::move(dayShown);
    if (!day || !guard) co_return std::nullopt;
    TimePickRequest timeAsked;
    timeAsked.title = QStringLiteral("End time");
    timeAsked.initial = QTime(base.time().hour(), base.time().minute());
    auto timeShown = pickTime(timeAsked);
    const std::optional<QTime> time = co_await std::move(timeShown);
    if (!time) co_return std::nullopt;
    co_return QDateTime(*day, QTime(time->hour(), time->minute()), Qt::LocalTime);
}

} // namespace

QDateTime pickDateTimeBase(const std::optional<QDateTime>& initial, const QDateTime& now)
{
    if (initial) return initial->toLocalTime();
    const QDateTime local = now.toLocalTime();
    return QDateTime(local.date(), QTime(pickDateTimeDefaultHour, 0), Qt::LocalTime);
}

QDate pickDateTimeStartDay(const QDateTime& base, const QDateTime& now)
{
    return base < now ? now.toLocalTime().date() : base.date();
}

QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context, std::optional<QDateTime> initial)
{
    if (replacedDateTimePicker()) return replacedDateTimePicker()(context, std::move(initial));
    return defaultPickDateTime(context, std::move(initial));
}

void setDateTimePickerForTests(DateTimePicker picker) { replacedDateTimePicker() = std::move(picker); }

QCoro::Task<std::optional<TestScopeSelection>> pickTestScope(QWidget* parent, ServiceRegistry* services,
                                                             TestScopePickerInputs inputs)
{
    if (replacedScopePicker()) return replacedScopePicker()(parent, services, std::move(inputs));
    return showTestScopePicker(parent, services, std::move(inputs));
}

void setScopePickerForTests(ScopePicker picker) { replacedScopePicker() = std::move(picker); }

} // namespace qm
