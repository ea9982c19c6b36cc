#include "app/core/screen/load_state.h"

#include "platform/state/clock.h"
#include "platform/state/job.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/api_request.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

// One scripted answer of a fetch: a value or a failure, after a delay on the fake clock.
struct LoadTestAnswer
{
    std::chrono::milliseconds after = 1s;
    std::optional<QString> value;
    std::exception_ptr failure;
};

QCoro::Task<QString> loadTestFetch(qm::Clock* clock, LoadTestAnswer answer)
{
    co_await clock->sleep(answer.after);
    if (answer.failure) std::rethrow_exception(answer.failure);
    co_return *answer.value;
}

LoadTestAnswer loadTestValue(const char* value, std::chrono::milliseconds after = 1s)
{
    return {after, QString::fromUtf8(value), nullptr};
}

qm::api::ApiException loadTestHttpFailure(int status)
{
    qm::api::RawResponse response;
    response.statusCode = status;
    response.body = R"({"code":"X","message":"The server said no."})";
    return qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, qm::api::ApiRequest{},
                                 QStringLiteral("status"), response);
}

qm::api::ApiException loadTestOffline()
{
    return qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, qm::api::ApiRequest{},
                                 QStringLiteral("connection refused"));
}

template <class E>
LoadTestAnswer loadTestFailure(E error, std::chrono::milliseconds after = 1s)
{
    return {after, std::nullopt, std::make_exception_ptr(error)};
}

qm::Job<> recordInto(std::vector<qm::LoadOutcome>* out, qm::Job<qm::LoadOutcome> run)
{
    out->push_back(co_await std::move(run));
}

class LoadStateTest : public ::testing::Test
{
protected:
    qm::Job<qm::LoadOutcome> runOnce(LoadTestAnswer answer, qm::LoadOptions options = {})
    {
        return state.run([this, answer] { return loadTestFetch(&clock, answer); }, std::move(options));
    }
    // Launches a run and records its outcome.
    void start(LoadTestAnswer answer, qm::LoadOptions options = {})
    {
        jobs.launch(recordOutcome(runOnce(std::move(answer), std::move(options))));
    }
    qm::Job<> recordOutcome(qm::Job<qm::LoadOutcome> run) { outcomes.push_back(co_await std::move(run)); }

    qm::FakeClock clock;
    qm::Loadable<QString> state{clock};
    std::vector<qm::LoadOutcome> outcomes;
    qm::JobScope jobs; // last: its runs stop before the state goes
};

TEST_F(LoadStateTest, AFirstLoadShowsLoadingThenTheValue)
{
    start(loadTestValue("feed"));
    EXPECT_TRUE(state.peek().loading);
    EXPECT_FALSE(state.peek().refreshing);
    clock.advance(1s);
    EXPECT_FALSE(state.peek().busy());
    EXPECT_EQ(state.peek().value, QStringLiteral("feed"));
    EXPECT_EQ(outcomes, (std::vector{qm::LoadOutcome::loaded}));
    EXPECT_EQ(state.loadedAtMs(), clock.nowMs());
}

TEST_F(LoadStateTest, ARefreshKeepsTheValueShownWhileItRuns)
{
    start(loadTestValue("old"));
    clock.advance(1s);
    start(loadTestValue("new"));
    EXPECT_FALSE(state.peek().loading);
    EXPECT_TRUE(state.peek().refreshing);
    EXPECT_EQ(state.peek().value, QStringLiteral("old"));
    clock.advance(1s);
    EXPECT_EQ(state.peek().value, QStringLiteral("new"));
}

