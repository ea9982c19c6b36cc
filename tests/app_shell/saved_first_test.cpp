// Show-saved-first loading: the saved copy first, then the server; when a screen counts as
// stale; how refresh failures show; and that overlapping loads never let an older answer win.
#include "app/features/shell/controllers/saved_first.h"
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

class ListController : public qm::Controller, public qm::SavedFirst
{
public:
    explicit ListController(qm::Clock& clock) : SavedFirst(lifetime(), &clock) {}

    qm::Rx<bool> loading{true};
    qm::Rx<std::optional<QString>> error{std::nullopt};
    qm::Rx<std::optional<int>> shown{std::nullopt};
    std::deque<std::shared_ptr<Call>> calls;
    int loads = 0;
    int refusals = 0;

    QCoro::Task<> load() override
    {
        ++loads;
        return loadSavedFirst<int>(
            [this](CachePolicy policy) {
                auto call = std::make_shared<Call>(Call{policy, {}, {}});
                calls.push_back(call);
                return awaitCall(call);
            },
            [this](int value) { shown.set(value); }, &error, &loading, {.onRefused = [this] {
                ++refusals;
                shown.set(std::nullopt);
            }});
    }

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
    qm::testing::spinUntil([] { return false; }, 15);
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
    EXPECT_EQ(list.shown.peek(), 1);
    EXPECT_FALSE(list.loading.peek()); // no spinner over the saved copy
    EXPECT_TRUE(list.refreshing.peek());
    ASSERT_EQ(list.calls.size(), size_t(1));
    EXPECT_EQ(list.calls.front()->policy, CachePolicy::refresh);
    list.answer(2);
    settle();
    EXPECT_EQ(list.shown.peek(), 2);
    EXPECT_FALSE(list.refreshing.peek());
    EXPECT_EQ(list.loadedAtMs(), clock.nowMs());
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
        EXPECT_EQ(list.loading.peek(), !c.savedCopy) << c.name; // the spinner only without data
        list.fail(*c.refreshFailure);
        settle();
        EXPECT_EQ(list.error.peek().has_value(), c.errorShown) << c.name;
        EXPECT_EQ(list.refreshError.peek().has_value(), c.refreshErrorShown) << c.name;
        EXPECT_EQ(list.shown.peek().has_value(), c.dataStays) << c.name;
        EXPECT_EQ(list.refusals, c.refusals) << c.name;
        EXPECT_FALSE(list.loading.peek()) << c.name;
        EXPECT_FALSE(list.refreshing.peek()) << c.name;
        EXPECT_FALSE(list.loadedAtMs().has_value()) << c.name; // stays stale: the next showing tries again
    }
}

TEST(SavedFirst, ExactlyThirtySecondsIsFreshAndLaterShowingsReloadOnce)
{
    qm::FakeClock clock;
    ListController list(clock);
    list.startLoad();
    list.answer(1);
    settle();
    list.answer(2);
    settle();
    ASSERT_EQ(list.loads, 1);

    clock.advance(std::chrono::seconds(30));
    list.onShown();
    EXPECT_EQ(list.loads, 1);
    clock.advance(std::chrono::seconds(1));
    list.onShown();
    list.onShown(); // a second resume while the reload runs starts nothing
    EXPECT_EQ(list.loads, 2);
    ASSERT_EQ(list.calls.size(), size_t(1));
    EXPECT_EQ(list.calls.front()->policy, CachePolicy::refresh); // data shown: no saved-copy step
    list.answer(3);
    settle();
    EXPECT_EQ(list.shown.peek(), 3);
    list.onShown();
    EXPECT_EQ(list.loads, 2);
}

TEST(SavedFirst, AnOlderAnswerNeverOverwritesANewerOne)
{
    qm::FakeClock clock;
    ListController list(clock);
    list.startLoad();
    list.answer(1); // saved copy
    settle();
    list.startLoad(); // pull to refresh while the first refresh waits
    ASSERT_EQ(list.calls.size(), size_t(2));
    auto older = list.calls.front();
    auto newer = list.calls.back();
    list.calls.clear();
    newer->shot.complete(20);
    settle();
    EXPECT_EQ(list.shown.peek(), 20);
    EXPECT_FALSE(list.refreshing.peek());
    older->shot.complete(10);
    settle();
    EXPECT_EQ(list.shown.peek(), 20);
    EXPECT_FALSE(list.refreshing.peek());
}

TEST(SavedFirst, NothingOfARunHappensAfterItsControllerCloses)
{
    qm::FakeClock clock;
    auto list = std::make_unique<ListController>(clock);
    list->startLoad();
    auto pending = list->calls.front();
    list->lifetime().end();
    list.reset();
    pending->shot.complete(5); // would write into a destroyed controller
    settle();
    SUCCEED();
}
