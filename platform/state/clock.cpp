#include "platform/state/clock.h"

#include <QPointer>
#include <QTimeZone>
#include <QTimer>

#include <coroutine>

namespace qm {

namespace {

struct ClockSleepState
{
    bool fired = false;
    std::coroutine_handle<> waiter;
};

struct ClockSleepAwaiter
{
    std::shared_ptr<ClockSleepState> state;
    bool await_ready() const noexcept { return state->fired; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
    void await_resume() const noexcept {}
};

QCoro::Task<> clockWaitFired(std::shared_ptr<ClockSleepState> state)
{
    // A named awaiter: g++ 12 may destroy a braced temporary in a co_await expression twice.
    ClockSleepAwaiter awaiter{std::move(state)};
    co_await awaiter;
}

SystemClock& systemClockInstance()
{
    static SystemClock clock;
    return clock;
}

} // namespace

void TimerHandle::cancel()
{
    if (!_slot || !_slot->pending) return;
    _slot->pending = false;
    if (auto onCancel = std::move(_slot->onCancel)) onCancel();
    _slot->onCancel = nullptr;
}

QDateTime Clock::now() const { return QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC); }

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay)
{
    auto state = std::make_shared<ClockSleepState>();
    start(delay, [state] {
        state->fired = true;
        if (auto waiter = std::exchange(state->waiter, {})) waiter.resume();
    });
    return clockWaitFired(state);
}

Clock*& Clock::overrideSlot()
{
    static Clock* slot = nullptr;
    return slot;
}

Clock& Clock::instance()
{
    if (Clock* overridden = overrideSlot()) return *overridden;
    return systemClockInstance();
}

SystemClock::SystemClock() { _elapsed.start(); }

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

qint64 SystemClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

qint64 SystemClock::elapsedMs() const { return _elapsed.elapsed(); }

TimerHandle SystemClock::start(std::chrono::milliseconds delay, std::function<void()> fn)
{
    auto slot = std::make_shared<detail::TimerSlot>();
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, slot, fn = std::move(fn)] {
        timer->deleteLater();
        if (!slot->pending) return;
        slot->pending = false;
        slot->onCancel = nullptr;
        fn();
    });
    slot->onCancel = [timer = QPointer<QTimer>(timer)] {
        if (!timer) return;
        timer->stop();
        timer->deleteLater();
    };
    timer->start(std::max(delay, std::chrono::milliseconds(0)));
    return TimerHandle(slot);
}

FakeClock::FakeClock() : FakeClock(QDateTime(QDate(2024, 1, 1), QTime(9, 0), QTimeZone::utc())) {}

FakeClock::FakeClock(const QDateTime& start) : _wallMs(start.toMSecsSinceEpoch()) {}

FakeClock::~FakeClock()
{
    // Handles may outlive the clock; they must not reach back into it.
    for (auto& [key, entry] : _timers) {
        entry.slot->pending = false;
        entry.slot->onCancel = nullptr;
    }
}

TimerHandle FakeClock::start(std::chrono::milliseconds delay, std::function<void()> fn)
{
    auto slot = std::make_shared<detail::TimerSlot>();
    const qint64 due = _elapsedMs + std::max<qint64>(delay.count(), 0);
    const auto key = std::make_pair(due, _nextSeq++);
    _timers.emplace(key, Entry{slot, std::move(fn)});
    slot->onCancel = [this, key] { _timers.erase(key); };
    return TimerHandle(slot);
}

void FakeClock::setNow(const QDateTime& now) { _wallMs = now.toMSecsSinceEpoch(); }

void FakeClock::setNowMs(qint64 epochMs) { _wallMs = epochMs; }

void FakeClock::advance(std::chrono::milliseconds by)
{
    const qint64 target = _elapsedMs + std::max<qint64>(by.count(), 0);
    // One timer at a time from the front: a firing timer may start or cancel others.
    while (!_timers.empty() && _timers.begin()->first.first <= target) {
        auto node = _timers.extract(_timers.begin());
        const qint64 due = node.key().first;
        _wallMs += due - _elapsedMs;
        _elapsedMs = due;
        Entry entry = std::move(node.mapped());
        entry.slot->pending = false;
        entry.slot->onCancel = nullptr;
        entry.fn();
    }
    if (_elapsedMs < target) {
        _wallMs += target - _elapsedMs;
        _elapsedMs = target;
    }
}

int FakeClock::pendingTimers() const { return static_cast<int>(_timers.size()); }

ScopedClockOverride::ScopedClockOverride(Clock& clock) : _previous(Clock::overrideSlot())
{
    Clock::overrideSlot() = &clock;
}

ScopedClockOverride::~ScopedClockOverride() { Clock::overrideSlot() = _previous; }

} // namespace qm
