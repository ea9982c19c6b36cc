// The rail and the bottom bar as widgets: the 800 / 799 breakpoint of each, the Manage
// destination and index clamping, the live badges and their caps, and what choosing a
// destination does, by mouse and by keyboard.
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/app_nav_item.h"
#include "app/core/frame/app_navigation_rail.h"
#include "app/core/frame/global_nav_shell.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include "frame_fixture.h"

#include <QLabel>
#include <QTest>

namespace qm::frametest {
namespace {

QStringList labelsOf(const std::vector<AppNavItem*>& items)
{
    QStringList out;
    for (AppNavItem* item : items)
        out << item->label();
    return out;
}

QMCountBadge* badgeOf(AppNavItem* item) { return item->findChild<QMCountBadge*>(); }

class NavWidgetsTest : public NavigatorFrameTest
{
protected:
    void TearDown() override
    {
        GlobalNavShell::setCurrentRoute(std::nullopt);
        AppNavHooks::leaveGroupSpace = {};
        AppNavHooks::refreshChatSoon = {};
        NavigatorFrameTest::TearDown();
    }
};

TEST_F(NavWidgetsTest, ShellShowsTheRailFrom800AndFollowsTheRoute)
{
    GlobalNavShell::setCurrentRoute(u"/home/groups"_s);
    GlobalNavShell shell(new QWidget, &registry);
    struct Case
    {
        int width;
        std::optional<QString> route;
        bool rail;
        std::optional<int> selected;
    };
    const Case cases[] = {
        {800, u"/home/groups"_s, true, 1},
        {799, u"/home/groups"_s, false, {}},
        {1280, u"/home/notifications"_s, true, std::nullopt},
        {1280, u"/home"_s, false, {}},
        {1280, u"/login"_s, false, {}},
        {1280, u"/home/test/:testId/attempt/:attemptId"_s, false, {}},
        {1280, u"/home/test/:testId/attempt/:attemptId/result"_s, true, 0},
        {1280, std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        shell.resize(c.width, 700);
        shell.show();
        GlobalNavShell::setCurrentRoute(c.route);
        settle();
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.route.value_or(u"(none)"_s).toStdString());
        ASSERT_EQ(shell.rail() != nullptr, c.rail);
        if (c.rail) {
            EXPECT_EQ(shell.rail()->selectedIndex(), c.selected);
        }
    }
}

TEST_F(NavWidgetsTest, ShellMeasuresTheWindowNotItself)
{
    GlobalNavShell::setCurrentRoute(u"/home/feed"_s);
    QWidget window;
    auto* shell = new GlobalNavShell(new QWidget, &registry, &window);
    window.resize(900, 600);
    shell->setGeometry(0, 0, 400, 600); // narrower than the breakpoint inside a wide window
    window.show();
    settle();
    EXPECT_NE(shell->rail(), nullptr);
    window.resize(799, 600);
    settle();
    EXPECT_EQ(shell->rail(), nullptr);
}

TEST_F(NavWidgetsTest, RailIsDimmedAndTakesNoClickWhileADialogOrSheetIsOpen)
{
    GlobalNavShell::setCurrentRoute(u"/home/groups"_s);
    auto* pageNavigator = new Navigator(allRoutes(), registry);
    GlobalNavShell shell(pageNavigator, &registry);
    shell.resize(1280, 720);
    shell.show();
    settle();
    ASSERT_NE(shell.rail(), nullptr);
    EXPECT_FALSE(shell.railVeiled());
    OverlayLayer* overlays = pageNavigator->overlays();
    ASSERT_NE(overlays, nullptr);
    auto dialog = overlays->showDialog<bool>([](OverlayResult<bool>) { return new QLabel(u"Share"_s); });
    auto sheet = overlays->showBottomSheet<bool>([](OverlayResult<bool>) { return new QLabel(u"Copy"_s); });
    settle();
    EXPECT_TRUE(shell.railVeiled());
    AppNavItem* home = shell.rail()->items()[0];
    QTest::mouseClick(home, Qt::LeftButton, {}, home->rect().center());
    settle();
    EXPECT_TRUE(paths().isEmpty()); // the click under the dim opened nothing
    overlays->dismissTop();
    settle();
    EXPECT_TRUE(shell.railVeiled()); // the dialog under the sheet is still open
    overlays->dismissTop();
    settle();
    EXPECT_FALSE(shell.railVeiled());
    EXPECT_TRUE(shell.rail()->isEnabled());
}

TEST_F(NavWidgetsTest, BottomBarShowsBelow800Only)
{
    AppBottomNav bar(0, {}, &registry);
    bar.resize(799, AppBottomNav::barHeight);
    bar.show();
    settle();
    EXPECT_TRUE(bar.showsBar());
    EXPECT_EQ(labelsOf(bar.items()), (QStringList{u"Home"_s, u"Vasks"_s, u"Progress"_s}));
    EXPECT_GE(bar.sizeHint().height(), AppBottomNav::barHeight);

    bar.resize(800, AppBottomNav::barHeight);
    settle();
    EXPECT_FALSE(bar.showsBar());
    EXPECT_TRUE(bar.items().empty());
    EXPECT_EQ(bar.sizeHint().height(), 0);
}

TEST_F(NavWidgetsTest, ManageDestinationFollowsTheFlagAndTheIndexIsClamped)
{
    auto wayfinding = withWayfinding(false);
    AppBottomNav bar(3, {}, &registry);
    bar.resize(600, AppBottomNav::barHeight);
    bar.show();
    settle();
    EXPECT_EQ(labelsOf(bar.items()).size(), 3);
    EXPECT_EQ(bar.selectedIndex(), 2); // "Progress" stands in for the missing "Manage"

    wayfinding->hasManage().set(true);
    settle();
    EXPECT_EQ(labelsOf(bar.items()), (QStringList{u"Home"_s, u"Vasks"_s, u"Progress"_s, u"Manage"_s}));
    EXPECT_EQ(bar.selectedIndex(), 3);
    EXPECT_TRUE(bar.items()[3]->isSelected());

    AppNavigationRail rail(std::nullopt, {}, &registry);
    EXPECT_EQ(rail.items().size(), 4u);
    EXPECT_EQ(rail.selectedIndex(), std::nullopt);
    for (AppNavItem* item : rail.items())
        EXPECT_FALSE(item->isSelected());
    wayfinding->hasManage().set(false);
    rail.setIndex(3);
    settle();
    EXPECT_EQ(rail.items().size(), 3u);
    EXPECT_EQ(rail.selectedIndex(), 2);
}

TEST_F(NavWidgetsTest, BadgesFollowTheirCountsWithCapAndSpokenLabel)
{
    auto pending = withPendingTests(1);
    auto wayfinding = withWayfinding(true, 0);
    AppNavigationRail rail(0, {}, &registry);
    settle();
    auto items = rail.items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(badgeOf(items[1]), nullptr);
    EXPECT_EQ(badgeOf(items[2]), nullptr);
    QMCountBadge* home = badgeOf(items[0]);
    QMCountBadge* manage = badgeOf(items[3]);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(manage, nullptr);

    struct Case
    {
        qint64 count;
        std::optional<QString> shown;
        QString spokenHome;
        QString spokenManage;
    };
    const Case cases[] = {
        {1, u"1"_s, u"1 test to sit"_s, u"1 item waiting in Manage"_s},
        {2, u"2"_s, u"2 tests to sit"_s, u"2 items waiting in Manage"_s},
        {99, u"99"_s, u"99 tests to sit"_s, u"99 items waiting in Manage"_s},
        {120, u"99+"_s, u"120 tests to sit"_s, u"120 items waiting in Manage"_s},
        {0, std::nullopt, QString(), QString()},
    };
    for (const Case& c : cases) {
        pending->count.set(c.count);
        wayfinding->manageWaiting().set(c.count);
        settle();
        SCOPED_TRACE(c.count);
        EXPECT_EQ(home->shownText(), c.shown);
        EXPECT_EQ(manage->shownText(), c.shown);
        EXPECT_EQ(home->accessibleName(), c.spokenHome);
        EXPECT_EQ(manage->accessibleName(), c.spokenManage);
    }
}

// Manage arrives once the session's warm-up has answered, while the first page already stands:
// the rail built again then shows every destination's glyph and badge, as one built at opening.
TEST_F(NavWidgetsTest, ARailBuiltAgainWhileShownShowsEveryGlyphAndBadge)
{
    auto pending = withPendingTests(6);
    auto wayfinding = withWayfinding(false, 0);
    QWidget window;
    auto* rail = new AppNavigationRail(0, {}, &registry, &window);
    window.resize(AppNavigationRail::railWidth, 500);
    window.show();
    ASSERT_TRUE(rail->isVisible());
    ASSERT_EQ(rail->items().size(), 3u);

    wayfinding->hasManage().set(true);
    wayfinding->manageWaiting().set(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rail->items().size() == 4u; }));
    for (AppNavItem* item : rail->items()) {
        SCOPED_TRACE(item->label().toStdString());
        auto* glyph = item->findChild<QMIconView*>();
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return glyph->isVisible(); }));
        EXPECT_FALSE(glyph->geometry().isEmpty());
        // Within its item, in the indicator above the label.
        const QRect inItem(glyph->mapTo(item, QPoint(0, 0)), glyph->size());
        EXPECT_TRUE(item->rect().contains(inItem)) << inItem.y() << " in " << item->height();
        EXPECT_LT(inItem.bottom(), item->findChild<QMLabel*>()->geometry().top());
        if (QMCountBadge* badge = badgeOf(item)) {
            EXPECT_TRUE(badge->isVisible());
            EXPECT_FALSE(badge->geometry().isEmpty());
            EXPECT_FALSE(badge->isWindow());
        }
    }
}

