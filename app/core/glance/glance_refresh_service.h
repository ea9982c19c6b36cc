#pragma once
// GlanceRefreshService: keeps the glance snapshot for the home-screen tile and hands every new
// snapshot (or none) to its listeners, the exam reminders first. It asks the server at most once
// in 300 s unless a refresh is forced, and only one refresh runs at a time (every caller shares
// the running one, forced or not). With the desktop's tile bridge, which does nothing, a refresh
// completes at once without asking the server; only clear() has an effect then.
//
//   auto glance = std::make_shared<GlanceRefreshService>(glanceService, cancelBackground);
//   glance->onSnapshot([alerts](std::optional<GlanceSnapshot> s) { return alerts->onSnapshot(std::move(s)); });
//   qm::detach(glance->refresh(), log, u"glance refresh"_s);   // never fails
//   co_await glance->refresh(/*force=*/true);
//   co_await glance->clear();                                  // sign-out: signed-out tile, listeners get none
//
// A refresh that began before a clear() publishes nothing (the generation counter moved), so an
// answer that arrives after a sign-out never shows the previous account's glance.
//
// Logger "GlanceRefreshService" (failures at debug level). UI thread only; the service must
// outlive its calls (it is registered permanently at start-up).
#include "app/core/glance/glance_service.h"
#include "app/core/glance/glance_snapshot.h"
#include "platform/state/rx.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLoggingCategory;

namespace qm::api {
class Transport;
}

namespace qm {

class Clock;
class ServiceRegistry;
class TokenStorageService;

// The refresh's view of the home-screen tile bridge: whether the glance is on, and the tile
// documents under their key. `noop` marks the bridge that does nothing (the only one on the
// desktop); with it the refresh never asks the server.
struct GlanceTileBridge
{
    bool noop = true;
    std::function<QCoro::Task<>(bool on)> setGlanceOn;
    std::function<QCoro::Task<>(QString key, QByteArray document)> publish;

    // The desktop's bridge (over NoopHomeWidgetBridge).
    static GlanceTileBridge platformBridge();
};

const QLoggingCategory& glanceRefreshLog();

class GlanceRefreshService
{
public:
    static constexpr qint64 throttleMs = 300 * 1000;

    using Listener = std::function<QCoro::Task<>(std::optional<GlanceSnapshot>)>;
    using FeatureRoutine = std::function<QCoro::Task<>()>;
    using SignedInCheck = std::function<QCoro::Task<bool>()>;

    struct Options
    {
        // Run before each publication (none: nothing).
        FeatureRoutine onFeatureOn;
        // Asked before anything is published; no: nothing is published (none: not asked).
        SignedInCheck stillSignedIn;
        // none: GlanceTileBridge::platformBridge().
        std::optional<GlanceTileBridge> bridge;
        // none: the process clock. Must outlive the service.
        Clock* clock = nullptr;
    };

    GlanceRefreshService(std::shared_ptr<GlanceService> glance, FeatureRoutine onFeatureOff);
    GlanceRefreshService(std::shared_ptr<GlanceService> glance, FeatureRoutine onFeatureOff, Options options);
    ~GlanceRefreshService();
    GlanceRefreshService(const GlanceRefreshService&) = delete;
    GlanceRefreshService& operator=(const GlanceRefreshService&) = delete;

    // The start-up feature routine (for onFeatureOff and onFeatureOn): starts
    // GlanceBackground::cancel without waiting and ignores its failure (logged at debug level).
    [[nodiscard]] static QCoro::Task<> cancelBackgroundTask();

    // Never fails. Not forced: nothing when the server answered less than 300 s ago.
    [[nodiscard]] QCoro::Task<> refresh(bool force = false);
    // Adds a listener at the end; listeners are called in turn and awaited, a failing one is
    // logged and the next still called.
    void onSnapshot(Listener listener);
    // Never fails: drops any refresh under way, forgets the snapshot and the throttle, publishes
    // the signed-out tile document and tells the listeners there is no snapshot.
    [[nodiscard]] QCoro::Task<> clear();

    Rx<std::optional<GlanceSnapshot>>& snapshot();
    const Rx<std::optional<GlanceSnapshot>>& snapshot() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

// The refresh of a background worker woken by a push message or the periodic task, with
// short-lived objects of its own that share only the stores on disk with a running application:
// a background HTTP client on the token store, a glance service on it, and a refresh service
// whose feature-off routine cancels the periodic task and which asks the token store whether a
// session still exists before it publishes. Listeners: the exam alerts, then one that sets the
// badge to the attention total. Without a session: clear (signed-out tile, listeners get none),
// badge 0, periodic task cancelled. Otherwise a forced refresh. Never fails.
struct GlanceBackgroundRefresh
{
    // The token store, built on the secure store as at start-up. Required.
    std::shared_ptr<TokenStorageService> tokens;
    // The exam alerts' onSnapshot (none: no exam alerts).
    GlanceRefreshService::Listener examAlerts;
    // Sets the application badge (none: nothing, like the desktop's badge adapter).
    std::function<QCoro::Task<>(qint64 count)> setBadge;
    // Cancels the periodic task (none: GlanceBackground::cancel).
    GlanceRefreshService::FeatureRoutine cancel;
    // The HTTP client's send adapter (none: the network).
    std::shared_ptr<qm::api::Transport> adapter;
    // Where the HTTP client finds its sign-out steps (none: the process registry).
    ServiceRegistry* registry = nullptr;
    // none: GlanceTileBridge::platformBridge().
    std::optional<GlanceTileBridge> bridge;
    // none: the process clock.
    Clock* clock = nullptr;
};

[[nodiscard]] QCoro::Task<> runGlanceBackgroundRefresh(GlanceBackgroundRefresh parts);

} // namespace qm
