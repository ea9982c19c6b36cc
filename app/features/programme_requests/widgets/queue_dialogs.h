#pragma once
// The dialogs of the directory and request queues.
//
// QueueDialogFrame: a dialog card with a title, the caller's content, a red error line and the
// actions "Cancel" and one confirming action. The dialog sizes to all of it up to the window; in a
// short window only the content scrolls, so the title, the error and the actions stay in view. The action may run a request that answers nothing
// (the dialog closes) or a sentence (shown in red; the dialog stays, the fields keep what was
// typed). Enter in any of its text fields confirms, Escape cancels, Tab reaches every control.
//
//   auto shown = qm::showQueueNoteDialog(owner, request);   // "Why (optional)" and a red action
//   co_await std::move(shown);
//
// The requester menu is a small "More" button whose one item "Message requester…" runs the
// action it was given.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "widgets/qm_overlay_scaffold.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qm {

class QMButton;
class QMLabel;
class QMTextField;

// A job of the dialog's owner: nothing when it went through, else the sentence to show.
using QueueDialogAction = std::function<Job<std::optional<QString>>()>;

class QueueDialogFrame : public QMOverlayScaffold
{
    Q_OBJECT
public:
    // `key` names the card ("<key>-dialog"), its error ("<key>-error"), "Cancel" ("<key>-cancel")
    // and the action ("<key>-send").
    QueueDialogFrame(OverlayResult<bool> done, std::shared_ptr<Controller> owner, const QString& key,
                     const QString& title, const QString& confirmLabel, QWidget* parent = nullptr);

    QVBoxLayout* content() const { return _content; }
    QMButton* confirmButton() const { return _confirm; }
    void setAction(QueueDialogAction action) { _action = std::move(action); }
    // Enter in the field confirms.
    void confirmOnEnter(QMTextField* field);
    void setError(const std::optional<QString>& error);
    void setConfirmEnabled(bool enabled);
    void confirm();
    void answered(const std::optional<QString>& error);

private:
    OverlayResult<bool> _done;
    std::shared_ptr<Controller> _owner;
    QueueDialogAction _action;
    QVBoxLayout* _content = nullptr;
    QMLabel* _error = nullptr;
    QMButton* _confirm = nullptr;
    bool _running = false;
    bool _enabled = true;
};

struct QueueNoteDialogRequest
{
    QString key;   // e.g. "class-decline"
    QString title; // "Turn this request down?"
    QString text;  // the sentence above the note
    QString confirmLabel = QStringLiteral("Turn down");
    // Given the typed note; nothing closes the dialog, a sentence stays in it in red.
    std::function<Job<std::optional<QString>>(QString note)> action;
};

// The turn-down dialog with its note "Why (optional)"; completes when it closes.
[[nodiscard]] QCoro::Task<> showQueueNoteDialog(std::shared_ptr<Controller> owner,
                                                QueueNoteDialogRequest request);

// The small "More" menu of a queue row with its one item "Message requester…".
QWidget* queueRequesterMenu(const QString& key, std::function<void()> message);

} // namespace qm
