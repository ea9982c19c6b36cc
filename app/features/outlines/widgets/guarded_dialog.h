#pragma once
// GuardedDialog: the content of an outline dialog or sheet that closes only after asking when
// something was typed. Escape, the content's own "Cancel" (askToClose) and a click on the
// scrim beside it all come here: nothing typed closes at once; typed text asks "Discard
// changes?" first. Open the overlay with dismissible off so the overlay itself never drops it.
#include "app/core/screen/leave_check.h"
#include "platform/state/async.h"

#include <QCoro/QCoroTask>
#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace qm {

const QLoggingCategory& lcGuardedDialog();

// A dialog's content that closes only after asking when something was typed: Escape, its own
// "Cancel" and a click on the scrim beside it all come here.
class GuardedDialog : public QWidget
{
public:
    GuardedDialog(std::function<bool()> changed, std::function<void()> dismiss)
        : _changed(std::move(changed)), _dismiss(std::move(dismiss))
    {}

    void askToClose()
    {
        if (_asking) return;
        if (!_changed || !_changed()) {
            _dismiss();
            return;
        }
        _asking = true;
        detach(ask(this), lcGuardedDialog(), QStringLiteral("the discard question"));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            askToClose();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // The overlay's card holds this content (inside its surface); the scrim holds the card.
        QWidget* card = parentWidget();
        while (card && card->objectName() != QLatin1String("qmDialogCard") &&
               card->objectName() != QLatin1String("qmBottomSheet"))
            card = card->parentWidget();
        QWidget* scrim = card ? card->parentWidget() : nullptr;
        if (_watching || !scrim) return;
        _watching = true;
        _card = card;
        scrim->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && _card && watched == _card->parentWidget()) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (!_card->geometry().contains(press->position().toPoint())) {
                askToClose();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    static QCoro::Task<> ask(QPointer<GuardedDialog> self)
    {
        auto asked = showConfirmCard(discardChangesRequest());
        const std::optional<bool> discard = co_await std::move(asked);
        if (!self) co_return;
        self->_asking = false;
        if (discard == true) self->_dismiss();
    }

    std::function<bool()> _changed;
    std::function<void()> _dismiss;
    QPointer<QWidget> _card;
    bool _asking = false;
    bool _watching = false;
};

} // namespace qm
