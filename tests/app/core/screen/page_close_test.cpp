// Closing a page while its controller's load is suspended: nothing of the controller runs or is
// touched afterwards. Also built with AddressSanitizer (screen_asan_tests), which fails the run
// on any use of the freed controller or of a destroyed coroutine frame.
#include "sample_screen.h"

#include "screen_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

using qm::sample::SampleNotesController;
using qm::sample::SampleNotesService;
using qm::sample::SampleTrace;


class PageCloseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen.service().json("GET", qm::sample::kNotesPath, 200, R"([{"id":"n1","title":"One"}])");
        screen.registry().put<SampleNotesService>(
            std::make_shared<SampleNotesService>(QUrl(screen.baseUrl())), {}, true);
        screen.setRoutes(qm::sample::sampleRoutes(&trace));
    }

    SampleTrace trace;
    qm::test::ScreenHarness screen;
};

TEST_F(PageCloseTest, ALoadWaitingForTheServerStopsWhenItsPageCloses)
{
    qm::test::FakeGate answer;
    screen.service().failNext("GET", qm::sample::kNotesPath, qm::test::Failure::held(answer));
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", qm::sample::kNotesPath).has_value());
    ASSERT_TRUE(screen.waitFor("sampleLoading"));

    ASSERT_TRUE(screen.open(qm::sample::kOtherRoute));
    screen.settle();
    EXPECT_EQ(trace.closed, 1);
    EXPECT_EQ(screen.registry().findOrNull<SampleNotesController>(), nullptr)
        << "the controller left with its page";

    // The answer arrives for a controller that is gone: nothing may run.
    answer.open();
    auto notes = screen.registry().find<SampleNotesService>();
    ASSERT_TRUE(screen.waitUntil([&] { return notes->answersArrived() == 1; }));
    screen.settle();
    EXPECT_EQ(trace.loadsFinished, 0);
}

TEST_F(PageCloseTest, AWaitOnThePagesClockStopsWhenItsPageCloses)
{
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n1"));
    EXPECT_EQ(trace.loadsFinished, 1);
    screen.registry().find<SampleNotesController>()->waitThenCount(5s);

    ASSERT_TRUE(screen.open(qm::sample::kOtherRoute));
    screen.settle();
    ASSERT_NE(screen.fakeClock(), nullptr);
    screen.fakeClock()->advance(10s);
    screen.settle();
    EXPECT_EQ(trace.waitsFinished, 0);
    EXPECT_EQ(trace.closed, 1);
}

TEST_F(PageCloseTest, APageThatStaysOpenFinishesItsWait)
{
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n1"));
    screen.registry().find<SampleNotesController>()->waitThenCount(5s);
    screen.fakeClock()->advance(5s);
    EXPECT_EQ(trace.waitsFinished, 1);
}

} // namespace
