#pragma once
// The load state of a screen and the one helper that runs loads into it.
//
//   class TestsController : public qm::Controller {
//   public:
//       qm::Loadable<TestList> tests;                                  // an Rx<LoadState<TestList>>
//       void onInit() override { launch(reload()); }
//       [[nodiscard]] qm::Job<qm::LoadOutcome> reload()
//       {
//           return tests.run([this] { return _tests->list(_vaskId); });   // Task<TestList> or Job
//       }
//   };
//   // In the view (bind.h):
//   qm::bindVisible(spinner, [c] { return c->tests().loading; });
//   qm::bindText(errorLabel, [c] { return c->tests().errorMessage(); });
//
// A run (run, runSavedFirst):
// - clears both errors; `loading` is set while nothing is shown, `refreshing` while a value is;
// - on success stores the value and the time (loadedAtMs, from the clock given at construction);
// - on failure maps it with ApiErrorMapper: a refusal (HTTP 403 or 404) drops the shown value
//   and shows the error (unless refusalClears is off); without a value the error is the page's
//   `error`; with a value it becomes `refreshError`, except for a failure that never reached
//   the server (offline, timed out) when quietWhenOffline is on;
// - lets cancellation pass: a fetch that throws qm::Cancelled (or the HTTP client's cancelled
//   call) ends the run without an error;
// - is superseded by any later run (or supersede(), or a change asked later, see below): an
//   older run's answer, success or failure, is dropped even when it arrives after the newer
//   one's, and only the newest run clears the flags. The outcome says which of these happened.
// runSavedFirst first asks `saved` (typically the same fetch under the saved-only cache policy)
// when nothing is shown, ignores its failures, and then runs `fetch` as above.
//
// A change whose answer replaces the shown value (a save, a move, a switch) takes a ticket when
// its request goes and stores its answer with it; the newest request wins, whichever answer
// comes first:
//   const quint64 ticket = test.ask();
//   auto changed = service->setAvailability(id, open);
//   test.setAnswer(ticket, co_await std::move(changed));
// A run asked before the change drops its answer (success or failure) once the change's answer
// is shown; a change's answer is dropped when a request asked after it has answered already.
//
// Inside a job, make the run first and then await it (a lambda inside a co_await expression is
// destroyed twice by g++ 12, see job.h):
//   auto run = tests.run([this] { return _tests->list(_vaskId); });
//   const qm::LoadOutcome outcome = co_await std::move(run);
//
// Runs are Jobs: launch them through the controller (or await them in its jobs), so nothing of
// a run touches the Loadable after its owner closed. The Loadable must outlive the scope the
// runs are launched into (a member of the controller that launches them).
#include "app/core/http/api_error_mapper.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace qm {

// Whether two mapped errors say the same (every field).
bool sameApiError(const ApiError& a, const ApiError& b);
bool sameApiError(const std::optional<ApiError>& a, const std::optional<ApiError>& b);

// How a failure of a load is to be shown, judged from the failure itself.
struct LoadFailure
{
    ApiError error;
    std::optional<int> status; // the HTTP status when the server answered
    bool refused = false;      // 403 or 404
    bool unreached = false;    // the server was never reached (offline, timed out, refused)
    bool cancelled = false;    // qm::Cancelled: not a failure

    static LoadFailure from(std::exception_ptr failure, const QDateTime& now);
};

template <class T>
struct LoadState
{
    bool loading = false;                 // a run is on and nothing is shown (full-page spinner)
    std::optional<T> value;               // what is shown
    std::optional<ApiError> error;        // the page's error: nothing to show, or refused
    bool refreshing = false;              // a run is on while a value is shown (thin strip)
    std::optional<ApiError> refreshError; // the last refresh failed while the value stayed

    bool hasValue() const { return value.has_value(); }
    bool busy() const { return loading || refreshing; }
    const T* get() const { return value ? &*value : nullptr; }
    QString errorMessage() const { return error ? error->message : QString(); }
    QString refreshErrorMessage() const { return refreshError ? refreshError->message : QString(); }

    friend bool operator==(const LoadState& a, const LoadState& b) requires std::equality_comparable<T>
    {
        return a.loading == b.loading && a.refreshing == b.refreshing && a.value == b.value &&
               sameApiError(a.error, b.error) && sameApiError(a.refreshError, b.refreshError);
    }
};

enum class LoadOutcome {
    loaded,     // the value was stored
    failed,     // the failure was shown (or kept quiet by quietWhenOffline)
    superseded, // a later run or change took over; this run changed nothing after it
    cancelled,  // the fetch was cancelled; flags cleared, nothing shown
};

struct LoadOptions
{
    bool restart = false;                 // drop the shown value before the run (scope or filter changed)
    bool refusalClears = true;            // 403/404 drop the shown value and show the page error
    bool quietWhenOffline = false;        // an unreached server leaves a shown value without refreshError
    std::function<void()> onRefused = {}; // after a refusal dropped the value (e.g. clear a selection)
};

template <class T>
class Loadable : public Rx<LoadState<T>>
{
public:
    Loadable() : _clock(&Clock::instance()) {}
    explicit Loadable(Clock& clock) : _clock(&clock) {}

