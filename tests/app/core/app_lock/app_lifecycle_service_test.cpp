// The application life cycle: the resume counter and the foreground flag from the
// notifications, the subscription's life, and the Qt source's window visibility.
#include "app/core/app_lock/app_lifecycle_service.h"

#include "qt_printers.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

using qm::AppLifecycleEvent;
using qm::AppLifecycleService;
using qm::ManualAppLifecycleSource;

struct LifecycleFixture : ::testing::Test
{
    std::shared_ptr<ManualAppLifecycleSource> source = std::make_shared<ManualAppLifecycleSource>();
    AppLifecycleService service{source};
};

TEST_F(LifecycleFixture, ResumesCountAndForegroundFollows)
{
    service.onInit();
    EXPECT_EQ(service.resumes.peek(), 0);
    EXPECT_TRUE(service.inForeground.peek());

    int resumeNotices = 0;
    auto stop = service.resumes.subscribe([&](const int&) { ++resumeNotices; });

    source->post(AppLifecycleEvent::resume);
    source->post(AppLifecycleEvent::resume);
    EXPECT_EQ(service.resumes.peek(), 2);
    EXPECT_EQ(resumeNotices, 2); // followers see every resume
    EXPECT_TRUE(service.inForeground.peek());

    struct Step
    {
        AppLifecycleEvent event;
        bool foreground;
    } steps[] = {
        {AppLifecycleEvent::hide, false},     {AppLifecycleEvent::show, true},
        {AppLifecycleEvent::inactive, false}, {AppLifecycleEvent::resume, true},
        {AppLifecycleEvent::pause, false},    {AppLifecycleEvent::show, true},
    };
    for (const auto& step : steps) {
        source->post(step.event);
        EXPECT_EQ(service.inForeground.peek(), step.foreground) << int(step.event);
    }
    EXPECT_EQ(service.resumes.peek(), 3); // hide, show, inactive and pause leave it alone
    stop();
}

TEST_F(LifecycleFixture, FollowersHearAfterTheValuesChanged)
{
    service.onInit();
    std::vector<std::pair<AppLifecycleEvent, int>> heard;
    auto stop = service.listen([&](AppLifecycleEvent e) { heard.emplace_back(e, service.resumes.peek()); });
    source->post(AppLifecycleEvent::hide);
    source->post(AppLifecycleEvent::resume);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(AppLifecycleEvent::hide, 0));
    EXPECT_EQ(heard[1], std::make_pair(AppLifecycleEvent::resume, 1));
    stop();
    source->post(AppLifecycleEvent::hide);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LifecycleFixture, NothingBeforeInitOrAfterClose)
{
    source->post(AppLifecycleEvent::resume);
    EXPECT_EQ(service.resumes.peek(), 0);
    service.onInit();
    service.onInit(); // a second init does not subscribe twice
    EXPECT_EQ(source->listenerCount(), 1);
    source->post(AppLifecycleEvent::resume);
    EXPECT_EQ(service.resumes.peek(), 1);
    service.onClose();
    EXPECT_EQ(source->listenerCount(), 0);
    source->post(AppLifecycleEvent::resume);
    source->post(AppLifecycleEvent::hide);
    EXPECT_EQ(service.resumes.peek(), 1);
    EXPECT_TRUE(service.inForeground.peek());
}

TEST(QtAppLifecycleSource, FollowsTheWatchedWindow)
{
    auto source = std::make_shared<qm::QtAppLifecycleSource>();
    AppLifecycleService service(source);
    service.onInit();
    std::vector<AppLifecycleEvent> heard;
    auto stop = service.listen([&](AppLifecycleEvent e) { heard.push_back(e); });

    QWidget window;
    service.watchWindow(&window);
    service.watchWindow(&window); // watched once
    window.show();
    EXPECT_TRUE(service.inForeground.peek());
    window.hide();
    EXPECT_FALSE(service.inForeground.peek());
    window.show();
    EXPECT_TRUE(service.inForeground.peek());
    EXPECT_EQ(heard,
              (std::vector{AppLifecycleEvent::show, AppLifecycleEvent::hide, AppLifecycleEvent::show}));
    EXPECT_EQ(service.resumes.peek(), 0); // showing a window is no resume
    stop();
}

} // namespace
