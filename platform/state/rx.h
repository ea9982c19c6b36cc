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
// Everything here belongs to one thread (the one with the event loop that runs re-runs).
// Subscribing or unsubscribing while a notification is delivered is safe: a listener removed
// during a notification is not called afterwards; one added during it is called from the next.
#include "platform/state/lifetime.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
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
    Disposer subscribeChanges(std::function<void()> listener);
    // A number unique to this observable within the process.
    std::uint64_t id() const { return _id; }
    std::size_t listenerCount() const;

protected:
    // Records this observable in the update that is running, if any.
    void recordRead() const;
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

template<class T>
class Rx : public RxBase
{
public:
    Rx() requires std::default_initializable<T> : _value() {}
    explicit Rx(T initial) : _value(std::move(initial)) {}

    // The value, recorded as a dependency of the running update.
    const T& value() const
    {
        recordRead();
        return _value;
    }
    const T& operator()() const { return value(); }
    // The value, not recorded.
    const T& peek() const { return _value; }

    // Stores the value and notifies when it differs from the current one (types without
    // operator== always notify). Returns whether listeners were notified.
    bool set(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (_value == value) return false;
        }
        _value = std::move(value);
        notify();
        return true;
    }
    // Notifies with the current value, changed or not.
    void refresh() { notify(); }
    // Changes the value in place and notifies.
    template<class Fn>
    void update(Fn&& fn)
    {
        std::forward<Fn>(fn)(_value);
        notify();
    }

    Disposer subscribe(std::function<void(const T&)> listener)
    {
        return subscribeChanges([this, listener = std::move(listener)] { listener(_value); });
    }
    Disposer subscribe(Lifetime& lifetime, std::function<void(const T&)> listener)
    {
        Disposer dispose = subscribe(std::move(listener));
        lifetime.add(dispose);
        return dispose;
    }

private:
    T _value;
};

// Runs `update` now and again (coalesced, on the next event-loop turn) whenever an observable
// it read changes. The returned disposer stops it; so does the end of the lifetime or owner.
Disposer autorun(std::function<void()> update);
Disposer autorun(Lifetime& lifetime, std::function<void()> update);
Disposer autorun(QObject* owner, std::function<void()> update);
// The same with a lifetime for the run: it ends before the next run and when the autorun stops,
// so subscriptions, workers and nested autoruns made inside the update live for one run.
Disposer autorun(std::function<void(Lifetime& run)> update);
Disposer autorun(Lifetime& lifetime, std::function<void(Lifetime& run)> update);
Disposer autorun(QObject* owner, std::function<void(Lifetime& run)> update);

// Runs fn without recording its reads into the running update.
void untracked(const std::function<void()>& fn);

} // namespace qm