    // Runs `fetch` (a callable returning QCoro::Task<T> or Job<T>) into the state.
    template <class Fetch>
    [[nodiscard]] Job<LoadOutcome> run(Fetch fetch, LoadOptions options = {})
    {
        using Call = std::invoke_result_t<Fetch&>;
        // Held as std::function, so the run's frame holds no type local to the caller.
        return runSteps<Call, Call>({}, std::function<Call()>(std::move(fetch)), std::move(options));
    }

    // Shows the saved copy first when nothing is shown, then runs `fetch` as run() does.
    template <class Saved, class Fetch>
    [[nodiscard]] Job<LoadOutcome> runSavedFirst(Saved saved, Fetch fetch, LoadOptions options = {})
    {
        using SavedCall = std::invoke_result_t<Saved&>;
        using Call = std::invoke_result_t<Fetch&>;
        return runSteps<SavedCall, Call>(std::function<SavedCall()>(std::move(saved)),
                                         std::function<Call()>(std::move(fetch)), std::move(options));
    }

    // Drops any run in progress: its answer is ignored and the flags are cleared now.
    void supersede()
    {
        ++_runs;
        this->update([](LoadState<T>& state) {
            state.loading = false;
            state.refreshing = false;
        });
    }
    // Replaces the shown value outside a run (an edit on the screen, a pushed change).
    void setValue(T value)
    {
        this->update([&](LoadState<T>& state) { state.value = std::move(value); });
    }
    // A ticket for a request whose answer replaces the value (see the top of this file).
    [[nodiscard]] quint64 ask() { return ++_asked; }
    // Shows the answer of the request asked with `ticket`, unless a request asked after it has
    // answered already; says whether it is shown.
    bool setAnswer(quint64 ticket, T value)
    {
        if (ticket < _shownAsked) return false;
        _shownAsked = ticket;
        setValue(std::move(value));
        return true;
    }

    // When the last run succeeded (clock milliseconds since the epoch), if ever.
    std::optional<qint64> loadedAtMs() const { return _loadedAtMs; }
    // Never loaded, or loaded longer than maxAge ago (exactly maxAge is still fresh).
    bool isStale(std::chrono::milliseconds maxAge) const
    {
        return !_loadedAtMs || _clock->nowMs() - *_loadedAtMs > maxAge.count();
    }
    bool running() const { return this->peek().busy(); }

private:
    template <class SavedCall, class Call>
    Job<LoadOutcome> runSteps(std::function<SavedCall()> saved, std::function<Call()> fetch,
                              LoadOptions options)
    {
        const quint64 mine = ++_runs;
        const quint64 asked = ++_asked;
        this->update([&](LoadState<T>& state) {
            if (options.restart) state.value.reset();
            state.error.reset();
            state.refreshError.reset();
            state.loading = !state.value;
            state.refreshing = state.value.has_value();
        });

        if (saved && !this->peek().value) {
            std::optional<T> copy;
            try {
                copy.emplace(co_await saved());
            } catch (...) {
                // Nothing saved, or the saved copy is unusable: the fetch decides.
            }
            if (mine != _runs) co_return LoadOutcome::superseded;
            if (copy && asked >= _shownAsked) {
                this->update([&](LoadState<T>& state) {
                    state.value = std::move(copy);
                    state.loading = false;
                    state.refreshing = true;
                });
            }
        }

        std::optional<T> fresh;
        std::exception_ptr failure;
        try {
            fresh.emplace(co_await fetch());
        } catch (...) {
            failure = std::current_exception();
        }
        if (mine != _runs) co_return LoadOutcome::superseded;
        if (asked < _shownAsked) {
            // A change asked after this run has answered: what it showed is newer.
            this->update([](LoadState<T>& state) {
                state.loading = false;
                state.refreshing = false;
            });
            co_return LoadOutcome::superseded;
        }

        if (fresh) {
            _shownAsked = asked;
            _loadedAtMs = _clock->nowMs();
            this->update([&](LoadState<T>& state) {
                state.value = std::move(fresh);
                state.loading = false;
                state.refreshing = false;
            });
            co_return LoadOutcome::loaded;
        }

        const LoadFailure judged = LoadFailure::from(failure, _clock->now());
        bool refusedNow = false;
        this->update([&](LoadState<T>& state) {
            state.loading = false;
            state.refreshing = false;
            if (judged.cancelled) return;
            if (judged.refused && options.refusalClears) {
                state.value.reset();
                state.error = judged.error;
                refusedNow = true;
            } else if (!state.value) {
                state.error = judged.error;
            } else if (!(judged.unreached && options.quietWhenOffline)) {
                state.refreshError = judged.error;
            }
        });
        if (judged.cancelled) co_return LoadOutcome::cancelled;
        if (refusedNow && options.onRefused) options.onRefused();
        co_return LoadOutcome::failed;
    }

    Clock* _clock;
    quint64 _runs = 0;
    quint64 _asked = 0;      // requests asked so far, runs and changes (their tickets)
    quint64 _shownAsked = 0; // the ticket of the answer shown
    std::optional<qint64> _loadedAtMs;
};

} // namespace qm
