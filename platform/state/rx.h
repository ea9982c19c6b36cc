#pragma once
// Observable values and read-tracking updates.
//
//   qm::Rx<int> count{0};
//   count.set(1);                         // notifies only when 1 != previous value
//   count.refresh();                      // notifies without a change
//   count.update([](int& v) { ++v; });    // changes in place, always notifies
//   auto stop = count.subscribe([](const int& v) { ... });   // stop() unsubscribes
//   count.subscribe(lifetime, [](const int& v) { ... });     // ends with the lifetime
//
// An update function records every Rx it reads through value() (or operator()) and runs again
// when any of them changes. Re-runs are coalesced: any number of changes in one event-loop turn
// cause one re-run on the next turn. The reads are recorded afresh on every run, so a branch
// that stops reading an observable stops depending on it. peek() reads without recording.
//
//   qm::autorun(lifetime, [&] { label->setText(title.value()); });
//   qm::autorun(widget, [&] { ... });     // ends when the QObject is destroyed
//   qm::autorun(lifetime, [&](qm::Lifetime& run) { ... });   // `run` ends before each re-run
//
// The first run happens at once, inside autorun (not at all when the lifetime has already
// ended). A stopped autorun never runs again, even if a re-run was already scheduled. An autorun
// without a lifetime or owner lives until its disposer is called (or its observables die). An autorun created inside another one's update records its own
// reads only; create it with the `run` lifetime of the outer one so each outer run replaces it.
// Failures thrown by an update are logged (category "qm.state") and do not stop later re-runs.
// An update that writes an observable it reads schedules itself again: avoid, or use peek().
//
// Current value, then changes (every subscription bound to a lifetime, or a disposer kept):
//
//   title.value(lifetime, [](const QString& t) { ... });    // called now, then on every change
//   title.changes(lifetime, [](const QString& t) { ... });  // only on changes
//
// Computed values re-evaluate when what they read changes and notify only on difference:
//
//   qm::Computed<bool> canSend{[this] { return !_draft().isEmpty() && !_sending(); }};
//   auto total = qm::computed([&] { return price() * count(); });   // std::unique_ptr<Computed>
//
// A computed value is evaluated at once, and again synchronously inside the notification of any
// observable it read (reads recorded afresh each time, as for autorun). It is an observable like
// Rx: value(), peek(), subscribe, value(lifetime, fn), changes(lifetime, fn); autoruns and
// other computed values that read it follow it. Both Rx<T> and Computed<T> are Observable<T>,
// which is what helpers that only read take.
//
// Everything here belongs to one thread (the one with the event loop that runs re-runs).
// Subscribing or unsubscribing while a notification is delivered is safe: a listener removed
// during a notification is not called afterwards; one added during it is called from the next.
#include "platform/state/lifetime.h"

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QObject;

namespace qm {

class RxBase
{
public:
    RxBase();
    virtual ~RxBase();
    RxBase(const RxBase&) = delete;
    RxBase& operator=(const RxBase&) = delete;

    // A listener without the value; used by trackers that hold observables of any type.
    [[nodiscard]] Disposer subscribeChanges(std::function<void()> listener);
    // A number unique to this observable within the process.
    std::uint64_t id() const { return _id; }
    std::size_t listenerCount() const;

    // Records this observable in the update or computed value that is running, if any.
    void recordRead() const;

protected:
    void notify();

private:
    struct Listener
    {
        std::function<void()> fn;
        bool active = true;
    };
    struct Listeners
    {
        std::vector<std::shared_ptr<Listener>> items;
        bool alive = true;
    };
    std::shared_ptr<Listeners> _listeners;
    std::uint64_t _id;
};

// A read-only view of an observable value: what Rx<T> and Computed<T> share.
template <class T>
class Observable : public RxBase
{
public:
    // The value, recorded as a dependency of the running update.
    const T& value() const
    {
        recordRead();
        return peek();
    }
    const T& operator()() const { return value(); }
    // The value, not recorded.
    virtual const T& peek() const = 0;

    // Called on every change (not with the current value).
    [[nodiscard]] Disposer subscribe(std::function<void(const T&)> listener)
    {
        return subscribeChanges([this, listener = std::move(listener)] { listener(peek()); });
    }
    Disposer subscribe(Lifetime& lifetime, std::function<void(const T&)> listener)
    {
        if (!lifetime.alive()) return [] {};
        Disposer dispose = subscribe(std::move(listener));
        lifetime.add(dispose);
        return dispose;
    }

