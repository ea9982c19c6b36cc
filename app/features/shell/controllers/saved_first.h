#pragma once
// SavedFirst: what list and detail controllers mix in so that a screen shows what was saved on
// the device at once, then refreshes it from the server; reloads when it is shown (or the
// application resumes) after its data has aged past 30 s; reports a failed refresh without
// hiding data still shown (silently while offline); and turns 403 and 404 into the screen's
// error state.
//
//   class HomeController : public qm::Controller, public qm::SavedFirst {
//   public:
//       HomeController() : SavedFirst(lifetime()) {}
//       void onInit() override { watchResumes(); startLoad(); }
//       QCoro::Task<> load() override {
//           return loadSavedFirst<qm::api::HomeFeed>(
//               [this](qm::CachePolicy p) { return fetch(p); },      // GETs under the policy
//               [this](qm::api::HomeFeed feed) { apply(std::move(feed)); },
//               &error, &loading);
//       }
//   };
//
// The fetch answers a value; `apply` puts it on screen. Runs overlap freely (pull to refresh
// during a refresh): each run is numbered as it starts, and an answer of a run that a newer
// one has superseded is dropped, so an older answer never overwrites a newer one; only the
// newest run touches the flags. Nothing of a run happens once the owner's lifetime has ended.
//
// loadSavedFirst, in order: (restart: forget the shown data) clear the error and the refresh
// error, refreshing on; without data shown, the fetch under CachePolicy::savedOnly (its answer
// shows, any failure is ignored); the spinner shows only while nothing is shown; the fetch under
// CachePolicy::refresh: shown, loadedAt is now. A failure: 403/404 forget the data, run
// onRefused and set the error; with nothing shown set the error; with data shown, a failure
// without a response says nothing and any other sets refreshError. Last, spinner and
// refreshing off. UI thread only.
#include "app/core/services/api_error_mapper.h"
#include "app/core/services/cache/cache_policy.h"
#include "platform/state/clock.h"
#include "platform/state/lifetime.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace qm {

class ServiceRegistry;

class SavedFirst
{
public:
    static constexpr std::chrono::milliseconds freshFor{30'000};

    struct LoadOptions
    {
        std::function<void()> onRefused;
        bool restart = false;
    };

    // `owner`: the controller's lifetime; runs stop with it. `clock`: none, the process clock.
    explicit SavedFirst(Lifetime& owner, Clock* clock = nullptr);
    virtual ~SavedFirst();

    Rx<bool> refreshing{false};
    Rx<std::optional<QString>> refreshError{std::nullopt};

    // The controller's whole load; ends with loadSavedFirst.
    [[nodiscard]] virtual QCoro::Task<> load() = 0;
    // When the application lifecycle service is registered, calls onShown at every resume.
    void watchResumes(ServiceRegistry* registry = nullptr);
    // Starts load when the data is stale and no run is under way.
    virtual void onShown();
    // No successful refresh yet, or the last one more than 30 s ago (exactly 30 s is fresh).
    bool isStale() const;
    // Forgets the shown data and loads (the saved copy of a new filter shows first).
    [[nodiscard]] QCoro::Task<> loadAfresh();
    // Starts load without waiting.
    void startLoad();

    bool hasData() const { return _hasData; }
    std::optional<qint64> loadedAtMs() const { return _loadedAtMs; }

protected:
    template <class T>
    [[nodiscard]] QCoro::Task<>
    loadSavedFirst(std::function<QCoro::Task<T>(CachePolicy)> fetch, std::function<void(T)> apply,
                   Rx<std::optional<QString>>* error, Rx<bool>* spinner, LoadOptions options = {});

private:
    struct Failure
    {
        QString message;
        std::optional<int> status;
        bool withoutResponse = false;
    };
    static Failure describe(std::exception_ptr failure);
    void settleFailure(const Failure& failure, Rx<std::optional<QString>>& error, const LoadOptions& options);

    Lifetime& _owner;
    Clock* _clock;
    bool _hasData = false;
    std::optional<qint64> _loadedAtMs;
    quint64 _runs = 0;
};

template <class T>
QCoro::Task<> SavedFirst::loadSavedFirst(std::function<QCoro::Task<T>(CachePolicy)> fetch,
                                         std::function<void(T)> apply, Rx<std::optional<QString>>* error,
                                         Rx<bool>* spinner, LoadOptions options)
{
    const Lifetime::Token alive = _owner.token();
    const quint64 run = ++_runs;
    const auto current = [this, alive, run] { return alive.alive() && run == _runs; };
    if (options.restart) _hasData = false;
    error->set(std::nullopt);
    refreshError.set(std::nullopt);
    refreshing.set(true);

    if (!_hasData) {
        std::optional<T> saved;
        try {
            saved = co_await fetch(CachePolicy::savedOnly);
        } catch (...) {
            // Nothing saved, or the saved copy is unusable: never shown.
        }
        if (!alive.alive()) co_return;
        if (saved && run == _runs) {
            apply(std::move(*saved));
            _hasData = true;
        }
    }
    if (current()) spinner->set(!_hasData);

    std::optional<T> fresh;
    std::exception_ptr failure;
    try {
        fresh = co_await fetch(CachePolicy::refresh);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current()) co_return;
    try {
        if (fresh) {
            apply(std::move(*fresh));
            _hasData = true;
            _loadedAtMs = _clock->nowMs();
        } else {
            settleFailure(describe(failure), *error, options);
        }
    } catch (...) {
        spinner->set(false);
        refreshing.set(false);
        throw;
    }
    spinner->set(false);
    refreshing.set(false);
}

} // namespace qm
