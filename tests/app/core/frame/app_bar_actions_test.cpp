// The actions every app bar carries: the hook on the kit's app bar, the bell and its badge, and
// the menu's entries by route and app-lock state, on real pages of a navigator.
#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/frame/global_app_bar_actions.h"
#include "app/core/session/token_storage_service.h"
#include "platform/storage/memory_secure_store.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_icon_button.h"

#include "frame_fixture.h"

#include <QMenu>

namespace qm::frametest {
namespace {

class AppBarActionsTest : public NavigatorFrameTest
{
protected:
    void TearDown() override
    {
        QMAppBar::globalActions = {};
        if (lock) lock->onClose();
        lock.reset();
        NavigatorFrameTest::TearDown();
    }

    GlobalAppBarActions* actionsAt(const QString& route)
    {
        auto* actions = new GlobalAppBarActions(
            GlobalAppBarActions::Options{
                .registry = &registry, .navigation = &nav, .routeName = [route] { return route; }},
            nullptr);
        owned.emplace_back(actions);
        return actions;
    }

    // An app lock that is on (available on this platform, switch on, record enabled) or off.
    void withAppLock(bool on)
    {
        box = KeyValueBox::open(folder.path(), u"default"_s);
        AppLockService::Options options;
        options.platform = AppLockPlatform{.supportsLock = true, .isWindows = false};
        options.flagOn = [] { return true; };
        options.installKeyHandler = [](std::function<void()>) { return Disposer(); };
        auto tokens = std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
        lock = std::make_shared<AppLockService>(
            tokens, nullptr, std::make_shared<BiometricPreferenceService>(*box), *box, options);
        registry.put(lock);
        lock->record.set(AppLockRecord::offDefaults().copyWith({.enabled = on}));
    }

