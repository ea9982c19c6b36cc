#pragma once
// Workers: callbacks on the changes of one observable.
//
//   auto stop = qm::ever(query, [](const QString& q) { ... });        // every change
//   qm::once(lifetime, loaded, [](const bool&) { ... });              // the first change only
//   qm::debounce(lifetime, query, [](const QString& q) { search(q); }, 400ms);
//   qm::interval(lifetime, position, [](const int& p) { save(p); }, 1s);
//
// "A change" is a notification of the observable (a set() to a different value, refresh() or
// update()); the current value at the time of subscribing is not a change.
// - debounce calls fn with the latest value once the observable has stayed quiet for the
//   duration after its last change.
// - interval calls fn at most once per duration: the first change opens a window; when it
//   closes, fn gets the latest value; the next change opens the next window.
// Each returns a disposer that stops it (and drops a pending call); the overloads taking a
// Lifetime stop when it ends. The clock (Clock::instance() unless given) must outlive the worker.
// Callbacks run on the thread of the observable; debounce and interval run from the clock's
// timers, so a FakeClock drives them in tests.
#include "platform/state/clock.h"
#include "platform/state/lifetime.h"
#include "platform/state/rx.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace qm {

namespace detail {

// Calls its action once the duration has passed since the latest kick().
class QuietTimer
{
public:
    static std::shared_ptr<QuietTimer> create(Clock& clock, std::chrono::milliseconds quiet,
                                              std::function<void()> action);
    void kick();
    void stop();

private:
    QuietTimer(Clock& clock, std::chrono::milliseconds quiet, std::function<void()> action);
    Clock* _clock;
    std::chrono::milliseconds _quiet;
    std::function<void()> _action;
    TimerHandle _timer;
    std::weak_ptr<QuietTimer> _self;
    bool _stopped = false;
};

// The first kick() opens a window of the duration; its action runs when the window closes.
class WindowTimer
{
public:
    static std::shared_ptr<WindowTimer> create(Clock& clock, std::chrono::milliseconds window,
                                               std::function<void()> action);
    void kick();
    void stop();

private:
    WindowTimer(Clock& clock, std::chrono::milliseconds window, std::function<void()> action);
    Clock* _clock;
    std::chrono::milliseconds _window;
    std::function<void()> _action;
    TimerHandle _timer;
    std::weak_ptr<WindowTimer> _self;
    bool _open = false;
    bool _stopped = false;
};

inline Disposer bindWorker(Lifetime& lifetime, Disposer dispose)
{
    lifetime.add(dispose);
    return dispose;
}

template <class T>
using WorkerFn = std::type_identity_t<std::function<void(const T&)>>;

} // namespace detail

template <class T>
[[nodiscard]] Disposer ever(Rx<T>& rx, detail::WorkerFn<T> fn)
{
    return rx.subscribe(std::move(fn));
}

template <class T>
[[nodiscard]] Disposer once(Rx<T>& rx, detail::WorkerFn<T> fn)
{
    auto done = std::make_shared<bool>(false);
    auto unsubscribe = std::make_shared<Disposer>();
    *unsubscribe = rx.subscribe([done, unsubscribe, fn = std::move(fn)](const T& value) {
        if (*done) return;
        *done = true;
        (*unsubscribe)();
        fn(value);
    });
    return [done, unsubscribe] {
        *done = true;
        (*unsubscribe)();
    };
}

namespace detail {
// A worker that hands the latest value to `fn` when its timer (quiet or window) says so.
template <class Timer, class T>
[[nodiscard]] Disposer timedWorker(Rx<T>& rx, WorkerFn<T> fn, std::chrono::milliseconds duration,
                                   Clock& clock)
{
    auto latest = std::make_shared<std::optional<T>>();
    auto timer = Timer::create(clock, duration, [latest, fn = std::move(fn)] {
        if (*latest) fn(**latest);
    });
    Disposer unsubscribe = rx.subscribe([latest, timer](const T& value) {
        latest->emplace(value);
        timer->kick();
    });
    return [unsubscribe, timer] {
        unsubscribe();
        timer->stop();
    };
}
} // namespace detail

template <class T>
[[nodiscard]] Disposer debounce(Rx<T>& rx, detail::WorkerFn<T> fn, std::chrono::milliseconds quiet,
                                Clock& clock = Clock::instance())
{
    return detail::timedWorker<detail::QuietTimer>(rx, std::move(fn), quiet, clock);
}

template <class T>
[[nodiscard]] Disposer interval(Rx<T>& rx, detail::WorkerFn<T> fn, std::chrono::milliseconds period,
                                Clock& clock = Clock::instance())
{
    return detail::timedWorker<detail::WindowTimer>(rx, std::move(fn), period, clock);
}

template <class T>
Disposer ever(Lifetime& lifetime, Rx<T>& rx, detail::WorkerFn<T> fn)
{
    return detail::bindWorker(lifetime, ever(rx, std::move(fn)));
}

template <class T>
Disposer once(Lifetime& lifetime, Rx<T>& rx, detail::WorkerFn<T> fn)
{
    return detail::bindWorker(lifetime, once(rx, std::move(fn)));
}

template <class T>
Disposer debounce(Lifetime& lifetime, Rx<T>& rx, detail::WorkerFn<T> fn, std::chrono::milliseconds quiet,
                  Clock& clock = Clock::instance())
{
    return detail::bindWorker(lifetime, debounce(rx, std::move(fn), quiet, clock));
}

template <class T>
Disposer interval(Lifetime& lifetime, Rx<T>& rx, detail::WorkerFn<T> fn, std::chrono::milliseconds period,
                  Clock& clock = Clock::instance())
{
    return detail::bindWorker(lifetime, interval(rx, std::move(fn), period, clock));
}

} // namespace qm
