#include "platform/state/async.h"

#include "log_capture.h"

#include <QLoggingCategory>
#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(asyncTestLog, "qm.test.async")

struct AsyncTestResult
{
    bool done = false;
    std::optional<int> value;
    std::string error;
};

QCoro::Task<int> asyncTestValueAfter(qm::Clock* clock, std::chrono::milliseconds delay, int value,
                                     int* starts)
{
    if (starts) ++*starts;
    co_await clock->sleep(delay);
    co_return value;
}

QCoro::Task<int> asyncTestFailAfter(qm::Clock* clock, std::chrono::milliseconds delay, std::string message)
{
    co_await clock->sleep(delay);
    throw std::runtime_error(message);
}

QCoro::Task<int> asyncTestFailAtOnce(std::string message)
{
    if (!message.empty()) throw std::runtime_error(message); // before any suspension
    co_return 0;
}

// Awaits one shared run, then asks for another from its continuation.
QCoro::Task<> asyncTestRunTwice(qm::SharedTask<int>* shared, std::function<QCoro::Task<int>()> start,
                                std::shared_ptr<AsyncTestResult> out)
{
    out->value = co_await shared->run(start);
    out->value = co_await shared->run(start);
    out->done = true;
}

// Throws something that is not a plain failure: Cancelled, or not even a std::exception.
QCoro::Task<int> asyncTestThrowOddAfter(qm::Clock* clock, std::chrono::milliseconds delay, bool cancelled)
{
    co_await clock->sleep(delay);
    if (cancelled) throw qm::Cancelled();
    throw 42;
}

QCoro::Task<> asyncTestVoidAfter(qm::Clock* clock, std::chrono::milliseconds delay, std::string failure)
{
    co_await clock->sleep(delay);
    if (!failure.empty()) throw std::runtime_error(failure);
}

QCoro::Task<> asyncTestCollect(QCoro::Task<int> task, std::shared_ptr<AsyncTestResult> out)
{
    try {
        out->value = co_await task;
    } catch (const qm::TimeoutError&) {
        out->error = "timeout";
    } catch (const std::exception& error) {
        out->error = error.what();
    }
    out->done = true;
}

QCoro::Task<> asyncTestCollectVoid(QCoro::Task<> task, std::shared_ptr<AsyncTestResult> out)
{
    try {
        co_await task;
    } catch (const std::exception& error) {
        out->error = error.what();
    }
    out->done = true;
}

QCoro::Task<> asyncTestCollectAll(QCoro::Task<std::vector<int>> task, std::shared_ptr<AsyncTestResult> out,
                                  std::shared_ptr<std::vector<int>> values)
{
    try {
        *values = co_await task;
    } catch (const std::exception& error) {
        out->error = error.what();
    }
    out->done = true;
}

// A controller's coroutine: re-checks its owner after each suspension.
QCoro::Task<> asyncTestControllerStep(qm::Lifetime::Token alive, qm::Clock* clock, int* steps)
{
    co_await clock->sleep(100ms);
    qm::ensureAlive(alive);
    ++*steps;
    co_await qm::guarded(alive, clock->sleep(100ms));
    ++*steps;
}

} // namespace

class AsyncTest : public ::testing::Test
{
protected:
    std::vector<qm::testing::LogRecord> warnings() const
    {
        std::vector<qm::testing::LogRecord> found;
        for (const auto& record : _log.records()) {
            if (record.type == QtWarningMsg) found.push_back(record);
        }
        return found;
    }

    qm::testing::LogCapture _log;

    qm::FakeClock clock;

private:
};

TEST_F(AsyncTest, SharedTaskRunsOnceForAllWaitersAndAnewAfterwards)
{
    qm::SharedTask<int> shared;
    int starts = 0;
    auto start = [&] { return asyncTestValueAfter(&clock, 100ms, 7, &starts); };
    std::vector<std::shared_ptr<AsyncTestResult>> results;
    std::vector<QCoro::Task<>> waiters;
    for (int i = 0; i < 3; ++i) {
        results.push_back(std::make_shared<AsyncTestResult>());
        waiters.push_back(asyncTestCollect(shared.run(start), results.back()));
    }
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(shared.running());
    clock.advance(100ms);
    for (const auto& result : results) {
        EXPECT_TRUE(result->done);
        EXPECT_EQ(result->value, 7);
    }
    EXPECT_FALSE(shared.running());

    auto again = std::make_shared<AsyncTestResult>();
    auto waiter = asyncTestCollect(shared.run(start), again);
    EXPECT_EQ(starts, 2);
    clock.advance(100ms);
    EXPECT_EQ(again->value, 7);
}

