#include "widgets/focus_ring.h"

#include <QApplication>
#include <QWidget>

namespace qm {

namespace {

bool byTab(const QFocusEvent* e)
{
    return e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
}

// Watches focus leaving a widget that is no longer visible or enabled: the Tab-reason focus that
// follows is Qt's own move, and the FocusIn event it sends is remembered to be told apart.
class FocusMoveTracker : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Windows and styles hear of focus too; only widgets count.
        if (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        if (event->type() == QEvent::FocusOut) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            _movedByQt = byTab(focus) && (!widget->isVisible() || !widget->isEnabled());
        } else {
            _qtMove = _movedByQt ? event : nullptr;
            _movedByQt = false;
        }
        return false;
    }
    bool isQtMove(const QEvent* event) const { return event && event == _qtMove; }

private:
    bool _movedByQt = false;
    const QEvent* _qtMove = nullptr;
};

FocusMoveTracker* gTracker = nullptr;

} // namespace

void trackFocusMoves()
{
    if (gTracker || !qApp) return;
    gTracker = new FocusMoveTracker;
    gTracker->setParent(qApp);
    qApp->installEventFilter(gTracker);
}

bool isKeyboardFocus(const QFocusEvent* e)
{
    const Qt::FocusReason r = e->reason();
    if (r != Qt::TabFocusReason && r != Qt::BacktabFocusReason && r != Qt::ShortcutFocusReason) return false;
    return !(gTracker && gTracker->isQtMove(e));
}

} // namespace qm
