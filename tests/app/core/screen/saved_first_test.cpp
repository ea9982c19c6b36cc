// Show-saved-first loading: the saved copy first, then the server; when a screen counts as
// stale; how refresh failures show; and that overlapping loads never let an older answer win.
#include "app/core/screen/saved_first.h"

#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/overlays.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using qm::CachePolicy;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;

ApiException statusFailure(int status)
{
    qm::api::RawResponse response;
    response.statusCode = status;
    return ApiException(ApiExceptionKind::BadResponse, {}, QStringLiteral("status"), response);
}

ApiException offline()
{
    return ApiException(ApiExceptionKind::ConnectionError, {}, QStringLiteral("connection refused"));
}

// One answer of the fetch, handed over when the test says so.
struct Call
{
    CachePolicy policy;
    qm::detail::OneShot<int> shot;
    std::optional<ApiException> failure;
};

QCoro::Task<int> awaitCall(std::shared_ptr<Call> call)
{
    const std::optional<int> value = co_await call->shot;
    if (call->failure) throw *call->failure;
    co_return value.value_or(-1);
}

class ListController : public qm::Controller
{
public:
    explicit ListController(qm::Clock& clock)
        : list(
              *this,
              [this](CachePolicy policy) {
                  if (policy == CachePolicy::refresh) ++refreshes;
                  auto call = std::make_shared<Call>(Call{policy, {}, {}});
                  calls.push_back(call);
                  return awaitCall(call);
              },
              &clock)
    {}

    std::deque<std::shared_ptr<Call>> calls;
    int refreshes = 0; // fetches from the server
    int refusals = 0;
    qm::SavedFirst<int> list;

    void startLoad()
    {
        list.start({.onRefused = [this] { ++refusals; }});
    }
    std::optional<int> shown() const { return list.peek().value; }

    // Answers the oldest waiting call.
    void answer(int value)
    {
        auto call = calls.front();
        calls.pop_front();
        call->shot.complete(value);
    }
    void fail(ApiException failure)
    {
        auto call = calls.front();
        calls.pop_front();
        call->failure = failure;
        call->shot.complete(std::nullopt);
    }
};

void settle()
{
    qm::testing::drainEvents();
}

} // namespace

TEST(SavedFirst, ShowsTheSavedCopyThenTheServersAnswer)
{
    qm::FakeClock clock;
    ListController list(clock);
    list.startLoad();
    ASSERT_EQ(list.calls.size(), size_t(1));
    EXPECT_EQ(list.calls.front()->policy, CachePolicy::savedOnly);
    list.answer(1);
    settle();
    EXPECT_EQ(list.shown(), 1);
    EXPECT_FALSE(list.list.loading.peek()); // no spinner over the saved copy
    EXPECT_TRUE(list.list.refreshing.peek());
    ASSERT_EQ(list.calls.size(), size_t(1));
    EXPECT_EQ(list.calls.front()->policy, CachePolicy::refresh);
    list.answer(2);
    settle();
    EXPECT_EQ(list.shown(), 2);
    EXPECT_FALSE(list.list.refreshing.peek());
    EXPECT_EQ(list.list.loadedAtMs(), clock.nowMs());
}

TEST(SavedFirst, FailuresShowAsTheirCaseWants)
{
    const struct
    {
        const char* name;
        bool savedCopy;
        std::optional<ApiException> refreshFailure;
        bool errorShown;
        bool refreshErrorShown;
        bool dataStays;
        int refusals;
    } cases[] = {
        {"offline with a saved copy: silent", true, offline(), false, false, true, 0},
        {"offline without a saved copy: the page's error", false, offline(), true, false, false, 0},
        {"server error with data shown: refresh error", true, statusFailure(500), false, true, true, 0},
        {"refused with data shown: cleared, the page's error", true, statusFailure(404), true, false, false,
         1},
        {"forbidden: the same", true, statusFailure(403), true, false, false, 1},
    };
    for (const auto& c : cases) {
        qm::FakeClock clock;
        ListController list(clock);
        list.startLoad();
        if (c.savedCopy)
            list.answer(7);
        else
            list.fail(offline());
        settle();
        EXPECT_EQ(list.list.loading.peek(), !c.savedCopy) << c.name; // the spinner only without data
        list.fail(*c.refreshFailure);
        settle();
        EXPECT_EQ(list.list.peek().error.has_value(), c.errorShown) << c.name;
        EXPECT_EQ(list.list.peek().refreshError.has_value(), c.refreshErrorShown) << c.name;
        EXPECT_EQ(list.shown().has_value(), c.dataStays) << c.name;
        EXPECT_EQ(list.refusals, c.refusals) << c.name;
        EXPECT_FALSE(list.list.loading.peek()) << c.name;
        EXPECT_FALSE(list.list.refreshing.peek()) << c.name;
        EXPECT_FALSE(list.list.loadedAtMs().has_value())
            << c.name; // stays stale: the next showing tries again
    }
}