TEST_F(AsyncTest, SharedTaskWaiterMayStartTheNextRunWhenResumed)
{
    qm::SharedTask<int> shared;
    int starts = 0;
    std::function<QCoro::Task<int>()> start = [&] {
        return asyncTestValueAfter(&clock, 100ms, starts + 1, &starts);
    };
    auto result = std::make_shared<AsyncTestResult>();
    auto waiter = asyncTestRunTwice(&shared, start, result);
    clock.advance(100ms);
    EXPECT_EQ(starts, 2); // not handed the finished run again
    EXPECT_FALSE(result->done);
    clock.advance(100ms);
    EXPECT_TRUE(result->done);
    EXPECT_EQ(result->value, 2);
}

TEST_F(AsyncTest, SharedTaskDeliversAFailureToEveryWaiter)
{
    qm::SharedTask<int> shared;
    std::vector<std::shared_ptr<AsyncTestResult>> results;
    std::vector<QCoro::Task<>> waiters;
    for (int i = 0; i < 3; ++i) {
        results.push_back(std::make_shared<AsyncTestResult>());
        waiters.push_back(asyncTestCollect(
            shared.run([&] { return asyncTestFailAfter(&clock, 50ms, "server down"); }), results.back()));
    }
    clock.advance(50ms);
    for (const auto& result : results) {
        EXPECT_TRUE(result->done);
        EXPECT_EQ(result->error, "server down");
    }
    EXPECT_FALSE(shared.running());

    // A start function that throws before giving a task fails that run only.
    auto thrown = std::make_shared<AsyncTestResult>();
    auto thrownWaiter = asyncTestCollect(
        shared.run([]() -> QCoro::Task<int> { throw std::runtime_error("no start"); }), thrown);
    EXPECT_EQ(thrown->error, "no start");
    EXPECT_FALSE(shared.running());
}

TEST_F(AsyncTest, SharedVoidTaskSharesOneRun)
{
    qm::SharedTask<void> shared;
    int starts = 0;
    auto start = [&] {
        ++starts;
        return asyncTestVoidAfter(&clock, 10ms, "");
    };
    auto first = std::make_shared<AsyncTestResult>();
    auto second = std::make_shared<AsyncTestResult>();
    auto a = asyncTestCollectVoid(shared.run(start), first);
    auto b = asyncTestCollectVoid(shared.run(start), second);
    EXPECT_EQ(starts, 1);
    clock.advance(10ms);
    EXPECT_TRUE(first->done && second->done);
    EXPECT_TRUE(first->error.empty() && second->error.empty());
}