TEST_F(NavWidgetsTest, PendingTestsWithoutACountGiveNoBadge)
{
    class CountlessPendingTests : public PendingTestsRefresher
    {
    public:
        QCoro::Task<> refresh(CachePolicy) override { co_return; }
    };
    registry.put<PendingTestsRefresher>(std::make_shared<CountlessPendingTests>());
    AppNavigationRail rail(0, {}, &registry);
    EXPECT_EQ(badgeOf(rail.items()[0]), nullptr);
}

TEST_F(NavWidgetsTest, ChoosingRunsThePagesCallbackElseOpensTheTabFromTheHomeFeed)
{
    QList<int> chosen;
    AppNavigationRail withCallback(
        0, [&](int i) { chosen << i; }, &registry);
    withCallback.items()[2]->click();
    EXPECT_EQ(chosen, QList<int>{2});
    EXPECT_TRUE(paths().isEmpty()); // the callback replaced the default

    QStringList steps;
    AppNavHooks::leaveGroupSpace = [&] { steps << u"leave group"_s; };
    AppNavHooks::refreshChatSoon = [&] { steps << u"refresh chat"_s; };
    navigator.replaceAll(u"/home/feed"_s);
    navigator.push(u"/home/notifications"_s);
    AppBottomNav bar(0, {}, &registry);
    bar.resize(600, AppBottomNav::barHeight);
    settle();
    bar.items()[1]->click();
    EXPECT_EQ(steps, (QStringList{u"leave group"_s, u"refresh chat"_s}));
    EXPECT_EQ(paths(), (QStringList{u"/home/feed"_s, u"/home/groups"_s}));

    bar.items()[0]->click(); // home: back to the feed, nothing on top
    EXPECT_EQ(paths(), QStringList{u"/home/feed"_s});

    steps.clear();
    AppBottomNav::navigateToTab(4);
    EXPECT_EQ(paths(), QStringList{u"/home/feed"_s}); // outside 0..3 opens nothing
}

