#include "app/features/vetting/widgets/vetting_quit_guard.h"

#include "app/core/vetting/vetting_decision_sender.h"
#include "app/core/widgets/confirm_dialog.h"
#include "platform/state/async.h"

#include <QEvent>
#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVettingQuit, "VettingQuitGuard")

QCoro::Task<> sendThenAsk(QPointer<VettingQuitGuard> guard, std::shared_ptr<VettingDecisionSender> sender,
                          QPointer<QWidget> window, std::function<void(bool)> finish)
{
    auto flushed = sender->flush(VettingDecisionSender::kQuitWait);
    const int lost = co_await std::move(flushed);
    if (!guard || !window) co_return;
    bool quit = true;
    if (lost > 0) {
        ConfirmDialogRequest request;
        request.title = QStringLiteral("Quit now?");
        request.text = VettingDecisionSender::notSentText(lost);
        request.cancelLabel = QStringLiteral("Stay");
        request.confirmLabel = QStringLiteral("Quit");
        request.destructive = true;
        request.confirmIcon = QMIconKind::logout;
        auto asked = showConfirmDialog(request);
        const std::optional<bool> answer = co_await std::move(asked);
        quit = answer.value_or(false);
    }
    if (!guard) co_return;
    finish(quit);
}

} // namespace

VettingQuitGuard* VettingQuitGuard::install(QWidget* window, std::shared_ptr<VettingDecisionSender> sender)
{
    if (!window || !sender) return nullptr;
    return new VettingQuitGuard(window, std::move(sender));
}

VettingQuitGuard::VettingQuitGuard(QWidget* window, std::shared_ptr<VettingDecisionSender> sender)
    : QObject(window), _window(window), _sender(std::move(sender))
{
    window->installEventFilter(this);
}

bool VettingQuitGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || watched != _window.data()) return false;
    if (_pass) {
        _pass = false;
        return false;
    }
    const auto sender = _sender.lock();
    if (_busy) {
        event->ignore();
        return true;
    }
    if (!sender || sender->idle()) return false;
    event->ignore();
    sendThenClose();
    return true;
}

void VettingQuitGuard::sendThenClose()
{
    const auto sender = _sender.lock();
    if (!sender) return;
    _busy = true;
    QPointer<VettingQuitGuard> self(this);
    auto finish = [self](bool quit) {
        if (!self) return;
        self->_busy = false;
        if (!quit || !self->_window) return;
        self->_pass = true;
        self->_window->close();
    };
    detach(sendThenAsk(self, sender, _window, std::move(finish)), lcVettingQuit(),
           QStringLiteral("send vetting decisions before quitting"));
}

} // namespace qm
