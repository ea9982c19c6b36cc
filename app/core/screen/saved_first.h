#pragma once
// SavedFirst<T>: the load of a list or detail screen that shows what was saved on the device at
// once, then refreshes it from the server. It is a Loadable<T> (app/core/screen/load_state.h)
// with the screen's fetch and three rules on top:
// - a run asks the fetch under CachePolicy::savedOnly while nothing is shown (its failures are
//   ignored), then under CachePolicy::refresh;
// - a failed refresh that never reached the server (offline) leaves the shown data without a
//   refresh error; 403 and 404 drop the data and show the page's error (Loadable's rules);
// - the data counts as stale when no refresh succeeded yet or the last one is older than 30 s
//   (exactly 30 s is fresh); onShown (and every resume, with watchResumes) starts a run only
//   then, and only when none is under way.
//
//   class HomeController : public qm::Controller {
//   public:
//       qm::SavedFirst<HomeData> feed;                      // an Rx<LoadState<HomeData>>
//       HomeController() : feed(*this, [this](qm::CachePolicy p) { return fetch(p); }) {}
//       void onInit() override { feed.watchResumes(); feed.start(); }
//   };
//
// Runs are jobs launched through the owner, so nothing of a run happens after the owner closed;
// a newer run supersedes an older one, whose answer is then dropped. UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/lifetime.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

#include <chrono>
#include <functional>
#include <utility>

namespace qm {

class ServiceRegistry;

namespace detail {
const QLoggingCategory& savedFirstLog();
// Calls `onResume` at every resume of the application lifecycle service of `registry` (the
// process registry when null), while the returned disposer is kept; nothing without the service.
[[nodiscard]] Disposer watchAppResumes(ServiceRegistry* registry, std::function<void()> onResume);
} // namespace detail

inline constexpr std::chrono::milliseconds savedDataFreshFor{30'000};

template <class T>
class SavedFirst : public Loadable<T>
{
public:
    using Fetch = std::function<QCoro::Task<T>(CachePolicy)>;

    // `owner` launches the runs and must outlive nothing of them (its jobs stop at its close);
    // `clock`: none, the process clock.
    SavedFirst(Controller& owner, Fetch fetch, Clock* clock = nullptr)
        : Loadable<T>(clock ? *clock : Clock::instance()), _owner(owner), _fetch(std::move(fetch))
    {}
    ~SavedFirst()
    {
        if (_resumes) _resumes();
    }
    SavedFirst(const SavedFirst&) = delete;
    SavedFirst& operator=(const SavedFirst&) = delete;

    // The two flags of the load state on their own, for widgets that follow one flag (the
    // refreshing strip under the app bar).
    Computed<bool> loading{[this] { return this->value().loading; }};
    Computed<bool> refreshing{[this] { return this->value().refreshing; }};

    // One run (see the top of this file). `options.quietWhenOffline` is always on.
    [[nodiscard]] Job<LoadOutcome> load(LoadOptions options = {})
    {
        Fetch fetch = _fetch;
        options.quietWhenOffline = true;
        return this->runSavedFirst([fetch] { return fetch(CachePolicy::savedOnly); },
                                   [fetch] { return fetch(CachePolicy::refresh); }, std::move(options));
    }
    // Launches a run through the owner.
    void start(LoadOptions options = {})
    {
        _owner.launch(load(std::move(options)), detail::savedFirstLog(), QStringLiteral("load"));
    }
    // Forgets the shown data and runs (the saved copy of a new filter shows first).
    void startAfresh()
    {
        LoadOptions options;
        options.restart = true;
        start(std::move(options));
    }
    // Starts a run when the data is stale and no run is under way.
    void onShown()
    {
        if (isStale() && !this->running()) start();
    }
    bool isStale() const { return Loadable<T>::isStale(savedDataFreshFor); }
    // Calls onShown (or `onResume`, when given: an owner whose resume does more than the
    // load) at every resume of the application (after the owner closed, the run it would start
    // is dropped).
    void watchResumes(ServiceRegistry* registry = nullptr, std::function<void()> onResume = {})
    {
        if (_resumes) _resumes();
        if (!onResume) onResume = [this] { onShown(); };
        _resumes = detail::watchAppResumes(registry, std::move(onResume));
    }

private:
    Controller& _owner;
    Fetch _fetch;
    Disposer _resumes;
};

} // namespace qm
