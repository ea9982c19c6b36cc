#include "app/features/flash/home/reminder_time_dialog.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/layout.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QTimeEdit>

namespace qm {

namespace {

constexpr int kReminderDialogWidth = 320;
constexpr int kReminderDialogFieldHeight = 52;
// As every time of day on screen reads (TimeLabels::clock): "9:15 pm".
const QString kReminderDialogFormat = QStringLiteral("h:mm ap");

} // namespace

ReminderTimeDialog::ReminderTimeDialog(QTime initial, std::function<void(std::optional<QTime>)> done,
                                       QWidget* parent)
    : QWidget(parent), _done(std::move(done)), _time(new QTimeEdit(initial, this))
{
    setObjectName(dialogKey);
    setMinimumWidth(kReminderDialogWidth);
    auto* heading = new QMLabel(
        title, [](const AppTheme& t) { return t.textTheme.titleLarge; }, this);
    auto* hint =
        new QMLabel(QStringLiteral("Once a day, at this time."), secondaryTextStyle(bodyMediumStyle()), this);
    _time->setObjectName(timeKey);
    _time->setLocale(TimeLabels::locale());
    _time->setDisplayFormat(kReminderDialogFormat);
    _time->setAccessibleName(title);
    _time->setAlignment(Qt::AlignCenter);
    _time->setMinimumHeight(kReminderDialogFieldHeight);
    watchTheme(_time, [this] { _time->setFont(activeTheme().textTheme.headlineSmall.font()); });
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [this] { _done(std::nullopt); }, QMButtonVariant::text, this);
    cancel->setObjectName(cancelKey);
    auto* set = new QMButton(
        QStringLiteral("Set"), [this] { _done(_time->time()); }, QMButtonVariant::primary, this);
    set->setObjectName(setKey);
    using namespace layout;
    Column{
        heading, hint, Gap{Space::xs}, _time, Gap{Space::s}, Row{Stretch{1}, cancel, set}.spacing(Space::s),
    }
        .spacing(Space::s)
        .margins(Space::xl, Space::l)
        .attachTo(this);
    _time->setFocus(Qt::OtherFocusReason);
}

QTime ReminderTimeDialog::time() const { return _time->time(); }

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
