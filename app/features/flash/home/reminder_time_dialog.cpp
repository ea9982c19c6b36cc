#include "app/features/flash/home/reminder_time_dialog.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/layout.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_time_picker.h"

#include <QLineEdit>
#include <QTimer>

namespace qm {

namespace {

constexpr int kReminderDialogWidth = 320;
// The list's spacing: the quarter hours.
constexpr int kReminderDialogStepMinutes = 15;

} // namespace

ReminderTimeDialog::ReminderTimeDialog(QTime initial, std::function<void(std::optional<QTime>)> done,
                                       QWidget* parent)
    : QWidget(parent), _done(std::move(done)), _time(new QMTimePicker(this))
{
    setObjectName(dialogKey);
    setMinimumWidth(kReminderDialogWidth);
    auto* heading = new QMLabel(
        title, [](const AppTheme& t) { return t.textTheme.titleLarge; }, this);
    auto* hint =
        new QMLabel(QStringLiteral("Once a day, at this time."), secondaryTextStyle(bodyMediumStyle()), this);
    // The field and the list read as every time of day on screen: "9:15 pm".
    _time->setObjectName(timeKey);
    _time->setLocale(TimeLabels::locale());
    _time->setTimeWords([](QTime t) { return TimeLabels::clock(t); });
    _time->setStepMinutes(kReminderDialogStepMinutes);
    _time->setTime(initial);
    _time->field()->setAccessibleName(title);
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [this] { _done(std::nullopt); }, QMButtonVariant::text, this);
    cancel->setObjectName(cancelKey);
    auto* set = new QMButton(
        QStringLiteral("Set"),
        [this] {
            if (const auto at = _time->time()) _done(*at);
        },
        QMButtonVariant::primary, this);
    set->setObjectName(setKey);
    // A time it cannot read is never set; Return on a good one, or a pick from the list, sets it.
    connect(_time, &QMTimePicker::validityChanged, set, &QWidget::setEnabled);
    connect(_time, &QMTimePicker::chosen, this, [this](QTime at) { _done(at); });
    using namespace layout;
    Column{
        heading, hint, Gap{Space::xs}, _time, Gap{Space::s}, Row{Stretch{1}, cancel, set}.spacing(Space::s),
    }
        .spacing(Space::s)
        .margins(Space::xl, Space::l)
        .attachTo(this);
    // Focused once shown, its text chosen, so typing replaces it.
    QTimer::singleShot(0, _time, [field = _time->field()] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

std::optional<QTime> ReminderTimeDialog::time() const { return _time->time(); }

QCoro::Task<std::optional<QTime>> askReminderTime(QTime initial)
{
    return showDialog<QTime>([initial](OverlayResult<QTime> done) -> QWidget* {
        return new ReminderTimeDialog(initial, [done](std::optional<QTime> picked) {
            if (picked)
                done.finish(*picked);
            else
                done.dismiss();
        });
    });
}

} // namespace qm