    // Calls fn with the current value now, then on every change, until the lifetime ends.
    Disposer value(Lifetime& lifetime, std::function<void(const T&)> fn)
    {
        if (!lifetime.alive()) return [] {};
        fn(peek());
        return subscribe(lifetime, std::move(fn));
    }
    [[nodiscard]] Disposer value(std::function<void(const T&)> fn)
    {
        fn(peek());
        return subscribe(std::move(fn));
    }
    // Calls fn on every change only, until the lifetime ends.
    Disposer changes(Lifetime& lifetime, std::function<void(const T&)> fn)
    {
        return subscribe(lifetime, std::move(fn));
    }
    [[nodiscard]] Disposer changes(std::function<void(const T&)> fn) { return subscribe(std::move(fn)); }
};

template <class T>
class Rx : public Observable<T>
{
public:
    Rx() requires std::default_initializable<T> : _value() {}
    explicit Rx(T initial) : _value(std::move(initial)) {}

    const T& peek() const final { return _value; }

    // Stores the value and notifies when it differs from the current one (types without
    // operator== always notify). Returns whether listeners were notified.
    bool set(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (_value == value) return false;
        }
        _value = std::move(value);
        this->notify();
        return true;
    }
    // Notifies with the current value, changed or not.
    void refresh() { this->notify(); }
    // Changes the value in place and notifies.
    template <class Fn>
    void update(Fn&& fn)
    {
        std::forward<Fn>(fn)(_value);
        this->notify();
    }

private:
    T _value;
};

namespace detail {

// The dependency tracking of a computed value: runs an evaluation while recording its reads and
// calls `changed` when one of them notifies.
class ComputedTracker : public std::enable_shared_from_this<ComputedTracker>
{
public:
    explicit ComputedTracker(std::function<void()> changed) : _changed(std::move(changed)) {}
    ~ComputedTracker();
    // Runs fn, recording its reads in place of the previous ones; returns its failure, if any.
    std::exception_ptr track(const std::function<void()>& fn);
    void record(RxBase& rx);
    void stop();

private:
    void onDependencyChanged();

    std::function<void()> _changed;
    std::vector<std::pair<std::uint64_t, Disposer>> _dependencies;
    std::vector<std::pair<std::uint64_t, Disposer>> _previous;
    bool _tracking = false;
    bool _stopped = false;
};

} // namespace detail

// A value derived from other observables (see the top of this file).
template <class T>
class Computed final : public Observable<T>
{
public:
    explicit Computed(std::function<T()> compute)
        : _compute(std::move(compute)),
          _tracker(std::make_shared<detail::ComputedTracker>([this] { evaluate(true); }))
    {
        evaluate(false);
    }
    ~Computed() override { _tracker->stop(); }

    const T& peek() const final { return *_value; }

private:
    void evaluate(bool notifyOnChange)
    {
        std::optional<T> next;
        auto failure = _tracker->track([&] { next.emplace(_compute()); });
        if (failure) {
            if (!_value) std::rethrow_exception(failure); // the first evaluation: nothing to show
            return;                                       // later ones keep the last value (logged)
        }
        if constexpr (std::equality_comparable<T>) {
            if (_value && *_value == *next) return;
        }
        _value = std::move(next);
        if (notifyOnChange) this->notify();
    }

    std::function<T()> _compute;
    std::optional<T> _value;
    std::shared_ptr<detail::ComputedTracker> _tracker;
};

template <class Fn>
auto computed(Fn&& compute)
{
    using T = std::decay_t<std::invoke_result_t<Fn&>>;
    return std::make_unique<Computed<T>>(std::function<T()>(std::forward<Fn>(compute)));
}

// Runs `update` now and again (coalesced, on the next event-loop turn) whenever an observable
// it read changes. The returned disposer stops it; so does the end of the lifetime or owner.
[[nodiscard]] Disposer autorun(std::function<void()> update);
Disposer autorun(Lifetime& lifetime, std::function<void()> update);
Disposer autorun(QObject* owner, std::function<void()> update);
// The same with a lifetime for the run: it ends before the next run and when the autorun stops,
// so subscriptions, workers and nested autoruns made inside the update live for one run.
[[nodiscard]] Disposer autorun(std::function<void(Lifetime& run)> update);
Disposer autorun(Lifetime& lifetime, std::function<void(Lifetime& run)> update);
Disposer autorun(QObject* owner, std::function<void(Lifetime& run)> update);

// Runs fn without recording its reads into the running update.
void untracked(const std::function<void()>& fn);

} // namespace qm