QCoro::Task<LeaveAnswer> navAwaitLeave(detail::OneShot<LeaveAnswer> shot)
{
    co_return (co_await shot).value_or(LeaveAnswer::stay);
}

TEST_F(NavWidgetsTest, ATabSwitchAsksThePageOnceAndStayKeepsItInTheGroupSpace)
{
    QStringList steps;
    AppNavHooks::leaveGroupSpace = [&] { steps << u"leave group"_s; };
    navigator.replaceAll(u"/home/feed"_s);
    navigator.push(u"/home/notifications"_s);
    QWidget* page = navigator.currentPage();
    int asks = 0;
    std::optional<detail::OneShot<LeaveAnswer>> open;
    navigator.setLeaveCheck(navigator.stack().back().scope, [&] {
        ++asks;
        open.emplace();
        return navAwaitLeave(*open);
    });
    AppBottomNav bar(0, {}, &registry);
    bar.resize(600, AppBottomNav::barHeight);
    settle();

    bar.items()[1]->click();
    bar.items()[1]->click(); // a second click while the question is open
    settle();
    EXPECT_EQ(asks, 1);
    open->complete(LeaveAnswer::stay);
    settle();
    EXPECT_EQ(paths(), (QStringList{u"/home/feed"_s, u"/home/notifications"_s}));
    EXPECT_EQ(navigator.currentPage(), page);
    EXPECT_TRUE(steps.isEmpty()); // still in the group space

    bar.items()[1]->click();
    settle();
    ASSERT_EQ(asks, 2);
    open->complete(LeaveAnswer::leave);
    settle();
    EXPECT_EQ(paths(), (QStringList{u"/home/feed"_s, u"/home/groups"_s}));
    EXPECT_EQ(steps, QStringList{u"leave group"_s});
    EXPECT_EQ(asks, 2);
}

TEST_F(NavWidgetsTest, DestinationsAreReachableAndChosenByKeyboard)
{
    QList<int> chosen;
    QWidget window;
    auto* rail = new AppNavigationRail(
        0, [&](int i) { chosen << i; }, &registry, &window);
    window.resize(AppNavigationRail::railWidth, 500);
    window.show();
    QApplication::setActiveWindow(&window);
    rail->items()[0]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window.focusWidget(), rail->items()[0]);
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(window.focusWidget(), rail->items()[1]);
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(window.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(chosen, (QList<int>{1, 2}));
}

} // namespace
} // namespace qm::frametest
