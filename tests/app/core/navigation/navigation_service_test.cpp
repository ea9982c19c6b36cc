// Moves by route over a real navigator: the same-route guard of toNamed and offNamed, toRoot and
// backOr around the home feed, results, and the absence of a navigator.
#include "app/core/navigation/navigation_service.h"

#include "app/core/navigation/routes.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include "http_test_support.h"
#include "qt_printers.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using qm::NavigationService;
using qm::Routes;

std::shared_ptr<const qm::RouteTable> navTable()
{
    auto table = std::make_shared<qm::RouteTable>();
    const auto view = [](const qm::RouteContext&) -> QWidget* { return new QWidget; };
    for (const QString& pattern : Routes::patterns())
        table->add(qm::RouteEntry{.pattern = pattern, .binding = nullptr, .view = view, .guards = {}});
    table->setUnknown(
        qm::RouteEntry{.pattern = Routes::unknownLink, .binding = nullptr, .view = view, .guards = {}});
    return table;
}

class NavigationServiceTest : public ::testing::Test
{
protected:
    // Opens `paths` as the page stack, the first replacing everything.
    void stackOf(const QStringList& paths)
    {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (i == 0)
                navigator.replaceAll(paths[i]);
            else
                navigator.push(paths[i]);
        }
    }

    QStringList paths() const
    {
        QStringList out;
        for (const auto& page : navigator.stack())
            out << page.path;
        return out;
    }

    QWidget* top() const { return navigator.currentPage(); }

    qm::ServiceRegistry registry;
    qm::Navigator navigator{navTable(), registry};
    NavigationService nav{&navigator};
};

TEST_F(NavigationServiceTest, ToNamedAndOffNamedDoNothingWhenTheRouteIsAlreadyOnTop)
{
    stackOf({Routes::homeFeed, Routes::testDetailPath("t1")});
    QWidget* testPage = top();

    nav.toNamed(Routes::testDetailPath("t1"));
    nav.offNamed(Routes::testDetailPath("t1"));
    EXPECT_EQ(paths(), (QStringList{"/home/feed", "/home/test/t1"}));
    EXPECT_EQ(top(), testPage); // the very same page, not a fresh one

    nav.toNamed(Routes::testDetailPath("t2"), QVariant(7));
    EXPECT_EQ(paths(), (QStringList{"/home/feed", "/home/test/t1", "/home/test/t2"}));
    EXPECT_EQ(navigator.currentRoute()->arguments, QVariant(7));

    nav.offNamed(Routes::manage);
    EXPECT_EQ(paths(), (QStringList{"/home/feed", "/home/test/t1", "/home/manage"}));

    // Another query is another route.
    nav.toNamed(Routes::manage + QStringLiteral("?tab=2"));
    EXPECT_EQ(paths().last(), QStringLiteral("/home/manage?tab=2"));
}

TEST_F(NavigationServiceTest, ToNamedOpensTheFirstPageOfAnEmptyStack)
{
    nav.toNamed(Routes::homeFeed);
    EXPECT_EQ(paths(), (QStringList{"/home/feed"}));
}

TEST_F(NavigationServiceTest, OffAllNamedReplacesTheWholeStackEvenWithTheSameRoute)
{
    stackOf({Routes::homeFeed, Routes::tests});
    QWidget* before = top();
    nav.offAllNamed(Routes::tests);
    EXPECT_EQ(paths(), (QStringList{"/home/tests"}));
    EXPECT_NE(top(), before);
}

TEST_F(NavigationServiceTest, ToRootReturnsToTheHomeFeedAndOpensTheRouteOnTop)
{
    struct Case
    {
        QStringList stack;
        QString route;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{"/home/feed", "/home/tests", "/home/test/t1"}, "/home/feed", {"/home/feed"}},
        {{"/login"}, "/home/manage", {"/home/feed", "/home/manage"}},
        {{"/home/feed", "/home/groups"}, "/home/manage", {"/home/feed", "/home/manage"}},
        {{"/home", "/home/feed", "/home/groups", "/home/test/t1"},
         "/home/analytics",
         {"/home", "/home/feed", "/home/analytics"}},
        {{"/home", "/home/groups"}, "/home/groups", {"/home/feed", "/home/groups"}},
        {{"/home/test/t1", "/home/test/t1/attempt/a1/result"}, "/home/feed", {"/home/feed"}},
        {{}, "/home/manage", {"/home/feed", "/home/manage"}},
    };
    for (const Case& c : cases) {
        if (c.stack.isEmpty()) {
            qm::Navigator empty(navTable(), registry);
            NavigationService(&empty).toRoot(c.route);
            QStringList out;
            for (const auto& page : empty.stack())
                out << page.path;
            EXPECT_EQ(out, c.expected) << qPrintable(c.route);
            continue;
        }
        stackOf(c.stack);
        nav.toRoot(c.route);
        EXPECT_EQ(paths(), c.expected)
            << qPrintable(c.stack.join(QLatin1Char(' ')) + QStringLiteral(" -> ") + c.route);
    }
}

