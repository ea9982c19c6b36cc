#pragma once
// The question asked when a different account signs in on a device that still holds another
// account's data, and the dialog card that shows it.
#include "widgets/qm_icon.h"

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
//
// The destructive form, for a confirmation of an act that deletes, removes, discards, leaves,
// resets, withdraws, turns down or closes early: the confirming button takes the destructive
// role (the theme's danger red, qm_destructive.h) with `confirmIcon` before its label.
//
//   auto request = qm::ConfirmDialogRequest::destructiveAction(
//       QStringLiteral("Delete this event?"), QStringLiteral("It goes for everyone it was shared with."),
//       QStringLiteral("Delete"), qm::QMIconKind::deleteOutline);
//   const std::optional<bool> yes = co_await qm::showConfirmDialog(std::move(request));
struct ConfirmDialogRequest
{
    QString title;
    QString text;
    QString cancelLabel;  // answers false; empty: no such button (a notice closed by its one button)
    QString confirmLabel; // answers true
    bool dismissibleByTapOutside = true;
    QColor confirmColor{}; // the confirming action's own colour; invalid: the theme's (or the danger red)
    bool destructive = false;
    QMIconKind confirmIcon = QMIconKind::none;
    QString key{}; // the dialog's object name; empty: "qm-confirm-dialog"

    // A destructive confirmation with "Cancel" as its other answer.
    static ConfirmDialogRequest destructiveAction(QString title, QString text, QString confirmLabel,
                                                  QMIconKind icon = QMIconKind::none,
                                                  QString cancelLabel = QStringLiteral("Cancel"))
    {
        ConfirmDialogRequest request;
        request.title = std::move(title);
        request.text = std::move(text);
        request.cancelLabel = std::move(cancelLabel);
        request.confirmLabel = std::move(confirmLabel);
        request.destructive = true;
        request.confirmIcon = icon;
        return request;
    }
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