TEST(SavedFirst, ExactlyThirtySecondsIsFreshAndLaterShowingsReloadOnce)
{
    qm::FakeClock clock;
    ListController list(clock);
    EXPECT_TRUE(list.list.isStale()); // never loaded
    list.startLoad();
    list.answer(1);
    settle();
    list.answer(2);
    settle();
    ASSERT_EQ(list.refreshes, 1);

    clock.advance(std::chrono::seconds(30));
    list.list.onShown();
    EXPECT_EQ(list.refreshes, 1);
    clock.advance(std::chrono::seconds(1));
    list.list.onShown();
    list.list.onShown(); // a second resume while the reload runs starts nothing
    EXPECT_EQ(list.refreshes, 2);
    ASSERT_EQ(list.calls.size(), size_t(1));
    EXPECT_EQ(list.calls.front()->policy, CachePolicy::refresh); // data shown: no saved-copy step
    list.answer(3);
    settle();
    EXPECT_EQ(list.shown(), 3);
    list.list.onShown();
    EXPECT_EQ(list.refreshes, 2);
}

TEST(SavedFirst, AnOlderAnswerNeverOverwritesANewerOne)
{
    const struct
    {
        const char* name;
        bool olderFails;
    } cases[] = {
        {"an older success", false},
        {"an older failure", true},
    };
    for (const auto& c : cases) {
        qm::FakeClock clock;
        ListController list(clock);
        list.startLoad();
        list.answer(1); // saved copy
        settle();
        list.startLoad(); // pull to refresh while the first refresh waits
        ASSERT_EQ(list.calls.size(), size_t(2)) << c.name;
        auto older = list.calls.front();
        auto newer = list.calls.back();
        list.calls.clear();
        newer->shot.complete(20);
        settle();
        EXPECT_EQ(list.shown(), 20) << c.name;
        EXPECT_FALSE(list.list.refreshing.peek()) << c.name;
        if (c.olderFails) older->failure = statusFailure(404);
        older->shot.complete(10);
        settle();
        EXPECT_EQ(list.shown(), 20) << c.name;
        EXPECT_FALSE(list.list.peek().error.has_value()) << c.name;
        EXPECT_EQ(list.refusals, 0) << c.name;
        EXPECT_FALSE(list.list.refreshing.peek()) << c.name;
    }
}

TEST(SavedFirst, AfreshForgetsTheShownDataAndAsksTheSavedCopyAgain)
{
    qm::FakeClock clock;
    ListController list(clock);
    list.startLoad();
    list.answer(1);
    settle();
    list.answer(2);
    settle();
    list.list.startAfresh();
    EXPECT_FALSE(list.shown().has_value());
    EXPECT_TRUE(list.list.loading.peek());
    ASSERT_EQ(list.calls.size(), size_t(1));
    EXPECT_EQ(list.calls.front()->policy, CachePolicy::savedOnly);
    list.answer(5);
    settle();
    EXPECT_EQ(list.shown(), 5);
    list.answer(6);
    settle();
    EXPECT_EQ(list.shown(), 6);
}

TEST(SavedFirst, NothingOfARunHappensAfterItsControllerCloses)
{
    qm::FakeClock clock;
    auto list = std::make_unique<ListController>(clock);
    list->startLoad();
    auto pending = list->calls.front();
    list->jobs().close();
    list.reset();
    pending->shot.complete(5); // would write into a destroyed controller
    settle();
    SUCCEED();
}
