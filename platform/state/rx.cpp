#include "platform/state/rx.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <unordered_map>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(rxStateLog, "qm.state")

std::atomic<std::uint64_t> rxNextId{1};

// What records the reads of the update (or computed value) running on this thread.
class RxRecorder
{
public:
    virtual void record(RxBase& rx) = 0;

protected:
    ~RxRecorder() = default;
};

thread_local RxRecorder* rxCurrentAutorun = nullptr;
thread_local bool rxUntracked = false;

class RxAutorunState : public RxRecorder, public std::enable_shared_from_this<RxAutorunState>
{
public:
    explicit RxAutorunState(std::function<void(Lifetime&)> update) : _update(std::move(update)) {}
    virtual ~RxAutorunState() = default;

    void run();
    void record(RxBase& rx) override;
    void schedule();
    void dispose();
    void watchOwner(QObject* owner);

private:
    void dropAll();

    std::function<void(Lifetime&)> _update;
    std::unique_ptr<Lifetime> _runLifetime;
    std::unordered_map<std::uint64_t, Disposer> _dependencies;
    std::unordered_map<std::uint64_t, Disposer> _previous;
    QMetaObject::Connection _ownerConnection;
    bool _disposed = false;
    bool _scheduled = false;
    bool _running = false;
    bool _rerunWhenDone = false;
};

// Makes one autorun the recorder for a scope and restores the outer one after.
class RxRecorderScope
{
public:
    explicit RxRecorderScope(RxRecorder* state) : _outer(rxCurrentAutorun), _outerUntracked(rxUntracked)
    {
        rxCurrentAutorun = state;
        rxUntracked = false;
    }
    ~RxRecorderScope()
    {
        rxCurrentAutorun = _outer;
        rxUntracked = _outerUntracked;
    }
    RxRecorderScope(const RxRecorderScope&) = delete;
    RxRecorderScope& operator=(const RxRecorderScope&) = delete;

private:
    RxRecorder* _outer;
    bool _outerUntracked;
};

void RxAutorunState::run()
{
    if (_disposed) return;
    _scheduled = false;
    if (_running) {
        // The update spun a nested event loop; run again once it has returned.
        _rerunWhenDone = true;
        return;
    }
    auto keepAlive = shared_from_this();
    if (_runLifetime) _runLifetime->end();
    _runLifetime = std::make_unique<Lifetime>();
    _previous = std::move(_dependencies);
    _dependencies.clear();
    _running = true;
    {
        RxRecorderScope scope(this);
        try {
            _update(*_runLifetime);
        } catch (const std::exception& error) {
            qCWarning(rxStateLog).noquote() << "An update failed:" << error.what();
        } catch (...) {
            qCWarning(rxStateLog) << "An update failed with an unknown error";
        }
    }
    _running = false;
    auto stale = std::move(_previous);
    _previous.clear();
    for (auto& [id, dispose] : stale)
        dispose();
    if (_disposed) {
        dropAll();
    } else if (_rerunWhenDone) {
        _rerunWhenDone = false;
        schedule();
    }
}

void RxAutorunState::record(RxBase& rx)
{
    if (_disposed) return;
    const auto id = rx.id();
    if (_dependencies.contains(id)) return;
    if (auto kept = _previous.find(id); kept != _previous.end()) {
        _dependencies.emplace(id, std::move(kept->second));
        _previous.erase(kept);
        return;
    }
    // The listener keeps this state alive while the observable exists and the autorun has not
    // stopped; the state only holds disposers, which do not keep the observable's listeners.
    _dependencies.emplace(id, rx.subscribeChanges([self = shared_from_this()] { self->schedule(); }));
}

void RxAutorunState::schedule()
{
    if (_disposed || _scheduled) return;
    _scheduled = true;
    // The turn's call holds the state weakly: its disposer and its listeners keep it, and a call
    // the application drops undelivered at its end must free nothing.
    QTimer::singleShot(0, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->run();
    });
}

void RxAutorunState::dispose()
{
    if (_disposed) return;
    _disposed = true;
    if (_ownerConnection) QObject::disconnect(_ownerConnection);
    if (!_running) dropAll();
}

void RxAutorunState::watchOwner(QObject* owner)
{
    if (!owner) return;
    std::weak_ptr<RxAutorunState> weak = shared_from_this();
    _ownerConnection = QObject::connect(owner, &QObject::destroyed, [weak] {
        if (auto self = weak.lock()) self->dispose();
    });
}

void RxAutorunState::dropAll()
{
    auto dependencies = std::move(_dependencies);
    auto previous = std::move(_previous);
    _dependencies.clear();
    _previous.clear();
    for (auto& [id, dispose] : dependencies)
        dispose();
    for (auto& [id, dispose] : previous)
        dispose();
    if (auto runLifetime = std::move(_runLifetime)) runLifetime->end();
    _update = nullptr;
}

Disposer rxStartAutorun(std::function<void(Lifetime&)> update, QObject* owner)
{
    auto state = std::make_shared<RxAutorunState>(std::move(update));
    state->watchOwner(owner);
    Disposer dispose = [state] { state->dispose(); };
    state->run();
    return dispose;
}

std::function<void(Lifetime&)> rxIgnoreRunLifetime(std::function<void()> update)
{
    return [update = std::move(update)](Lifetime&) { update(); };
}

