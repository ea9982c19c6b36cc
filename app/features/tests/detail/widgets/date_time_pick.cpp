#include "app/features/tests/detail/widgets/date_time_pick.h"

#include "app/features/tests/daily/daily_dialog_card.h"
#include "platform/state/clock.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"

#include <QDateTimeEdit>
#include <QTime>

namespace qm {

namespace {

DetailDateTimePicker& detailReplacedPicker()
{
    static DetailDateTimePicker picker;
    return picker;
}

QDateTime detailNextWholeHour()
{
    QDateTime now = Clock::instance().now().toLocalTime();
    now.setTime(QTime(now.time().hour(), 0));
    return now.addSecs(3600);
}

QCoro::Task<std::optional<QDateTime>> detailShowPicker(std::optional<QDateTime> initial)
{
    const QDateTime start = initial ? initial->toLocalTime() : detailNextWholeHour();
    OverlayOptions options;
    options.objectName = QStringLiteral("qmKitDialogCard");
    auto asked = showDialog<QDateTime>(
        [start](OverlayResult<QDateTime> done) -> QWidget* {
            auto* card = new DailyDialogCard(QStringLiteral("Pick a day and time"));
            card->setObjectName(QStringLiteral("detail-date-time-picker"));
            auto* edit = new QDateTimeEdit(start);
            edit->setObjectName(QStringLiteral("detail-date-time-edit"));
            edit->setCalendarPopup(true);
            edit->setDisplayFormat(QStringLiteral("ddd d MMM yyyy, h:mm ap"));
            card->addContent(edit);
            auto* cancel = new QMButton(
                QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
            auto* ok = new QMButton(
                QStringLiteral("OK"), [done, edit] { done.finish(edit->dateTime()); },
                               QMButtonVariant::primary);
            ok->setObjectName(QStringLiteral("detail-date-time-ok"));
            card->addAction(cancel);
            card->addAction(ok);
            return card;
        },
        options);
    co_return co_await std::move(asked);
}

} // namespace

QCoro::Task<std::optional<QDateTime>> pickDetailDateTime(std::optional<QDateTime> initial)
{
    if (const DetailDateTimePicker& picker = detailReplacedPicker()) return picker(std::move(initial));
    return detailShowPicker(std::move(initial));
}

void setDetailDateTimePickerForTests(DetailDateTimePicker picker)
{
    detailReplacedPicker() = std::move(picker);
}

} // namespace qm
