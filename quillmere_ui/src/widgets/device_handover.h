#pragma once
// The question asked when a different account signs in on a device that still holds another
// account's data, and the dialog card that shows it.
#include <QColor>
#include <QCoro/QCoroTask>

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <stdexcept>

namespace qm {

class DeviceHandoverNotAnswered : public std::runtime_error
{
public:
    DeviceHandoverNotAnswered() : std::runtime_error("The device-handover question could not be shown.") {}
    static QString message() { return QStringLiteral("The device-handover question could not be shown."); }
};

// What a yes/no dialog shows; the window's dialog host turns it into an overlay.
struct ConfirmDialogRequest
{
    QString title;
    QString text;
    QString cancelLabel;  // answers false
    QString confirmLabel; // answers true
    bool dismissibleByTapOutside = true;
    QColor confirmColor{}; // the confirming action's colour (red for a destructive one); invalid: the theme's
};

// Shows the dialog and answers true, false, or nothing when it closed without an answer.
using ConfirmDialogRunner = std::function<QCoro::Task<std::optional<bool>>(ConfirmDialogRequest)>;

// The dialog's text for `unsent` items of the other account that have not been sent.
QString deviceHandoverWarning(int unsent);

// The request confirmDeviceHandover gives to the runner.
ConfirmDialogRequest deviceHandoverRequest(int unsent);

// Asks through `runner`; true hands the device over. Fails with DeviceHandoverNotAnswered when
// the dialog closed without an answer or there is no runner.
[[nodiscard]] QCoro::Task<bool> confirmDeviceHandover(int unsent, ConfirmDialogRunner runner);

// The look of a confirm dialog (title, text, "Cancel" and the confirming action), for the
// dialog host to place in its overlay.
class QMConfirmDialogCard : public QWidget
{
    Q_OBJECT
public:
    explicit QMConfirmDialogCard(const ConfirmDialogRequest& request, QWidget* parent = nullptr);

Q_SIGNALS:
    void answered(bool answer);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace qm