// Where a failure goes, by what is shown and what failed.
TEST_F(LoadStateTest, FailuresAreShownWhereTheyBelong)
{
    struct Case
    {
        const char* name;
        bool valueShown;
        LoadTestAnswer failure;
        bool quietWhenOffline;
        bool expectValue;
        bool expectError;
        bool expectRefreshError;
    };
    const std::vector<Case> cases = {
        {"server error, nothing shown", false, loadTestFailure(loadTestHttpFailure(500)), false, false, true,
         false},
        {"server error, value shown", true, loadTestFailure(loadTestHttpFailure(500)), false, true, false,
         true},
        {"offline, nothing shown", false, loadTestFailure(loadTestOffline()), true, false, true, false},
        {"offline, value shown, quiet", true, loadTestFailure(loadTestOffline()), true, true, false, false},
        {"offline, value shown, not quiet", true, loadTestFailure(loadTestOffline()), false, true, false,
         true},
        {"not found, value shown", true, loadTestFailure(loadTestHttpFailure(404)), true, false, true, false},
        {"forbidden, value shown", true, loadTestFailure(loadTestHttpFailure(403)), false, false, true,
         false},
        {"not an HTTP failure, value shown", true, loadTestFailure(std::runtime_error("bad data")), true,
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::Loadable<QString> target(clock);
        qm::JobScope scope;
        if (c.valueShown) target.setValue(QStringLiteral("shown"));
        const LoadTestAnswer answer = c.failure;
        scope.launch(target.run([this, answer] { return loadTestFetch(&clock, answer); },
                                {.quietWhenOffline = c.quietWhenOffline}));
        clock.advance(1s);
        const auto& s = target.peek();
        EXPECT_FALSE(s.busy());
        EXPECT_EQ(s.hasValue(), c.expectValue);
        EXPECT_EQ(s.error.has_value(), c.expectError);
        EXPECT_EQ(s.refreshError.has_value(), c.expectRefreshError);
        if (s.error) {
            EXPECT_FALSE(s.errorMessage().isEmpty());
        }
        EXPECT_FALSE(target.loadedAtMs().has_value()) << "a failed run is no load";
    }
}

TEST_F(LoadStateTest, ARefusalRunsOnRefusedAndCanKeepTheValue)
{
    state.setValue(QStringLiteral("list"));
    int refused = 0;
    start(loadTestFailure(loadTestHttpFailure(404)), {.onRefused = [&] { ++refused; }});
    clock.advance(1s);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(state.peek().hasValue());

    state.setValue(QStringLiteral("kept"));
    start(loadTestFailure(loadTestHttpFailure(404)),
          {.refusalClears = false, .onRefused = [&] { ++refused; }});
    clock.advance(1s);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(state.peek().value, QStringLiteral("kept"));
    EXPECT_TRUE(state.peek().refreshError.has_value());
}

TEST_F(LoadStateTest, ANewRunClearsTheErrorsOfTheLastOne)
{
    start(loadTestFailure(loadTestHttpFailure(500)));
    clock.advance(1s);
    ASSERT_TRUE(state.peek().error.has_value());
    start(loadTestValue("fine"));
    EXPECT_FALSE(state.peek().error.has_value());
    EXPECT_TRUE(state.peek().loading);
    clock.advance(1s);
    EXPECT_EQ(state.peek().value, QStringLiteral("fine"));
}

TEST_F(LoadStateTest, CancellationPassesWithoutAnError)
{
    state.setValue(QStringLiteral("shown"));
    start(loadTestFailure(qm::Cancelled()));
    start(loadTestFailure(qm::api::ApiException(
        qm::api::ApiExceptionKind::Cancel, qm::api::ApiRequest{}, QStringLiteral("cancelled")), 2s));
    clock.advance(2s);
    EXPECT_FALSE(state.peek().busy());
    EXPECT_FALSE(state.peek().error.has_value());
    EXPECT_FALSE(state.peek().refreshError.has_value());
    EXPECT_EQ(state.peek().value, QStringLiteral("shown"));
    EXPECT_EQ(outcomes, (std::vector{qm::LoadOutcome::superseded, qm::LoadOutcome::cancelled}));
}

// A newer run wins whichever answer arrives first.
TEST_F(LoadStateTest, TheNewestRunWinsWhateverTheOrderOfTheAnswers)
{
    struct Case
    {
        const char* name;
        LoadTestAnswer older;
        LoadTestAnswer newer;
    };
    const std::vector<Case> cases = {
        {"older answers last", loadTestValue("older", 3s), loadTestValue("newer", 1s)},
        {"older answers first", loadTestValue("older", 1s), loadTestValue("newer", 3s)},
        {"older fails last", loadTestFailure(loadTestHttpFailure(500), 3s), loadTestValue("newer", 1s)},
        {"older refused last", loadTestFailure(loadTestHttpFailure(404), 3s), loadTestValue("newer", 1s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::Loadable<QString> target(clock);
        qm::JobScope scope;
        std::vector<qm::LoadOutcome> seen;
        auto launchRun = [&](LoadTestAnswer answer) {
            scope.launch(
                recordInto(&seen, target.run([this, answer] { return loadTestFetch(&clock, answer); })));
        };
        launchRun(c.older);
        launchRun(c.newer);
        clock.advance(1s);
        if (c.newer.after == 1s) {
            EXPECT_EQ(target.peek().value, QStringLiteral("newer"));
            EXPECT_FALSE(target.peek().busy());
        } else {
            EXPECT_TRUE(target.peek().busy()) << "the older answer leaves the newer run's flags alone";
            EXPECT_FALSE(target.peek().hasValue());
        }
        clock.advance(2s);
        EXPECT_EQ(target.peek().value, QStringLiteral("newer"));
        EXPECT_FALSE(target.peek().error.has_value());
        EXPECT_FALSE(target.peek().busy());
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), qm::LoadOutcome::superseded), 1);
    }
}

