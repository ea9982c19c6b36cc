#include "platform/state/job.h"

#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/registry.h"

#include "log_capture.h"

#include <QLoggingCategory>
#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(jobTestLog, "qm.test.job")

// What a job did, kept outside its frame so the test can read it after the frame is gone.
struct JobTrace
{
    std::vector<std::string> steps;
    int framesAlive = 0;
};

// Counts as a live frame while a job's local of this type exists.
class JobFrameMark
{
public:
    explicit JobFrameMark(JobTrace* trace) : _trace(trace) { ++_trace->framesAlive; }
    ~JobFrameMark() { --_trace->framesAlive; }
    JobFrameMark(const JobFrameMark&) = delete;
    JobFrameMark& operator=(const JobFrameMark&) = delete;

private:
    JobTrace* _trace;
};

QCoro::Task<int> jobTestValueAfter(qm::Clock* clock, std::chrono::milliseconds delay, int value)
{
    co_await clock->sleep(delay);
    co_return value;
}

QCoro::Task<int> jobTestFailAfter(qm::Clock* clock, std::chrono::milliseconds delay, std::string message)
{
    co_await clock->sleep(delay);
    throw std::runtime_error(message);
}

qm::Job<int> jobTestChild(qm::Clock* clock, JobTrace* trace, int value)
{
    JobFrameMark mark(trace);
    trace->steps.push_back("child start");
    const int got = co_await jobTestValueAfter(clock, 1s, value);
    trace->steps.push_back("child after " + std::to_string(got));
    co_return got * 2;
}

qm::Job<> jobTestParent(qm::Clock* clock, JobTrace* trace)
{
    JobFrameMark mark(trace);
    trace->steps.push_back("parent start");
    const int doubled = co_await jobTestChild(clock, trace, 5);
    trace->steps.push_back("parent got " + std::to_string(doubled));
    co_await clock->sleep(1s);
    trace->steps.push_back("parent end");
}

qm::Job<> jobTestTwoSleeps(qm::Clock* clock, JobTrace* trace)
{
    JobFrameMark mark(trace);
    trace->steps.push_back("start");
    co_await clock->sleep(1s);
    trace->steps.push_back("after first");
    co_await clock->sleep(1s);
    trace->steps.push_back("after second");
}

qm::Job<> jobTestCatchesChildFailure(qm::Clock* clock, JobTrace* trace)
{
    try {
        co_await jobTestFailAfter(clock, 1s, "refused");
        trace->steps.push_back("not reached");
    } catch (const std::runtime_error& error) {
        trace->steps.push_back(std::string("caught ") + error.what());
    }
}

qm::Job<> jobTestFailsAfter(qm::Clock* clock, std::string message)
{
    co_await clock->sleep(1s);
    throw std::runtime_error(message);
}

qm::Job<> jobTestCancelledAfter(qm::Clock* clock)
{
    co_await clock->sleep(1s);
    throw qm::Cancelled();
}

qm::Job<> jobTestClosesOwnScope(qm::JobScope* scope, qm::Clock* clock, JobTrace* trace)
{
    JobFrameMark mark(trace);
    co_await clock->sleep(1s);
    scope->close();
    trace->steps.push_back("same turn after close"); // plain code of the running step still runs
    co_await clock->sleep(1s);
    trace->steps.push_back("after next await");
}

qm::Job<> jobTestReadyAwait(JobTrace* trace)
{
    const int value = co_await []() -> QCoro::Task<int> { co_return 7; }();
    trace->steps.push_back("ready " + std::to_string(value));
    auto task = []() -> QCoro::Task<int> { co_return 8; }();
    const int moved = co_await std::move(task);
    trace->steps.push_back("moved " + std::to_string(moved));
}

qm::Job<> jobTestRecordsStart(JobTrace* trace)
{
    trace->steps.push_back("ran");
    co_return;
}

class JobTest : public ::testing::Test
{
protected:
    qm::FakeClock clock;
    JobTrace trace;
};

TEST_F(JobTest, RunsToItsFirstAwaitAtLaunchAndOnWhenTheAwaitedWorkFinishes)
{
    qm::JobScope scope;
    scope.launch(jobTestTwoSleeps(&clock, &trace));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start"}));
    EXPECT_EQ(scope.active(), 1u);
    clock.advance(1s);
    clock.advance(1s);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start", "after first", "after second"}));
    EXPECT_EQ(scope.active(), 0u);
    EXPECT_EQ(trace.framesAlive, 0);
}

TEST_F(JobTest, ClosingTheScopeWhileSuspendedDestroysTheFrameAndNothingAfterTheAwaitRuns)
{
    {
        qm::JobScope scope;
        scope.launch(jobTestTwoSleeps(&clock, &trace));
        ASSERT_EQ(trace.framesAlive, 1);
        scope.close();
        EXPECT_EQ(trace.framesAlive, 0) << "the frame goes at close, not when the awaited work ends";
        EXPECT_EQ(scope.active(), 0u);
    }
    clock.advance(5s); // the sleep the job waited for ends; nobody is resumed
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start"}));
}

