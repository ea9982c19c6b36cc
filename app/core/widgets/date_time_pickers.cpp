#include "app/core/widgets/date_time_pickers.h"

#include "app/core/common/time_labels.h"

#include "platform/state/overlays.h"
#include "widgets/qm_date_picker.h"
#include "widgets/qm_picker_card.h"
#include "widgets/qm_time_picker.h"

#include <QLineEdit>
#include <QTimer>

namespace qm {

namespace {

OverlayOptions pickerOptions(const QString& objectName)
{
    OverlayOptions options;
    options.objectName = objectName; // the kit card draws its own surface
    return options;
}

} // namespace

QCoro::Task<std::optional<QDate>> pickDate(DatePickRequest request)
{
    return showDialog<QDate>(
        [request](OverlayResult<QDate> done) -> QWidget* {
            const QDate today = request.today.isValid() ? request.today : QDate::currentDate();
            auto* picker = new QMDatePicker(today);
            picker->setObjectName(QStringLiteral("pick-date"));
            picker->setLocale(request.locale);
            picker->setBounds(request.first, request.last);
            if (request.initial) picker->setSelected(*request.initial);
            auto* card = new QMPickerCard(request.title, picker);
            // A day chosen (a click, Space or Return on it) answers at once; OK answers with the
            // chosen day, else the one the keyboard is on.
            QObject::connect(picker, &QMDatePicker::chosen, card, [done](QDate day) { done.finish(day); });
            QObject::connect(card, &QMPickerCard::confirmed, card, [done, picker] {
                const QDate day = picker->selected().isValid() ? picker->selected() : picker->focusedDay();
                if (picker->allows(day)) done.finish(day);
            });
            QObject::connect(card, &QMPickerCard::cancelled, card, [done] { done.dismiss(); });
            QTimer::singleShot(0, picker, [picker] { picker->grid()->setFocus(Qt::TabFocusReason); });
            return card;
        },
        pickerOptions(QStringLiteral("qmKitDialogCard")));
}

QCoro::Task<std::optional<QTime>> pickTime(TimePickRequest request)
{
    return showDialog<QTime>(
        [request](OverlayResult<QTime> done) -> QWidget* {
            auto* picker = new QMTimePicker;
            picker->setObjectName(QStringLiteral("pick-time"));
            picker->setLocale(request.locale);
            picker->setTimeWords([](QTime time) { return TimeLabels::clock(time); });
            picker->setStepMinutes(request.stepMinutes);
            if (request.initial) picker->setTime(*request.initial);
            auto* card = new QMPickerCard(request.title, picker);
            card->setOkEnabled(picker->time().has_value());
            QObject::connect(picker, &QMTimePicker::validityChanged, card,
                             [card](bool valid) { card->setOkEnabled(valid); });
            QObject::connect(picker, &QMTimePicker::chosen, card, [done](QTime time) { done.finish(time); });
            QObject::connect(card, &QMPickerCard::confirmed, card, [done, picker] {
                if (const auto time = picker->time()) done.finish(*time);
            });
            QObject::connect(card, &QMPickerCard::cancelled, card, [done] { done.dismiss(); });
            QTimer::singleShot(0, picker, [picker] {
                picker->field()->setFocus(Qt::TabFocusReason);
                picker->field()->selectAll();
            });
            return card;
        },
        pickerOptions(QStringLiteral("qmKitDialogCard")));
}

} // namespace qm
