#include "app/features/tests/create/test_create_pickers.h"

#include "app/core/screen/layout.h"
#include "app/features/tests/create/test_create_widgets.h"
#include "platform/state/clock.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QTimeEdit>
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

QWidget* pickerCard(const QString& title, QWidget* field, OverlayResult<bool> done)
{
    auto* card = new QWidget;
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
    auto* ok = new QMButton(QStringLiteral("OK"), [done] { done.finish(true); });
    ok->setObjectName(QStringLiteral("pick-date-time-ok"));
    using namespace layout;
    Column{createHeading(title), field, Row{Stretch{}, cancel, ok}.spacing(Space::s)}
        .spacing(Space::m)
        .margins(Space::l)
        .attachTo(card);
    return card;
}

QCoro::Task<std::optional<QDateTime>> defaultPickDateTime(QWidget* context, std::optional<QDateTime> initial)
{
    QPointer<QWidget> guard(context);
    const QDateTime now = Clock::instance().now().toLocalTime();
    const QDateTime base = pickDateTimeBase(initial, now);
    auto day = std::make_shared<QDate>(pickDateTimeStartDay(base, now));
    auto dateShown = showDialog<bool>([day, now](OverlayResult<bool> done) {
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName(QStringLiteral("pick-date"));
        calendar->setMinimumDate(now.date());
        calendar->setMaximumDate(now.addSecs(pickDateTimeRange.count()).date());
        calendar->setSelectedDate(*day);
        QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar,
                         [calendar, day] { *day = calendar->selectedDate(); });
        return pickerCard(QStringLiteral("End date"), calendar, done);
    });
    const std::optional<bool> dateChosen = co_await std::move(dateShown);
    if (!dateChosen || !guard) co_return std::nullopt;
    auto time = std::make_shared<QTime>(QTime(base.time().hour(), base.time().minute()));
    auto timeShown = showDialog<bool>([time](OverlayResult<bool> done) {
        auto* edit = new QTimeEdit(*time);
        edit->setObjectName(QStringLiteral("pick-time"));
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
        QObject::connect(edit, &QTimeEdit::timeChanged, edit, [time](const QTime& t) { *time = t; });
        return pickerCard(QStringLiteral("End time"), edit, done);
    });
    const std::optional<bool> timeChosen = co_await std::move(timeShown);
    if (!timeChosen) co_return std::nullopt;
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