// A change (a save whose answer replaces the value) and a load race: the request asked last
// wins, whichever answer comes first.
TEST_F(LoadStateTest, AChangeAndALoadShowTheAnswerOfTheRequestAskedLast)
{
    struct Case
    {
        const char* name;
        bool changeAskedFirst;
        LoadTestAnswer run;      // asked at 0 s
        int changeAnswersAtSecs; // the change's answer comes then
        const char* shown;
        bool changeShown;
    };
    const std::vector<Case> cases = {
        {"the load answers after the change", false, loadTestValue("loaded", 3s), 1, "changed", true},
        {"the load answers before the change", false, loadTestValue("loaded", 1s), 3, "changed", true},
        {"the load fails after the change", false, loadTestFailure(loadTestHttpFailure(404), 3s), 1, "changed",
         true},
        {"a load asked after the change answers first", true, loadTestValue("loaded", 1s), 3, "loaded", false},
        {"a load asked after the change answers last", true, loadTestValue("loaded", 3s), 1, "loaded", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::Loadable<QString> target(clock);
        target.setValue(QStringLiteral("before"));
        qm::JobScope scope;
        std::vector<qm::LoadOutcome> seen;
        quint64 ticket = 0;
        if (c.changeAskedFirst) ticket = target.ask();
        const LoadTestAnswer answer = c.run;
        scope.launch(recordInto(&seen, target.run([this, answer] { return loadTestFetch(&clock, answer); })));
        if (!c.changeAskedFirst) ticket = target.ask();
        std::optional<bool> changeShown;
        for (int second = 1; second <= 3; ++second) {
            clock.advance(1s);
            if (second == c.changeAnswersAtSecs) changeShown = target.setAnswer(ticket, QStringLiteral("changed"));
        }
        EXPECT_EQ(target.peek().value, QString::fromLatin1(c.shown));
        EXPECT_EQ(changeShown, c.changeShown);
        EXPECT_FALSE(target.peek().busy());
        EXPECT_FALSE(target.peek().error.has_value());
        EXPECT_FALSE(target.peek().refreshError.has_value());
        EXPECT_EQ(seen.size(), 1u);
    }
}

TEST_F(LoadStateTest, SupersedeDropsTheRunningAnswerAndClearsTheFlags)
{
    start(loadTestValue("late"));
    state.supersede();
    EXPECT_FALSE(state.peek().busy());
    clock.advance(1s);
    EXPECT_FALSE(state.peek().hasValue());
    EXPECT_EQ(outcomes, (std::vector{qm::LoadOutcome::superseded}));
}

TEST_F(LoadStateTest, SavedFirstShowsTheSavedCopyThenTheServersAnswer)
{
    auto saved = [this] { return loadTestFetch(&clock, loadTestValue("saved", 0ms)); };
    auto fresh = [this] { return loadTestFetch(&clock, loadTestValue("fresh")); };
    jobs.launch(state.runSavedFirst(saved, fresh));
    clock.advance(0ms);
    EXPECT_EQ(state.peek().value, QStringLiteral("saved"));
    EXPECT_FALSE(state.peek().loading);
    EXPECT_TRUE(state.peek().refreshing);
    clock.advance(1s);
    EXPECT_EQ(state.peek().value, QStringLiteral("fresh"));
}

TEST_F(LoadStateTest, SavedFirstIgnoresAMissingCopyAndSkipsItWhenAValueIsShown)
{
    int savedAsked = 0;
    auto saved = [this, &savedAsked] {
        ++savedAsked;
        return loadTestFetch(&clock, loadTestFailure(loadTestOffline(), 0ms));
    };
    auto offline = [this] { return loadTestFetch(&clock, loadTestFailure(loadTestOffline())); };
    jobs.launch(state.runSavedFirst(saved, offline, {.quietWhenOffline = true}));
    clock.advance(0ms);
    EXPECT_TRUE(state.peek().loading) << "no saved copy: the spinner stays";
    clock.advance(1s);
    EXPECT_TRUE(state.peek().error.has_value()) << "nothing shown: the offline failure is the page's error";

    state.setValue(QStringLiteral("shown"));
    jobs.launch(state.runSavedFirst(saved, offline, {.quietWhenOffline = true}));
    clock.advance(1s);
    EXPECT_EQ(savedAsked, 1);
    EXPECT_FALSE(state.peek().refreshError.has_value());
    EXPECT_FALSE(state.loadedAtMs().has_value());
}

TEST_F(LoadStateTest, RestartDropsTheShownValueFirst)
{
    state.setValue(QStringLiteral("other filter"));
    start(loadTestValue("this filter"), {.restart = true});
    EXPECT_FALSE(state.peek().hasValue());
    EXPECT_TRUE(state.peek().loading);
    clock.advance(1s);
    EXPECT_EQ(state.peek().value, QStringLiteral("this filter"));
}

TEST_F(LoadStateTest, ExactlyTheMaximumAgeIsStillFresh)
{
    EXPECT_TRUE(state.isStale(30s)) << "never loaded";
    start(loadTestValue("feed"));
    clock.advance(1s);
    clock.advance(30s);
    EXPECT_FALSE(state.isStale(30s));
    clock.advance(1s);
    EXPECT_TRUE(state.isStale(30s));
}

TEST_F(LoadStateTest, StatesCompareByEveryField)
{
    qm::LoadState<QString> a;
    qm::LoadState<QString> b;
    EXPECT_EQ(a, b);
    a.error = qm::ApiError::generic();
    EXPECT_NE(a, b);
    b.error = qm::ApiError::generic();
    EXPECT_EQ(a, b);
    b.error->status = 500;
    EXPECT_NE(a, b);
}

} // namespace
