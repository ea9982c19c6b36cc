#pragma once
// The base of every screen controller.
//
//   class HomeController : public qm::Controller {
//       Q_OBJECT
//   public:
//       void onInit() override { /* set up state, start the first load with launch(...) */ }
//       void onReady() override { /* after the view's first frame: navigation, prompts */ }
//       void onClose() override { /* stop timers; the lifetime ends right after this */ }
//   };
//
// A binding registers it (usually lazily) in the service registry; the registry runs
// onInit when it is constructed and onClose when it is removed (with its route, or by force).
// The navigator calls onReady once, after the first frame of the page whose scope built it.
//
// Work that waits starts through launch(), bound to the controller: a qm::Job (job.h) that
// stops for good when the controller closes, so code after a co_await never runs for a closed
// controller and no check is written by hand:
//   void HomeController::onInit() { launch(load()); }
//   qm::Job<> HomeController::load() {
//       auto feed = co_await _wayfinding->homeFeed();   // closed meanwhile: nothing below runs
//       _feed.set(std::move(feed));
//   }
// Loads into a load state go through qm::Loadable (app/core/screen/load_state.h):
//   launch(_feed.run([this] { return _wayfinding->homeFeed(); }));
// The jobs are stopped first at close, before onClose() runs and the lifetime ends.
// Subscriptions and workers hand their disposers to lifetime().add(...), so they end at close.
#include "platform/state/job.h"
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

    // Starts a job bound to this controller (see job.h); after close the job is dropped unrun.
    template <class T>
    void launch(Job<T> job, QString what = QStringLiteral("a controller job"))
    {
        _jobs.launch(std::move(job), std::move(what));
    }
    template <class T>
    void launch(Job<T> job, const QLoggingCategory& log, QString what)
    {
        _jobs.launch(std::move(job), log, std::move(what));
    }
    JobScope& jobs() { return _jobs; }

Q_SIGNALS:
    void closed();

protected:
    void runCloseHook() override;

private:
    JobScope _jobs;
    Lifetime _lifetime;
    bool _closed = false;
    bool _ready = false;
};

} // namespace qm