TEST_F(AsyncTest, WithTimeoutEitherWay)
{
    struct Case
    {
        const char* name;
        std::chrono::milliseconds workTakes;
        bool workFails;
        std::optional<int> value;
        std::string error;
    };
    const Case cases[] = {
        {"work first", 50ms, false, 5, ""},
        {"work fails first", 50ms, true, std::nullopt, "bad reply"},
        {"timeout first", 500ms, false, std::nullopt, "timeout"},
        {"timeout first, abandoned work fails later", 500ms, true, std::nullopt, "timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _log.clear();
        auto work = c.workFails ? asyncTestFailAfter(&clock, c.workTakes, "bad reply")
                                : asyncTestValueAfter(&clock, c.workTakes, 5, nullptr);
        auto result = std::make_shared<AsyncTestResult>();
        auto waiter = asyncTestCollect(qm::withTimeout(std::move(work), 100ms, clock), result);
        clock.advance(99ms);
        EXPECT_EQ(result->done, c.workTakes < 99ms);
        clock.advance(1s);
        EXPECT_TRUE(result->done);
        EXPECT_EQ(result->value, c.value);
        EXPECT_EQ(result->error, c.error);
        EXPECT_EQ(clock.pendingTimers(), 0);
        EXPECT_TRUE(warnings().empty());
    }
}

TEST_F(AsyncTest, WhenAllKeepsOrderAndThrowsTheFirstFailureAfterAllFinished)
{
    {
        std::vector<QCoro::Task<int>> tasks;
        tasks.push_back(asyncTestValueAfter(&clock, 300ms, 1, nullptr));
        tasks.push_back(asyncTestValueAfter(&clock, 100ms, 2, nullptr));
        tasks.push_back(asyncTestValueAfter(&clock, 200ms, 3, nullptr));
        auto result = std::make_shared<AsyncTestResult>();
        auto values = std::make_shared<std::vector<int>>();
        auto waiter = asyncTestCollectAll(qm::whenAll(std::move(tasks)), result, values);
        clock.advance(300ms); // all three ran side by side
        EXPECT_TRUE(result->done);
        EXPECT_EQ(*values, (std::vector<int>{1, 2, 3}));
    }
    {
        std::vector<QCoro::Task<int>> tasks;
        tasks.push_back(asyncTestFailAfter(&clock, 200ms, "second"));
        tasks.push_back(asyncTestFailAfter(&clock, 100ms, "first"));
        tasks.push_back(asyncTestValueAfter(&clock, 300ms, 3, nullptr));
        auto result = std::make_shared<AsyncTestResult>();
        auto values = std::make_shared<std::vector<int>>();
        auto waiter = asyncTestCollectAll(qm::whenAll(std::move(tasks)), result, values);
        clock.advance(250ms);
        EXPECT_FALSE(result->done);
        clock.advance(50ms);
        EXPECT_TRUE(result->done);
        EXPECT_EQ(result->error, "first");
    }
    {
        std::vector<QCoro::Task<>> tasks;
        tasks.push_back(asyncTestVoidAfter(&clock, 10ms, ""));
        tasks.push_back(asyncTestVoidAfter(&clock, 20ms, "void failed"));
        auto result = std::make_shared<AsyncTestResult>();
        auto waiter = asyncTestCollectVoid(qm::whenAll(std::move(tasks)), result);
        clock.advance(20ms);
        EXPECT_EQ(result->error, "void failed");

        auto none = std::make_shared<AsyncTestResult>();
        auto noneWaiter = asyncTestCollectVoid(qm::whenAll(std::vector<QCoro::Task<>>{}), none);
        EXPECT_TRUE(none->done);
    }
}

TEST_F(AsyncTest, DetachLogsFailuresAndStaysQuietOtherwise)
{
    struct Case
    {
        const char* name;
        std::function<QCoro::Task<int>()> task;
        QString expectedWarning; // empty: no warning
    };
    auto cancelled = [&] { return asyncTestThrowOddAfter(&clock, 10ms, true); };
    auto unknown = [&] { return asyncTestThrowOddAfter(&clock, 10ms, false); };
    const std::vector<Case> cases{
        {"failure", [&] { return asyncTestFailAfter(&clock, 10ms, "disk full"); },
         QStringLiteral("save draft failed: disk full")},
         {"failure before the first suspension", [] { return asyncTestFailAtOnce("no disk"); },
          QStringLiteral("save draft failed: no disk")},
          {"unknown failure", unknown, QStringLiteral("save draft failed with an unknown error")},
           {"cancelled", cancelled, QString()},
           {"success", [&] { return asyncTestValueAfter(&clock, 10ms, 1, nullptr); }, QString()},
         };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _log.clear();
        qm::detach(c.task(), asyncTestLog(), QStringLiteral("save draft"));
        clock.advance(10ms);
        const auto found = warnings();
        if (c.expectedWarning.isEmpty()) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].category, QStringLiteral("qm.test.async"));
            EXPECT_EQ(found[0].text, c.expectedWarning);
        }
    }
}

TEST_F(AsyncTest, ControllerCoroutineStopsQuietlyAfterItsOwnerEnds)
{
    for (int endAfterMs : {50, 150, -1}) {
        SCOPED_TRACE(endAfterMs);
        _log.clear();
        int steps = 0;
        qm::Lifetime lifetime;
        qm::detach(asyncTestControllerStep(lifetime.token(), &clock, &steps), QStringLiteral("load"));
        if (endAfterMs >= 0) {
            clock.advance(std::chrono::milliseconds(endAfterMs));
            lifetime.end();
        }
        clock.advance(1s);
        EXPECT_EQ(steps, endAfterMs < 0 ? 2 : endAfterMs / 100);
        EXPECT_TRUE(warnings().empty());
    }
}