TEST_F(NavigationServiceTest, ToRootKeepsTheHomeFeedPageItFinds)
{
    stackOf({Routes::homeFeed, Routes::groups});
    QWidget* feed = navigator.stack().front().widget;
    nav.toRoot(Routes::analytics);
    EXPECT_EQ(navigator.stack().front().widget, feed);

    nav.toRoot(Routes::homeFeed);
    EXPECT_EQ(top(), feed);
}

TEST_F(NavigationServiceTest, BackOrGoesBackOrFallsBackThroughToRoot)
{
    struct Case
    {
        QStringList stack;
        QString fallback;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{"/home/feed", "/home/tests"}, "/login", {"/home/feed"}},
        {{"/home/test/t1"}, "/home/feed", {"/home/feed"}},
        {{"/home/feed"}, "/home/feed", {"/home/feed"}},
        {{"/login"}, "/home/flash", {"/home/feed", "/home/flash"}}, // the fallback lands on the home feed
    };
    for (const Case& c : cases) {
        stackOf(c.stack);
        nav.backOr(c.fallback);
        EXPECT_EQ(paths(), c.expected)
            << qPrintable(c.stack.join(QLatin1Char(' ')) + QStringLiteral(" -> ") + c.fallback);
    }
}

TEST_F(NavigationServiceTest, HandsTheResultOfAPageToWhoeverWaitsForIt)
{
    stackOf({Routes::homeFeed});
    auto picked =
        qm::testing::startTask(nav.toNamedForResult(Routes::flash, QVariant(QStringLiteral("args"))));
    EXPECT_EQ(paths(), (QStringList{"/home/feed", "/home/flash"}));
    EXPECT_EQ(navigator.currentRoute()->arguments, QVariant(QStringLiteral("args")));
    EXPECT_FALSE(picked->done);

    nav.backWithResult(QVariant(42));
    qm::testing::spinUntil([picked] { return picked->done; }, 1000);
    ASSERT_TRUE(picked->succeeded());
    EXPECT_EQ(*picked->value, std::optional<QVariant>(QVariant(42)));
    EXPECT_EQ(paths(), (QStringList{"/home/feed"}));

    // Closed another way: none.
    auto closed = qm::testing::startTask(nav.toNamedForResult(Routes::flash));
    nav.backOr(Routes::homeFeed);
    qm::testing::spinUntil([closed] { return closed->done; }, 1000);
    ASSERT_TRUE(closed->succeeded());
    EXPECT_EQ(*closed->value, std::nullopt);

    // On the only page there is nothing to close.
    nav.backWithResult(QVariant(1));
    EXPECT_EQ(paths(), (QStringList{"/home/feed"}));
}

TEST(NavigationServiceInstanceTest, FollowsTheInstalledNavigatorAndDoesNothingWithoutOne)
{
    ASSERT_EQ(qm::Navigator::instance(), nullptr);
    const NavigationService& shared = NavigationService::instance();
    shared.toNamed(Routes::homeFeed);
    shared.offNamed(Routes::homeFeed);
    shared.offAllNamed(Routes::homeFeed);
    shared.backOr(Routes::homeFeed);
    shared.toRoot(Routes::manage);
    shared.backWithResult(QVariant(1));
    auto none = qm::testing::finish(shared.toNamedForResult(Routes::flash));
    ASSERT_TRUE(none->succeeded());
    EXPECT_EQ(*none->value, std::nullopt);

    qm::ServiceRegistry registry;
    {
        qm::Navigator navigator(navTable(), registry);
        qm::Navigator::setInstance(&navigator);
        shared.toRoot(Routes::manage);
        EXPECT_EQ(navigator.currentPath(), Routes::manage);
        EXPECT_EQ(navigator.depth(), 2);
        qm::Navigator::setInstance(nullptr);
    }

    // A service over a navigator that is gone does nothing.
    auto* gone = new qm::Navigator(navTable(), registry);
    const NavigationService over(gone);
    delete gone;
    over.toNamed(Routes::homeFeed);
    over.toRoot(Routes::manage);
}

} // namespace