    NavigationService nav{&navigator};
    std::shared_ptr<AppLockService> lock;
    std::vector<std::unique_ptr<GlobalAppBarActions>> owned;
};

TEST_F(AppBarActionsTest, HookAddsTheActionsToBarsThatAskForThem)
{
    QMAppBar before(u"Before"_s);
    EXPECT_TRUE(before.placedActions().isEmpty());

    GlobalAppBarActions::install();
    auto* own = new QWidget;
    QMAppBar bar(u"Tests"_s, QMAppBarOptions{.actions = {own}});
    ASSERT_EQ(bar.placedActions().size(), 2);
    EXPECT_EQ(bar.placedActions()[0], own); // the page's own actions first
    EXPECT_NE(qobject_cast<GlobalAppBarActions*>(bar.placedActions()[1]), nullptr);

    QMAppBar without(u"Sign in"_s, QMAppBarOptions{.showGlobalActions = false});
    EXPECT_TRUE(without.placedActions().isEmpty());
}

TEST_F(AppBarActionsTest, MenuEntriesByRouteAndLock)
{
    struct Case
    {
        QString route;
        bool lockOn;
        QStringList entries;
    };
    const Case cases[] = {
        {u"/home/feed"_s, false, {u"Account & security"_s, u"Log out"_s}},
        {u"/home/groups"_s, false, {u"Account & security"_s, u"Log out"_s}},
        {u"/home/analytics"_s, false, {u"Account & security"_s, u"Log out"_s}},
        {u"/home/manage"_s, false, {u"Account & security"_s, u"Log out"_s}},
        {u"/home/account"_s, false, {}},
        {u"/home/manage/people"_s, false, {}},
        {u"/home/feed"_s, true, {u"Account & security"_s, u"Log out"_s, u"Lock now"_s}},
        {u"/home/account"_s, true, {u"Lock now"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.toStdString() + (c.lockOn ? " lock on" : " lock off"));
        registry.clear();
        withAppLock(c.lockOn);
        GlobalAppBarActions* actions = actionsAt(c.route);
        EXPECT_EQ(actions->menuLabels(), c.entries);
        EXPECT_EQ(actions->moreButton()->isVisibleTo(actions), !c.entries.isEmpty());
        QStringList menuTexts;
        for (QAction* a : actions->menu()->actions())
            menuTexts << a->iconText(); // as shown, shortcut marks taken out
        EXPECT_EQ(menuTexts, c.entries);
    }
}

TEST_F(AppBarActionsTest, LockEntryFollowsTheRecordAndLocks)
{
    withAppLock(false);
    GlobalAppBarActions* actions = actionsAt(u"/home/account"_s);
    EXPECT_EQ(actions->moreButton()->isVisibleTo(actions), false);
    lock->record.set(AppLockRecord::offDefaults().copyWith({.enabled = true}));
    settle();
    EXPECT_EQ(actions->menuLabels(), QStringList{u"Lock now"_s});
    EXPECT_TRUE(actions->moreButton()->isVisibleTo(actions));
    EXPECT_FALSE(lock->locked.peek());
    EXPECT_TRUE(actions->trigger(u"Lock now"_s));
    EXPECT_TRUE(lock->locked.peek());
}

TEST_F(AppBarActionsTest, WithoutServicesThereIsNoBellAndNoLockEntry)
{
    GlobalAppBarActions* onFeed = actionsAt(u"/home/feed"_s);
    EXPECT_EQ(onFeed->bell(), nullptr);
    EXPECT_EQ(onFeed->menuLabels(), (QStringList{u"Account & security"_s, u"Log out"_s}));
    EXPECT_EQ(actionsAt(u"/home/tests"_s)->moreButton()->isVisibleTo(onFeed), false);
}

TEST_F(AppBarActionsTest, BellShowsTheUnreadCountAndOpensNotifications)
{
    auto centre = withNotificationCentre(1);
    navigator.replaceAll(u"/home/feed"_s);
    GlobalAppBarActions* actions = actionsAt(u"/home/feed"_s);
    ASSERT_NE(actions->bell(), nullptr);
    EXPECT_EQ(actions->bell()->toolTip(), u"Notifications"_s);
    auto* badge = actions->findChild<QMCountBadge*>();
    ASSERT_NE(badge, nullptr);
    settle();
    EXPECT_EQ(badge->shownText(), u"1"_s);
    EXPECT_EQ(badge->accessibleName(), u"1 unread notification"_s);
    centre->unread.set(120);
    settle();
    EXPECT_EQ(badge->shownText(), u"99+"_s);
    EXPECT_EQ(badge->accessibleName(), u"120 unread notifications"_s);
    centre->unread.set(0);
    settle();
    EXPECT_EQ(badge->shownText(), std::nullopt);

    actions->bell()->click();
    EXPECT_EQ(paths(), (QStringList{u"/home/feed"_s, u"/home/notifications"_s}));
}

TEST_F(AppBarActionsTest, AccountEntryOpensTheAccountPageOnTop)
{
    navigator.replaceAll(u"/home/manage"_s);
    GlobalAppBarActions* actions = actionsAt(u"/home/manage"_s);
    EXPECT_TRUE(actions->trigger(u"Account & security"_s));
    EXPECT_EQ(paths(), (QStringList{u"/home/manage"_s, u"/home/account"_s}));
    EXPECT_FALSE(actions->trigger(u"Lock now"_s)); // not an entry here
}

TEST_F(AppBarActionsTest, LogOutWithoutTheSessionServiceDoesNothing)
{
    navigator.replaceAll(u"/home/feed"_s);
    GlobalAppBarActions* actions = actionsAt(u"/home/feed"_s);
    EXPECT_TRUE(actions->trigger(u"Log out"_s));
    settle();
    EXPECT_EQ(paths(), QStringList{u"/home/feed"_s});
}

TEST_F(AppBarActionsTest, TopLevelTestReadsTheBarsOwnPageOnce)
{
    // A navigator whose pages carry a kit app bar, so the hook builds the actions as the
    // application does: while the page is being opened, before it is on the stack.
    auto table = std::make_shared<RouteTable>();
    const auto withBar = [](const RouteContext& route) -> QWidget* {
        auto* page = new QWidget;
        auto* bar = new QMAppBar(route.pattern, {}, page);
        bar->setObjectName(u"bar"_s);
        return page;
    };
    for (const QString& pattern : Routes::patterns())
        table->add(RouteEntry{.pattern = pattern, .binding = nullptr, .view = withBar, .guards = {}});
    table->setUnknown(
        RouteEntry{.pattern = Routes::unknownLink, .binding = nullptr, .view = withBar, .guards = {}});
    Navigator pages(table, registry);
    Navigator::setInstance(&pages);
    GlobalAppBarActions::install();
    pages.resize(1000, 700);
    pages.show();

    pages.replaceAll(u"/home/feed"_s);
    settle();
    auto* feedActions = pages.currentPage()->findChild<GlobalAppBarActions*>();
    ASSERT_NE(feedActions, nullptr);
    EXPECT_EQ(feedActions->menuLabels(), (QStringList{u"Account & security"_s, u"Log out"_s}));
    EXPECT_TRUE(feedActions->moreButton()->isVisibleTo(feedActions));

    pages.push(u"/home/account"_s);
    settle();
    auto* accountActions = pages.currentPage()->findChild<GlobalAppBarActions*>();
    ASSERT_NE(accountActions, nullptr);
    EXPECT_TRUE(accountActions->menuLabels().isEmpty());
    EXPECT_FALSE(accountActions->moreButton()->isVisibleTo(accountActions));

    pages.back();
    settle();
    // The feed's bar kept its first answer.
    EXPECT_EQ(feedActions->menuLabels(), (QStringList{u"Account & security"_s, u"Log out"_s}));
    Navigator::setInstance(&navigator);
}

} // namespace
} // namespace qm::frametest
