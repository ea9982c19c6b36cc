#include "platform/state/clock.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

QCoro::Task<> clockTestSleeper(qm::Clock* clock, std::chrono::milliseconds delay, std::vector<qint64>* wokeAt)
{
    co_await clock->sleep(delay);
    wokeAt->push_back(clock->elapsedMs());
}

// Runs the event loop until `done` or a short real-time limit.
void clockTestSpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 2s)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    poll.start(1);
    loop.exec();
}

} // namespace

TEST(FakeClock, FiresDueTimersInDueOrderAtTheirOwnTime)
{
    qm::FakeClock clock;
    std::vector<std::pair<std::string, qint64>> fired;
    auto record = [&](std::string name) {
        return [&fired, &clock, name] { fired.emplace_back(name, clock.elapsedMs()); };
    };
    clock.start(300ms, record("c"));
    clock.start(100ms, record("a"));
    clock.start(100ms, record("a2")); // same due time: in order of starting
    auto cancelled = clock.start(200ms, record("cancelled"));
    clock.start(150ms, [&] {
        fired.emplace_back("chain", clock.elapsedMs());
        clock.start(100ms, record("chained")); // due at 250, within the advance
        clock.start(900ms, record("later"));   // due at 1050, outside it
    });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.pending());

    clock.advance(400ms);
    const std::vector<std::pair<std::string, qint64>> expected{
        {"a", 100}, {"a2", 100}, {"chain", 150}, {"chained", 250}, {"c", 300}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.elapsedMs(), 400);
    EXPECT_EQ(clock.pendingTimers(), 1);
    cancelled.cancel(); // harmless again
}

TEST(FakeClock, WallTimeMovesWithAdvanceAndJumpsWithSetNow)
{
    const QDateTime start(QDate(2025, 3, 30), QTime(0, 59), QTimeZone::utc());
    qm::FakeClock clock(start);
    clock.advance(60s);
    EXPECT_EQ(clock.now(), start.addSecs(60));
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);

    bool fired = false;
    clock.start(1s, [&] { fired = true; });
    clock.setNow(start.addDays(7)); // moving the wall clock does not fire timers
    EXPECT_FALSE(fired);
    EXPECT_EQ(clock.nowMs(), start.addDays(7).toMSecsSinceEpoch());
    EXPECT_EQ(clock.elapsedMs(), 60000);
    clock.advance(1s);
    EXPECT_TRUE(fired);
}

TEST(FakeClock, SleepingCoroutinesResumeOnAdvance)
{
    qm::FakeClock clock;
    std::vector<qint64> wokeAt;
    auto longSleep = clockTestSleeper(&clock, 7 * 24h, &wokeAt);
    auto shortSleep = clockTestSleeper(&clock, 5s, &wokeAt);
    clock.advance(4999ms);
    EXPECT_TRUE(wokeAt.empty());
    clock.advance(1ms);
    EXPECT_EQ(wokeAt, (std::vector<qint64>{5000}));
    clock.advance(7 * 24h);
    EXPECT_EQ(wokeAt, (std::vector<qint64>{5000, 7 * 24 * 3600 * 1000LL}));
    EXPECT_TRUE(longSleep.isReady());
    EXPECT_TRUE(shortSleep.isReady());
}

TEST(FakeClock, HandleOutlivingTheClockIsHarmless)
{
    qm::TimerHandle handle;
    {
        qm::FakeClock clock;
        handle = clock.start(1s, [] {});
    }
    EXPECT_FALSE(handle.pending());
    handle.cancel();
}

TEST(ClockInstance, ScopedOverrideNestsAndRestores)
{
    qm::Clock* system = &qm::Clock::instance();
    EXPECT_NE(dynamic_cast<qm::SystemClock*>(system), nullptr);
    qm::FakeClock outer;
    {
        qm::ScopedClockOverride useOuter(outer);
        EXPECT_EQ(&qm::Clock::instance(), &outer);
        qm::FakeClock inner;
        {
            qm::ScopedClockOverride useInner(inner);
            EXPECT_EQ(&qm::Clock::instance(), &inner);
        }
        EXPECT_EQ(&qm::Clock::instance(), &outer);
    }
    EXPECT_EQ(&qm::Clock::instance(), system);
}

TEST(SystemClock, TimersFireOnTheEventLoopAndCancel)
{
    qm::SystemClock clock;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(clock.nowMs(), before);
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);

    bool fired = false;
    bool cancelledFired = false;
    const qint64 started = clock.elapsedMs();
    auto handle = clock.start(20ms, [&] { fired = true; });
    auto cancelled = clock.start(5ms, [&] { cancelledFired = true; });
    cancelled.cancel();
    EXPECT_TRUE(handle.pending());
    clockTestSpinUntil([&] { return fired; });
    EXPECT_TRUE(fired);
    EXPECT_FALSE(cancelledFired);
    EXPECT_FALSE(handle.pending());
    EXPECT_GE(clock.elapsedMs() - started, 15); // not at once (timer rounding allowed)
    handle.cancel();                            // after firing: harmless

    std::vector<qint64> wokeAt;
    auto sleeper = clockTestSleeper(&clock, 5ms, &wokeAt);
    clockTestSpinUntil([&] { return !wokeAt.empty(); });
    EXPECT_EQ(wokeAt.size(), 1u);
}