TEST_F(JobTest, ChildJobsShareTheParentsScope)
{
    qm::JobScope scope;
    scope.launch(jobTestParent(&clock, &trace));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent start", "child start"}));
    EXPECT_EQ(trace.framesAlive, 2);
    clock.advance(1s);
    EXPECT_EQ(trace.steps,
              (std::vector<std::string>{"parent start", "child start", "child after 5", "parent got 10"}));
    EXPECT_EQ(trace.framesAlive, 1) << "the finished child frame is freed";
    clock.advance(1s);
    EXPECT_EQ(trace.steps.back(), "parent end");
    EXPECT_EQ(trace.framesAlive, 0);
}

TEST_F(JobTest, ClosingWhileAChildWaitsStopsParentAndChild)
{
    qm::JobScope scope;
    scope.launch(jobTestParent(&clock, &trace));
    ASSERT_EQ(trace.framesAlive, 2);
    scope.close();
    EXPECT_EQ(trace.framesAlive, 0);
    clock.advance(3s);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent start", "child start"}));
}

TEST_F(JobTest, AJobThatClosesItsOwnScopeStopsAtItsNextAwait)
{
    qm::JobScope scope;
    scope.launch(jobTestClosesOwnScope(&scope, &clock, &trace));
    clock.advance(1s);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"same turn after close"}));
    EXPECT_EQ(trace.framesAlive, 0);
    clock.advance(1s);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"same turn after close"}));
}

TEST_F(JobTest, FailuresOfChildrenReachTheParentAndEscapingOnesAreLogged)
{
    qm::testing::LogCapture log;
    qm::JobScope scope;
    scope.launch(jobTestCatchesChildFailure(&clock, &trace), jobTestLog(), QStringLiteral("catching"));
    scope.launch(jobTestFailsAfter(&clock, "disk full"), jobTestLog(), QStringLiteral("saving"));
    scope.launch(jobTestCancelledAfter(&clock), jobTestLog(), QStringLiteral("stopping"));
    clock.advance(1s);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"caught refused"}));
    QStringList warnings;
    for (const auto& record : log.records()) {
        if (record.category == QLatin1String("qm.test.job")) warnings << record.text;
    }
    EXPECT_EQ(warnings, QStringList{QStringLiteral("saving failed: disk full")});
    EXPECT_EQ(scope.active(), 0u);
}

TEST_F(JobTest, ReadyAwaitsDoNotSuspend)
{
    qm::JobScope scope;
    scope.launch(jobTestReadyAwait(&trace));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"ready 7", "moved 8"}));
    EXPECT_EQ(scope.active(), 0u);
}

TEST_F(JobTest, UnstartedJobsNeverRun)
{
    {
        auto dropped = jobTestRecordsStart(&trace);
    }
    qm::JobScope scope;
    scope.close();
    scope.launch(jobTestRecordsStart(&trace));
    EXPECT_TRUE(trace.steps.empty());
    EXPECT_EQ(scope.active(), 0u);
}

// A controller whose load waits on the clock; the trace outlives it.
class JobTestController : public qm::Controller
{
public:
    JobTestController(qm::Clock* clock, JobTrace* trace) : _clock(clock), _trace(trace) {}
    void onInit() override { launch(load()); }
    void onClose() override { _trace->steps.push_back("closed"); }
    int loaded = 0;

private:
    qm::Job<> load()
    {
        JobFrameMark mark(_trace);
        loaded = co_await jobTestValueAfter(_clock, 2s, 42);
        _trace->steps.push_back("loaded");
    }

    qm::Clock* _clock;
    JobTrace* _trace;
};

TEST_F(JobTest, AControllerRemovedWhileItsLoadWaitsIsNeverTouchedAgain)
{
    qm::ServiceRegistry registry;
    registry.put<JobTestController>(std::make_shared<JobTestController>(&clock, &trace));
    ASSERT_EQ(trace.framesAlive, 1);
    registry.remove<JobTestController>({}, true); // closes and frees the controller
    EXPECT_EQ(trace.framesAlive, 0);
    clock.advance(5s);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"closed"}));
}

TEST_F(JobTest, AControllerLaunchesNothingAfterItClosed)
{
    qm::ServiceRegistry registry;
    auto controller = registry.put<JobTestController>(std::make_shared<JobTestController>(&clock, &trace));
    clock.advance(2s);
    EXPECT_EQ(controller->loaded, 42);
    registry.remove<JobTestController>({}, true);
    controller->launch(jobTestRecordsStart(&trace));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"loaded", "closed"}));
}

} // namespace
