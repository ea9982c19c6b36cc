#include "app/core/glance/glance_refresh_service.h"

#include "app/core/background/glance_background.h"
#include "app/core/http/api_http_client.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/failure_text.h"

#include <QLoggingCategory>

#include <exception>
#include <stdexcept>
#include <utility>

namespace qm {

Q_LOGGING_CATEGORY(lcGlanceRefresh, "GlanceRefreshService")

const QLoggingCategory& glanceRefreshLog() { return lcGlanceRefresh(); }

namespace {

QCoro::Task<> nothing() { co_return; }

QCoro::Task<> nothingOn(bool) { co_return; }

QCoro::Task<> nothingPublished(QString, QByteArray) { co_return; }

QCoro::Task<> noBadgeSet(qint64) { co_return; }

// Logging stays out of coroutine bodies (g++ 12 and the logging macros).
void logFine(const QString& text, std::exception_ptr failure)
{
    qCDebug(lcGlanceRefresh).noquote() << text + failureText(failure);
}

} // namespace

GlanceTileBridge GlanceTileBridge::platformBridge()
{
    GlanceTileBridge bridge;
    bridge.noop = true;
    bridge.setGlanceOn = nothingOn;
    bridge.publish = nothingPublished;
    return bridge;
}

struct GlanceRefreshService::State
{
    std::shared_ptr<GlanceService> glance;
    GlanceTileBridge bridge;
    Clock* clock = nullptr;
    SignedInCheck stillSignedIn;
    FeatureRoutine onFeatureOn;
    FeatureRoutine onFeatureOff;
    qint64 generation = 0;
    std::vector<Listener> listeners;
    Rx<std::optional<GlanceSnapshot>> snapshot;
    // Monotonic milliseconds of the server's last answer.
    std::optional<qint64> lastRefreshed;
    // Replaced by clear(), so a run of the previous session is never shared with a new caller.
    std::shared_ptr<SharedTask<void>> inFlight = std::make_shared<SharedTask<void>>();
};

namespace {

using RefreshState = GlanceRefreshService::State;

QCoro::Task<> tellListeners(std::shared_ptr<RefreshState> state, std::optional<GlanceSnapshot> snapshot)
{
    // A copy: a listener may add another while it is called.
    const std::vector<GlanceRefreshService::Listener> listeners = state->listeners;
    for (const auto& listener : listeners) {
        std::exception_ptr failure;
        try {
            co_await listener(snapshot);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) logFine(QStringLiteral("Glance listener failed: "), failure);
    }
}

QCoro::Task<> runOnce(std::shared_ptr<RefreshState> state)
{
    const qint64 generation = state->generation;
    std::exception_ptr failure;
    try {
        std::optional<GlanceSnapshot> glance = co_await state->glance->fetch();
        if (state->generation != generation) co_return;
        state->lastRefreshed = state->clock->elapsedMs();

        if (!glance) {
            co_await state->bridge.setGlanceOn(false);
            if (state->onFeatureOff) co_await state->onFeatureOff();
            co_await tellListeners(state, std::nullopt);
            co_return;
        }

        if (state->stillSignedIn) {
            const bool signedIn = co_await state->stillSignedIn();
            if (!signedIn) co_return;
        }
        if (state->generation != generation) co_return;

        co_await state->bridge.setGlanceOn(true);
        if (state->onFeatureOn) co_await state->onFeatureOn();
        // The bridge and the routine may have waited: a sign-out meanwhile still wins.
        if (state->generation != generation) co_return;

        state->snapshot.set(glance);
        co_await state->bridge.publish(GlanceSnapshot::widgetKey, glance->toWidgetJson());
        if (state->generation != generation) co_return;
        co_await tellListeners(state, glance);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFine(QStringLiteral("Glance refresh failed; widget keeps its last snapshot: "), failure);
}

QCoro::Task<> startRun(std::shared_ptr<RefreshState> state) { return runOnce(std::move(state)); }

QCoro::Task<> refreshGlance(std::shared_ptr<RefreshState> state, bool force)
{
    if (state->bridge.noop) co_return;
    if (!force && state->lastRefreshed &&
        state->clock->elapsedMs() - *state->lastRefreshed < GlanceRefreshService::throttleMs)
        co_return;
    const auto flight = state->inFlight;
    // Named before the await: g++ 12 may destroy a temporary of the awaited expression twice.
    SharedTask<void>::Start start = [state] { return startRun(state); };
    co_await flight->run(std::move(start));
}

QCoro::Task<> clearGlance(std::shared_ptr<RefreshState> state)
{
    ++state->generation;
    state->inFlight = std::make_shared<SharedTask<void>>();
    state->snapshot.set(std::nullopt);
    state->lastRefreshed.reset();
    std::exception_ptr failure;
    try {
        co_await state->bridge.publish(GlanceSnapshot::widgetKey, GlanceSnapshot::signedOutWidgetJson());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFine(QStringLiteral("Could not clear the widget: "), failure);
    co_await tellListeners(state, std::nullopt);
}

} // namespace

GlanceRefreshService::GlanceRefreshService(std::shared_ptr<GlanceService> glance, FeatureRoutine onFeatureOff)
    : GlanceRefreshService(std::move(glance), std::move(onFeatureOff), Options{})
{}

GlanceRefreshService::GlanceRefreshService(std::shared_ptr<GlanceService> glance, FeatureRoutine onFeatureOff,
                                           Options options)
    : _state(std::make_shared<State>())
{
    _state->glance = std::move(glance);
    _state->bridge = options.bridge ? std::move(*options.bridge) : GlanceTileBridge::platformBridge();
    if (!_state->bridge.setGlanceOn) _state->bridge.setGlanceOn = nothingOn;
    if (!_state->bridge.publish) _state->bridge.publish = nothingPublished;
    _state->clock = options.clock ? options.clock : &Clock::instance();
    _state->stillSignedIn = std::move(options.stillSignedIn);
    _state->onFeatureOn = std::move(options.onFeatureOn);
    _state->onFeatureOff = onFeatureOff ? std::move(onFeatureOff) : FeatureRoutine(nothing);
}

GlanceRefreshService::~GlanceRefreshService() = default;

QCoro::Task<> GlanceRefreshService::cancelBackgroundTask()
{
    detach(GlanceBackground::cancel(), lcGlanceRefresh(),
           QStringLiteral("cancel the background glance task"));
    co_return;
}

QCoro::Task<> GlanceRefreshService::refresh(bool force) { return refreshGlance(_state, force); }

void GlanceRefreshService::onSnapshot(Listener listener)
{
    if (listener) _state->listeners.push_back(std::move(listener));
}

QCoro::Task<> GlanceRefreshService::clear() { return clearGlance(_state); }

Rx<std::optional<GlanceSnapshot>>& GlanceRefreshService::snapshot() { return _state->snapshot; }

const Rx<std::optional<GlanceSnapshot>>& GlanceRefreshService::snapshot() const { return _state->snapshot; }

// --- The background refresh ---

namespace {

QCoro::Task<> cancelPeriodicTask() { return GlanceBackground::cancel(); }

QCoro::Task<> badgeFromAttention(std::function<QCoro::Task<>(qint64)> setBadge,
                                 std::optional<GlanceSnapshot> snapshot)
{
    if (!snapshot || !snapshot->attention()) co_return;
    const qint64 total = snapshot->attention()->total();
    co_await setBadge(total);
}

QCoro::Task<> backgroundRefreshSteps(GlanceBackgroundRefresh parts)
{
    const std::shared_ptr<TokenStorageService> tokens = parts.tokens;
    ApiHttpClient::Options clientOptions;
    clientOptions.background = true;
    clientOptions.adapter = parts.adapter;
    clientOptions.registry = parts.registry;
    const auto client = std::make_shared<ApiHttpClient>(tokens, std::move(clientOptions));
    const auto api = std::make_shared<qm::api::GlanceApi>(client->transport());
    const auto glance = std::make_shared<GlanceService>(api, parts.clock);

    const GlanceRefreshService::FeatureRoutine cancel =
        parts.cancel ? parts.cancel : GlanceRefreshService::FeatureRoutine(cancelPeriodicTask);
    const std::function<QCoro::Task<>(qint64)> setBadge =
        parts.setBadge ? parts.setBadge : std::function<QCoro::Task<>(qint64)>(noBadgeSet);

    GlanceRefreshService::Options options;
    options.stillSignedIn = [tokens] { return tokens->hasSession(); };
    options.bridge = parts.bridge;
    options.clock = parts.clock;
    const auto refresh = std::make_shared<GlanceRefreshService>(glance, cancel, std::move(options));
    if (parts.examAlerts) refresh->onSnapshot(parts.examAlerts);
    refresh->onSnapshot([setBadge](std::optional<GlanceSnapshot> snapshot) {
        return badgeFromAttention(setBadge, std::move(snapshot));
    });

    const bool signedIn = co_await tokens->hasSession();
    if (!signedIn) {
        co_await refresh->clear();
        co_await setBadge(0);
        co_await cancel();
        co_return;
    }
    co_await refresh->refresh(/*force=*/true);
}

} // namespace

QCoro::Task<> runGlanceBackgroundRefresh(GlanceBackgroundRefresh parts)
{
    std::exception_ptr failure;
    try {
        if (!parts.tokens) throw std::invalid_argument("the background refresh needs the token store");
        co_await backgroundRefreshSteps(std::move(parts));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFine(QStringLiteral("Background glance refresh failed: "), failure);
}

} // namespace qm
