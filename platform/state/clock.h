#pragma once
// Time and timers, injectable so rules about seconds, minutes or days run instantly in tests.
//
//   qm::Clock& clock = qm::Clock::instance();   // SystemClock unless a test overrides it
//   QDateTime now = clock.now();                // UTC wall time; nowMs() as epoch milliseconds
//   qint64 t0 = clock.elapsedMs();              // monotonic, for measuring durations
//   qm::TimerHandle timer = clock.start(500ms, [] { ... });   // one-shot
//   timer.cancel();                             // harmless after it fired or when empty
//   co_await clock.sleep(2s);
//
// Dropping a TimerHandle does NOT cancel its timer: keep the handle to cancel, or let it go for
// fire-and-forget. Timers and sleeps belong to the thread that started them and need its event
// loop (SystemClock); a FakeClock fires them only from advance().
//
// In tests:
//   qm::FakeClock clock;                        // starts at a fixed UTC moment
//   qm::ScopedClockOverride use(clock);         // Clock::instance() is `clock` in this scope
//   clock.advance(5s);                          // fires due timers in due-time order and resumes
//                                               // sleeping coroutines; timers started by a firing
//                                               // timer that fall due within the advance fire too
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace qm {

namespace detail {
struct TimerSlot
{
    bool pending = true;
    std::function<void()> onCancel;
};
} // namespace detail

class TimerHandle
{
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<detail::TimerSlot> slot) : _slot(std::move(slot)) {}

    // Stops the timer if it has not fired yet.
    void cancel();
    // Whether the timer is still waiting to fire.
    bool pending() const { return _slot && _slot->pending; }

private:
    std::shared_ptr<detail::TimerSlot> _slot;
};

class Clock
{
public:
    virtual ~Clock() = default;

    // Wall time, UTC.
    virtual QDateTime now() const;
    // Wall time as milliseconds since the Unix epoch.
    virtual qint64 nowMs() const = 0;
    // Monotonic milliseconds from an arbitrary start; never goes back.
    virtual qint64 elapsedMs() const = 0;
    // Calls fn once after delay (negative delays count as zero).
    virtual TimerHandle start(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
    // Resumes after delay, on this clock's timers.
    [[nodiscard]] QCoro::Task<> sleep(std::chrono::milliseconds delay);

    // The clock of the process: a SystemClock unless a ScopedClockOverride is active.
    static Clock& instance();

private:
    friend class ScopedClockOverride;
    static Clock*& overrideSlot();
};

class SystemClock final : public Clock
{
public:
    SystemClock();
    QDateTime now() const override;
    qint64 nowMs() const override;
    qint64 elapsedMs() const override;
    TimerHandle start(std::chrono::milliseconds delay, std::function<void()> fn) override;

private:
    QElapsedTimer _elapsed;
};

class FakeClock final : public Clock
{
public:
    // 2024-01-01T09:00:00Z unless given.
    FakeClock();
    explicit FakeClock(const QDateTime& start);
    ~FakeClock() override;

    qint64 nowMs() const override { return _wallMs; }
    qint64 elapsedMs() const override { return _elapsedMs; }
    TimerHandle start(std::chrono::milliseconds delay, std::function<void()> fn) override;

    // Sets the wall time (jumps either way); the monotonic time and the timers are unaffected.
    void setNow(const QDateTime& now);
    void setNowMs(qint64 epochMs);
    // Moves both times forward, firing every timer that falls due, each at its own due time.
    void advance(std::chrono::milliseconds by);
    // Timers started and neither fired nor cancelled.
    int pendingTimers() const;

private:
    struct Entry
    {
        std::shared_ptr<detail::TimerSlot> slot;
        std::function<void()> fn;
    };
    qint64 _wallMs;
    qint64 _elapsedMs = 0;
    std::uint64_t _nextSeq = 0;
    // Ordered by due time, then by the order of starting.
    std::map<std::pair<qint64, std::uint64_t>, Entry> _timers;
};

// Makes `clock` the process clock until the end of the scope (nests; restores the previous one).
class ScopedClockOverride
{
public:
    explicit ScopedClockOverride(Clock& clock);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

private:
    Clock* _previous;
};

} // namespace qm
