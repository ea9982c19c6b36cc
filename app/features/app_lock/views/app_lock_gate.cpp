#include "app/features/app_lock/views/app_lock_gate.h"

#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/app_lock/app_lock_service.h"
#include "app/features/app_lock/views/app_lock_screen.h"
#include "platform/state/registry.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace qm {

namespace {

// More popups than this open at once is not a real situation; the loop stops there.
constexpr int kMaxPopupsClosed = 16;

bool isPointerActivity(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// Input that must not reach anything but the lock screen while the gate covers.
bool isBlockedInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

AppLockGate::AppLockGate(QWidget* child, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent), _child(child)
{
    setObjectName(QStringLiteral("appLockGate"));
    if (_child) {
        _child->setParent(this);
        _child->show();
    }
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    _lock = where.findOrNull<AppLockService>();
    if (!_lock) return;
    _controller = where.findOrNull<AppLockController>();
    // The lock screen is made the first time it covers: most starts never show it, and making it
    // (with its layout measured) costs the first frame of every start.

    _lock->locked.subscribe(_lifetime, [this](const bool&) { refresh(); });
    if (_controller) _controller->signingOut.subscribe(_lifetime, [this](const bool&) { refresh(); });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    refresh();
}

AppLockGate::~AppLockGate()
{
    _lifetime.end();
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

QSize AppLockGate::sizeHint() const { return _child ? _child->sizeHint() : QWidget::sizeHint(); }

QSize AppLockGate::minimumSizeHint() const
{
    return _child ? _child->minimumSizeHint() : QWidget::minimumSizeHint();
}

void AppLockGate::resizeEvent(QResizeEvent*)
{
    if (_child) _child->setGeometry(rect());
    if (_screen) _screen->setGeometry(rect());
}

void AppLockGate::refresh()
{
    const bool cover = _lock && (_lock->locked.peek() || (_controller && _controller->signingOut.peek()));
    if (cover == _covering) return;
    if (cover)
        this->cover();
    else
        uncover();
}

void AppLockGate::cover()
{
    _covering = true;
    QWidget* focused = QApplication::focusWidget();
    _focusBefore = insideChild(focused) ? focused : nullptr;
    // A popup menu of the application would stay open above the lock screen.
    for (int closed = 0; closed < kMaxPopupsClosed; ++closed) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) break;
        popup->close();
    }
    if (!_screen) _screen = new AppLockScreen(_controller, this);
    _screen->setGeometry(rect());
    _screen->show();
    _screen->raise();
    // Hidden, the application paints nothing, takes no input or focus and leaves the
    // accessibility tree, while every page, dialog and timer of it stays as it was.
    if (_child) _child->hide();
    if (!_screen->hasFocus() && !_screen->isAncestorOf(QApplication::focusWidget()))
        _screen->setFocus(Qt::OtherFocusReason);
}

void AppLockGate::uncover()
{
    _covering = false;
    if (_child) {
        _child->setGeometry(rect());
        _child->show();
    }
    if (_screen) _screen->hide();
    QPointer<QWidget> restore = std::exchange(_focusBefore, nullptr);
    QTimer::singleShot(0, this, [this, restore] {
        if (_covering || !restore) return;
        if (!restore->isVisible() || !restore->isEnabled() || restore->focusPolicy() == Qt::NoFocus) return;
        restore->setFocus(Qt::OtherFocusReason);
    });
}

bool AppLockGate::insideScreen(const QObject* object) const
{
    for (const QObject* at = object; at; at = at->parent()) {
        if (at == _screen) return true;
    }
    return false;
}

bool AppLockGate::insideChild(const QWidget* widget) const
{
    return widget && _child && (widget == _child || _child->isAncestorOf(widget));
}

bool AppLockGate::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (_covering) {
        if (!isBlockedInput(type)) return false;
        // Shortcuts arrive at their QShortcut or QAction, which belong to the application.
        if (type == QEvent::Shortcut) return !insideScreen(watched);
        if (!watched->isWidgetType()) return false;
        return !insideScreen(watched);
    }
    if (isPointerActivity(type) && watched->isWidgetType() && insideChild(static_cast<QWidget*>(watched)))
        _lock->noteActivity();
    return false;
}

} // namespace qm
