#include "app/features/programme_requests/widgets/queue_dialogs.h"

#include "app/core/screen/layout.h"
#include "app/features/programme_requests/widgets/queue_texts.h"
#include "platform/state/job.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kQdWidth = 520;
constexpr int kQdMenuIcon = 20;

Job<> qdRun(QPointer<QueueDialogFrame> frame, QueueDialogAction action)
{
    auto acting = action();
    const std::optional<QString> error = co_await std::move(acting);
    if (frame) frame->answered(error);
}

Job<std::optional<QString>> qdNoteAction(std::function<Job<std::optional<QString>>(QString)> action,
                                         QPointer<QMTextField> field)
{
    const QString typed = field ? field->text() : QString();
    auto acting = action(typed);
    co_return co_await std::move(acting);
}

} // namespace

QueueDialogFrame::QueueDialogFrame(OverlayResult<bool> done, std::shared_ptr<Controller> owner,
                                   const QString& key, const QString& title, const QString& confirmLabel,
                                   QWidget* parent)
    : QMOverlayScaffold(title, new QWidget, nullptr, parent), _done(done), _owner(std::move(owner))
{
    setObjectName(key + QStringLiteral("-dialog"));
    setPreferredWidth(kQdWidth);
    titleLabel()->setObjectName(key + QStringLiteral("-title"));
    _content = new QVBoxLayout(body());
    _content->setContentsMargins(0, 0, 0, 0);
    _content->setSpacing(px(Space::m));
    // The error stays in view under the body, over the actions, however far the body scrolls.
    _error = consoleText(QString(), queueColoured(queueRed), key + QStringLiteral("-error"));
    _error->hide();
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [this] { _done.dismiss(); }, QMButtonVariant::text);
    cancel->setObjectName(key + QStringLiteral("-cancel"));
    _confirm = new QMButton(confirmLabel, [this] { confirm(); });
    _confirm->setObjectName(key + QStringLiteral("-send"));
    auto* foot = new QWidget;
    using namespace layout;
    Column{_error, QMOverlayScaffold::actionRow({cancel, _confirm})}.spacing(Space::m).attachTo(foot);
    setActions(foot);
}

void QueueDialogFrame::confirmOnEnter(QMTextField* field)
{
    QObject::connect(field, &QMTextField::submitted, this, [this] { confirm(); });
}

void QueueDialogFrame::setError(const std::optional<QString>& error)
{
    _error->setText(error.value_or(QString()));
    _error->setVisible(error.has_value());
}

void QueueDialogFrame::setConfirmEnabled(bool enabled)
{
    _enabled = enabled;
    _confirm->setEnabled(enabled && !_running);
}

void QueueDialogFrame::confirm()
{
    if (_running || !_enabled || _done.isDone() || !_confirm->isEnabled()) return; // one request per press
    setError(std::nullopt);
    if (!_action) {
        _done.finish(true);
        return;
    }
    _running = true;
    _confirm->setBusy(true);
    _owner->launch(qdRun(QPointer<QueueDialogFrame>(this), _action));
}

void QueueDialogFrame::answered(const std::optional<QString>& error)
{
    _running = false;
    _confirm->setBusy(false);
    _confirm->setEnabled(_enabled);
    if (!error) {
        if (!_done.isDone()) _done.finish(true);
        return;
    }
    setError(error);
}

QCoro::Task<> showQueueNoteDialog(std::shared_ptr<Controller> owner, QueueNoteDialogRequest request)
{
    auto shown = showDialog<bool>([owner, request](OverlayResult<bool> done) -> QWidget* {
        auto* frame = new QueueDialogFrame(done, owner, request.key, request.title, request.confirmLabel);
        frame->confirmButton()->setDestructive(true);
        frame->content()->addWidget(consoleText(request.text, consoleStyle(&TextTheme::bodyMedium)));
        auto* note =
            new QMTextField(QStringLiteral("Why (optional)"), QStringLiteral("Sent to everybody who asked"));
        note->lineEdit()->setObjectName(request.key + QStringLiteral("-note"));
        frame->content()->addWidget(note);
        frame->confirmOnEnter(note);
        auto action = request.action;
        QPointer<QMTextField> field(note);
        frame->setAction([action, field] { return qdNoteAction(action, field); });
        QTimer::singleShot(0, note->lineEdit(), [edit = note->lineEdit()] { edit->setFocus(); });
        return frame;
    });
    co_await std::move(shown);
}

QWidget* queueRequesterMenu(const QString& key, std::function<void()> message)
{
    auto* button = new QMIconButton(QMIconKind::moreVert, QStringLiteral("More"));
    button->setObjectName(key);
    button->setFixedSize(kQdMenuIcon + 8, kQdMenuIcon + 8);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, message] {
        QMenu menu(button);
        QAction* item = menu.addAction(QStringLiteral("Message requester…"));
        item->setData(QStringLiteral("message"));
        if (menu.exec(button->mapToGlobal(QPoint(0, button->height()))) == item && message) message();
    });
    return button;
}

} // namespace qm
