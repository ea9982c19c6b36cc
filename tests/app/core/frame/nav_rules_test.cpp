// Which routes show the rail and which destination they select, the destinations' order and
// count, index clamping and the spoken badge labels.
#include "app/core/frame/app_nav_destinations.h"
#include "app/core/frame/global_nav_shell.h"

#include "frame_fixture.h"

#include <optional>

namespace qm::frametest {
namespace {

TEST(NavRules, RoutesThatShowTheRail)
{
    struct Case
    {
        std::optional<QString> route;
        bool shows;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {u"/splash"_s, false},
        {u"/lock"_s, false},
        {u"/login"_s, false},
        {u"/register"_s, false},
        {u"/verify-email"_s, false},
        {u"/verify-email/nudge"_s, false},
        {u"/home"_s, false},
        {u"/review"_s, false},
        {u"/invite/:code"_s, false},
        {u"/home/test/:testId/attempt/:attemptId"_s, false},
        {u"/home/flash/:setId/attempt/:attemptId/review"_s, false},
        {u"/home/test/:testId/attempt/:attemptId/result"_s, true},
        {u"/home/feed"_s, true},
        {u"/home/notifications"_s, true},
        {u"/home/account"_s, true},
        {u"/homework"_s, true}, // starts with "/home": the rule is a plain prefix
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalNavShell::showsNav(c.route), c.shows) << c.route.value_or(u"(none)"_s).toStdString();
}

TEST(NavRules, DestinationSelectedByRoute)
{
    struct Case
    {
        QString route;
        std::optional<int> index;
    };
    const Case cases[] = {
        {u"/home/manage"_s, 3},
        {u"/home/manage/people"_s, std::nullopt}, // only the hub itself
        {u"/home/analytics"_s, 2},
        {u"/home/analytics/space/:spaceId"_s, 2},
        {u"/home/groups"_s, 1},
        {u"/home/group/:groupId/members"_s, 1},
        {u"/home/group-outline/:spaceId/course/:courseId"_s, 1},
        {u"/home/class/:classId"_s, 1},
        {u"/home/my-class"_s, 1},
        {u"/home/study-plan/:planId/cohort"_s, 1},
        {u"/home/feed"_s, 0},
        {u"/home/my-space"_s, 0},
        {u"/home/my-space/course/:courseId"_s, 0},
        {u"/home/tests"_s, 0},
        {u"/home/test/:testId/attempt/:attemptId/result"_s, 0},
        {u"/home/resource/:resourceId"_s, 0},
        {u"/home/resources/:nodeType/:nodeId"_s, 0},
        {u"/home/questions/bank"_s, 0},
        {u"/home/notifications"_s, std::nullopt},
        {u"/home/account"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalNavShell::navIndex(c.route), c.index) << c.route.toStdString();
}

TEST(NavRules, DestinationsInOrderWithTheirRoutes)
{
    const auto& all = AppNavDestinations::all();
    const QStringList labels{all[0].label, all[1].label, all[2].label, all[3].label};
    const QStringList routes{all[0].route, all[1].route, all[2].route, all[3].route};
    EXPECT_EQ(labels, (QStringList{u"Home"_s, u"Vasks"_s, u"Progress"_s, u"Manage"_s}));
    EXPECT_EQ(routes,
              (QStringList{u"/home/feed"_s, u"/home/groups"_s, u"/home/analytics"_s, u"/home/manage"_s}));
}

TEST(NavRules, IndexIsClampedToTheDestinations)
{
    EXPECT_EQ(AppNavDestinations::clampIndex(3, 3), 2);
    EXPECT_EQ(AppNavDestinations::clampIndex(3, 4), 3);
    EXPECT_EQ(AppNavDestinations::clampIndex(-1, 4), 0);
    EXPECT_EQ(AppNavDestinations::clampIndex(7, 4), 3);
}

TEST(NavRules, WidthBreakpoint)
{
    EXPECT_TRUE(AppNavDestinations::isWide(800));
    EXPECT_FALSE(AppNavDestinations::isWide(799));
}

TEST(NavRules, SpokenBadgeLabels)
{
    EXPECT_EQ(AppNavDestinations::pendingTestsLabel(1), u"1 test to sit"_s);
    EXPECT_EQ(AppNavDestinations::pendingTestsLabel(2), u"2 tests to sit"_s);
    EXPECT_EQ(AppNavDestinations::manageWaitingLabel(1), u"1 item waiting in Manage"_s);
    EXPECT_EQ(AppNavDestinations::manageWaitingLabel(12), u"12 items waiting in Manage"_s);
}

class DestinationCountTest : public FrameTest
{};

TEST_F(DestinationCountTest, ManageExistsOnlyWithAManageTab)
{
    EXPECT_EQ(AppNavDestinations::count(registry), 3); // no WayfindingService
    auto wayfinding = withWayfinding(false);
    EXPECT_EQ(AppNavDestinations::count(registry), 3);
    wayfinding->hasManage().set(true);
    EXPECT_EQ(AppNavDestinations::count(registry), 4);
}

} // namespace
} // namespace qm::frametest
