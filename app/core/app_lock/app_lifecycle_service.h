#pragma once
// AppLifecycleService: the application's life cycle as two observables that other services
// follow, plus the raw notifications for those that need to tell them apart.
//
//   auto life = std::make_shared<qm::AppLifecycleService>();           // Qt's application state
//   life->watchWindow(mainWindow);                                    // and the window's visibility
//   registry.put(life);                                               // onInit subscribes
//   life->resumes.subscribe([](const int&) { refresh(); });           // react to every change
//   if (life->inForeground.peek()) ...;
//   qm::Disposer stop = life->listen([](qm::AppLifecycleEvent e) { ... });
//
// Notifications (AppLifecycleEvent):
//   - resume: the application became active again after it was away; `resumes` grows by 1, then
//     `inForeground` becomes true;
//   - show: the main window was shown; `inForeground` becomes true;
//   - inactive, hide, pause: `inForeground` becomes false.
// `resumes` only grows; followers react to every change, not to its value.
//
// Where the notifications come from is a source (AppLifecycleSource). The default one,
// QtAppLifecycleSource, follows QGuiApplication::applicationStateChanged (active after being
// away: resume; inactive: inactive; hidden: hide; suspended: pause) and the visibility of the
// windows given to watchWindow (shown or restored: show; hidden or minimised: hide). Tests use
// ManualAppLifecycleSource and post the notifications themselves.
//
// The subscription to the source is made at onInit and disposed at onClose; between the two,
// every notification reaches listen() callers after the observables have been updated.
// UI thread only.
#include "platform/state/lifetime.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QWindow;

namespace qm {

enum class AppLifecycleEvent { resume, show, inactive, hide, pause };

// Where life-cycle notifications come from.
class AppLifecycleSource
{
public:
    virtual ~AppLifecycleSource() = default;
    // Calls `listener` for every notification until the returned disposer runs.
    [[nodiscard]] virtual Disposer listen(std::function<void(AppLifecycleEvent)> listener) = 0;
};

// A source whose notifications are posted by hand (tests, and hosts that learn of the life
// cycle some other way).
class ManualAppLifecycleSource : public AppLifecycleSource
{
public:
    ManualAppLifecycleSource();
    ~ManualAppLifecycleSource() override;
    [[nodiscard]] Disposer listen(std::function<void(AppLifecycleEvent)> listener) override;
    // Delivers `event` to every listener.
    void post(AppLifecycleEvent event);
    int listenerCount() const;

private:
    struct Listeners;
    std::shared_ptr<Listeners> _listeners;
};

// Qt's application state and the visibility of the watched windows.
class QtAppLifecycleSource : public QObject, public AppLifecycleSource
{
public:
    QtAppLifecycleSource();
    ~QtAppLifecycleSource() override;
    [[nodiscard]] Disposer listen(std::function<void(AppLifecycleEvent)> listener) override;
    // Follows the visibility of this top-level widget (show, hide, minimise, restore).
    void watchWindow(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onApplicationState(int state);
    void deliver(AppLifecycleEvent event);

    ManualAppLifecycleSource _hub;
    std::vector<QPointer<QWidget>> _windows;
    bool _away = false; // an inactive, hidden or suspended state was reported since the last resume
};

class AppLifecycleService : public Lifecycle
{
public:
    // Qt's application state (a QtAppLifecycleSource).
    AppLifecycleService();
    explicit AppLifecycleService(std::shared_ptr<AppLifecycleSource> source);
    ~AppLifecycleService() override;
    AppLifecycleService(const AppLifecycleService&) = delete;
    AppLifecycleService& operator=(const AppLifecycleService&) = delete;

    // Grows by 1 on every resume.
    Rx<int> resumes{0};
    // The application is active in the foreground.
    Rx<bool> inForeground{true};

    void onInit() override;
    void onClose() override;

    // Raw notifications, after `resumes` and `inForeground` have been updated. Only while the
    // service is between onInit and onClose.
    [[nodiscard]] Disposer listen(std::function<void(AppLifecycleEvent)> listener);

    // Follows this window's visibility too; only when the source is a QtAppLifecycleSource.
    void watchWindow(QWidget* window);

    // For tests: the source (a ManualAppLifecycleSource when one was given).
    AppLifecycleSource& source() { return *_source; }

private:
    void handle(AppLifecycleEvent event);

    std::shared_ptr<AppLifecycleSource> _source;
    Disposer _subscription;
    ManualAppLifecycleSource _followers;
};

} // namespace qm
