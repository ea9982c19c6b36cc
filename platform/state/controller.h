#pragma once
// The base of every screen controller.
//
//   class HomeController : public qm::Controller {
//       Q_OBJECT
//   public:
//       void onInit() override { /* set up state, start the first load via detach(...) */ }
//       void onReady() override { /* after the view's first frame: navigation, prompts */ }
//       void onClose() override { /* stop timers; the lifetime ends right after this */ }
//   };
//
// A binding registers it (usually lazily) in the service registry; the registry runs
// onInit when it is constructed and onClose when it is removed (with its route, or by force).
// The navigator calls onReady once, after the first frame of the page whose scope built it.
//
// Coroutines re-check the controller after every suspension:
//   QCoro::Task<> HomeController::load() {
//       auto alive = token();
//       auto feed = co_await api.home();
//       if (!alive) co_return;   // closed meanwhile
//       ...
//   }
// Subscriptions and workers hand their disposers to lifetime().add(...), so they end at close.
#include "platform/state/lifetime.h"
#include "platform/state/registry.h"

#include <QObject>

namespace qm {

class Controller : public QObject, public Lifecycle
{
    Q_OBJECT
public:
    explicit Controller(QObject* parent = nullptr);
    ~Controller() override;

    // Once, after the view's first frame (called by the navigator through markReady()).
    virtual void onReady() {}

    Lifetime& lifetime() { return _lifetime; }
    Lifetime::Token token() const { return _lifetime.token(); }
    bool isClosed() const { return _closed; }
    bool isReady() const { return _ready; }

    // Runs onReady the first time it is called, never after close.
    void markReady();

Q_SIGNALS:
    void closed();

protected:
    void runCloseHook() override;

private:
    Lifetime _lifetime;
    bool _closed = false;
    bool _ready = false;
};

} // namespace qm
