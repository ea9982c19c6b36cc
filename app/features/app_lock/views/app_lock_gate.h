#pragma once
// AppLockGate: what the root view puts around everything it shows (the page frame with the
// navigator, and so every page, dialog, sheet and notice, and the banners). While the app lock
// is engaged the application stays alive below with all its state, but it is hidden: it gets
// no paint, no pointer or key input, no focus and no place in the accessibility tree, and the
// lock screen (AppLockScreen) covers the whole gate.
//
//   auto* gate = new qm::AppLockGate(frame);            // AppLockService and AppLockController
//   auto* root = new qm::AppTextScale(gate);            //   from the process registry
//
// Without a registered AppLockService the gate only shows its child and never locks.
//
// While covered, pointer, wheel and key events and shortcuts meant for anything but the lock
// screen are dropped application-wide (so the application's own shortcuts do nothing), and any
// open popup menu is closed when the lock engages. The widget that had the keyboard focus when
// the lock engaged gets it back after the lock opens, when it is still there and can take it.
// The gate also stays covered while the lock screen signs the user out, until the sign-in page
// is in place. While open, pointer presses, moves, hovers and scrolling inside the child count
// as activity for the idle lock (AppLockService::noteActivity); the service sees keys itself.
#include <QPointer>
#include <QWidget>

#include "platform/state/lifetime.h"

#include <memory>

namespace qm {

class AppLockController;
class AppLockScreen;
class AppLockService;
class ServiceRegistry;

class AppLockGate : public QWidget
{
    Q_OBJECT
public:
    explicit AppLockGate(QWidget* child, ServiceRegistry* registry = nullptr, QWidget* parent = nullptr);
    ~AppLockGate() override;

    QWidget* child() const { return _child; }
    // Null without a registered AppLockService, and until the lock first covers.
    AppLockScreen* lockScreen() const { return _screen; }
    // The lock screen lies over the application.
    bool covering() const { return _covering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void cover();
    void uncover();
    bool insideScreen(const QObject* object) const;
    bool insideChild(const QWidget* widget) const;

    QPointer<QWidget> _child;
    AppLockScreen* _screen = nullptr;
    std::shared_ptr<AppLockService> _lock;
    std::shared_ptr<AppLockController> _controller;
    QPointer<QWidget> _focusBefore;
    bool _covering = false;
    Lifetime _lifetime;
};

} // namespace qm
