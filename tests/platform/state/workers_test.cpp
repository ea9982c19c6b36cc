#include "platform/state/workers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

TEST(Workers, EverCallsOnEachChangeUntilItsLifetimeEnds)
{
    qm::Rx<int> value{0};
    std::vector<int> seen;
    {
        qm::Lifetime lifetime;
        qm::ever(lifetime, value, [&](const int& v) { seen.push_back(v); });
        value.set(1);
        value.set(1);
        value.set(2);
    }
    value.set(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Workers, OnceCallsOnTheFirstChangeOnly)
{
    qm::Rx<int> value{0};
    std::vector<int> seen;
    auto stop = qm::once(value, [&](const int& v) {
        seen.push_back(v);
        value.set(v + 100); // a change from inside the call does not call it again
    });
    value.set(1);
    value.set(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(value.listenerCount(), 0u);

    int calls = 0;
    auto stopBefore = qm::once(value, [&](const int&) { ++calls; });
    stopBefore();
    value.set(3);
    EXPECT_EQ(calls, 0);
}

class DebounceTest : public ::testing::Test
{
protected:
    qm::FakeClock clock;
    qm::Rx<int> value{0};
    std::vector<std::pair<qint64, int>> calls; // (elapsed ms, value)
    qm::Disposer start()
    {
        return qm::debounce(
            value, [this](const int& v) { calls.emplace_back(clock.elapsedMs(), v); }, 300ms, clock);
    }
};

TEST_F(DebounceTest, CallsWithTheLastValueAfterTheQuietPeriod)
{
    auto stop = start();
    value.set(1);
    clock.advance(100ms);
    value.set(2);
    clock.advance(100ms);
    value.set(3);
    clock.advance(299ms);
    EXPECT_TRUE(calls.empty());
    clock.advance(1ms);
    EXPECT_EQ(calls, (std::vector<std::pair<qint64, int>>{{500, 3}}));

    clock.advance(10s); // quiet stays quiet
    value.set(4);
    clock.advance(300ms);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back().second, 4);
    stop();
}

TEST_F(DebounceTest, StoppingDropsThePendingCall)
{
    qm::Lifetime lifetime;
    qm::debounce(
        lifetime, value, [this](const int& v) { calls.emplace_back(clock.elapsedMs(), v); }, 300ms, clock);
    value.set(1);
    lifetime.end();
    clock.advance(1s);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(Workers, IntervalCallsAtMostOncePerPeriodWithTheLatestValue)
{
    qm::FakeClock clock;
    qm::Rx<int> value{0};
    std::vector<std::pair<qint64, int>> calls;
    qm::Lifetime lifetime;
    qm::interval(
        lifetime, value, [&](const int& v) { calls.emplace_back(clock.elapsedMs(), v); }, 1s, clock);
    value.set(1);
    clock.advance(100ms);
    value.set(2);
    clock.advance(400ms);
    value.set(3);
    clock.advance(500ms);
    EXPECT_EQ(calls, (std::vector<std::pair<qint64, int>>{{1000, 3}}));

    clock.advance(5s); // no change, no call
    EXPECT_EQ(calls.size(), 1u);
    value.set(4);
    clock.advance(1s);
    EXPECT_EQ(calls.back(), (std::pair<qint64, int>{7000, 4}));
}