class RxComputedRecorder final : public RxRecorder
{
public:
    explicit RxComputedRecorder(detail::ComputedTracker& tracker) : _tracker(tracker) {}
    void record(RxBase& rx) override { _tracker.record(rx); }

private:
    detail::ComputedTracker& _tracker;
};

} // namespace

namespace detail {

ComputedTracker::~ComputedTracker() { stop(); }

std::exception_ptr ComputedTracker::track(const std::function<void()>& fn)
{
    if (_stopped) return {};
    _previous = std::move(_dependencies);
    _dependencies.clear();
    _tracking = true;
    std::exception_ptr failure;
    {
        RxComputedRecorder recorder(*this);
        RxRecorderScope scope(&recorder);
        try {
            fn();
        } catch (const std::exception& error) {
            qCWarning(rxStateLog).noquote() << "A computed value failed:" << error.what();
            failure = std::current_exception();
        } catch (...) {
            qCWarning(rxStateLog) << "A computed value failed with an unknown error";
            failure = std::current_exception();
        }
    }
    _tracking = false;
    auto stale = std::move(_previous);
    _previous.clear();
    for (auto& [id, dispose] : stale)
        dispose();
    // A failed evaluation keeps following what it read, so a later change can mend it.
    return failure;
}

void ComputedTracker::record(RxBase& rx)
{
    if (_stopped) return;
    const auto id = rx.id();
    for (const auto& dependency : _dependencies) {
        if (dependency.first == id) return;
    }
    for (auto it = _previous.begin(); it != _previous.end(); ++it) {
        if (it->first == id) {
            _dependencies.push_back(std::move(*it));
            _previous.erase(it);
            return;
        }
    }
    std::weak_ptr<ComputedTracker> weak = weak_from_this();
    _dependencies.emplace_back(id, rx.subscribeChanges([weak] {
        if (auto self = weak.lock()) self->onDependencyChanged();
    }));
}

void ComputedTracker::onDependencyChanged()
{
    if (_stopped || _tracking) return; // a read observable changed by the evaluation itself
    auto keepAlive = shared_from_this();
    auto changed = _changed; // the computed value may stop this tracker while it re-evaluates
    if (changed) changed();
}

void ComputedTracker::stop()
{
    if (_stopped) return;
    _stopped = true;
    auto dependencies = std::move(_dependencies);
    auto previous = std::move(_previous);
    _dependencies.clear();
    _previous.clear();
    for (auto& [id, dispose] : dependencies)
        dispose();
    for (auto& [id, dispose] : previous)
        dispose();
    _changed = nullptr;
}

} // namespace detail

RxBase::RxBase() : _listeners(std::make_shared<Listeners>()), _id(rxNextId.fetch_add(1)) {}

RxBase::~RxBase()
{
    _listeners->alive = false;
    auto items = std::move(_listeners->items);
    _listeners->items.clear();
}

Disposer RxBase::subscribeChanges(std::function<void()> listener)
{
    auto item = std::make_shared<Listener>();
    item->fn = std::move(listener);
    _listeners->items.push_back(item);
    std::weak_ptr<Listeners> weakList = _listeners;
    std::weak_ptr<Listener> weakItem = item;
    return [weakList, weakItem] {
        auto item = weakItem.lock();
        if (!item || !item->active) return;
        item->active = false;
        if (auto list = weakList.lock()) {
            auto& items = list->items;
            items.erase(std::remove(items.begin(), items.end(), item), items.end());
        }
    };
}

std::size_t RxBase::listenerCount() const { return _listeners->items.size(); }

void RxBase::recordRead() const
{
    if (rxCurrentAutorun && !rxUntracked) rxCurrentAutorun->record(const_cast<RxBase&>(*this));
}

void RxBase::notify()
{
    // A snapshot, so listeners may subscribe and unsubscribe while being called; the list is
    // held so a listener that destroys this observable ends the delivery safely.
    auto list = _listeners;
    const auto snapshot = list->items;
    for (const auto& item : snapshot) {
        if (!list->alive) return;
        if (item->active) item->fn();
    }
}

Disposer autorun(std::function<void()> update)
{
    return rxStartAutorun(rxIgnoreRunLifetime(std::move(update)), nullptr);
}

Disposer autorun(Lifetime& lifetime, std::function<void()> update)
{
    return autorun(lifetime, rxIgnoreRunLifetime(std::move(update)));
}

Disposer autorun(QObject* owner, std::function<void()> update)
{
    return rxStartAutorun(rxIgnoreRunLifetime(std::move(update)), owner);
}

Disposer autorun(std::function<void(Lifetime& run)> update)
{
    return rxStartAutorun(std::move(update), nullptr);
}

Disposer autorun(Lifetime& lifetime, std::function<void(Lifetime& run)> update)
{
    if (!lifetime.alive()) return [] {};
    Disposer dispose = rxStartAutorun(std::move(update), nullptr);
    lifetime.add(dispose);
    return dispose;
}

Disposer autorun(QObject* owner, std::function<void(Lifetime& run)> update)
{
    return rxStartAutorun(std::move(update), owner);
}

void untracked(const std::function<void()>& fn)
{
    const bool outer = rxUntracked;
    rxUntracked = true;
    try {
        fn();
    } catch (...) {
        rxUntracked = outer;
        throw;
    }
    rxUntracked = outer;
}

} // namespace qm
