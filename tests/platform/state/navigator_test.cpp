#include "platform/state/binding.h"
#include "platform/state/controller.h"
#include "platform/state/navigator.h"
#include "task_probe.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qm {
namespace {

bool navWaitFor(const std::function<bool()>& done, int timeoutMs = 2000)
{
    return qm::testing::spinUntil(done, timeoutMs);
}

class PageController : public Controller
{
public:
    PageController(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    void onInit() override { _log->push_back(_name + ":init"); }
    void onReady() override { _log->push_back(_name + ":ready"); }
    void onClose() override { _log->push_back(_name + ":close"); }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

class KeptController : public PageController
{
public:
    using PageController::PageController;
};

class NavToGuard : public RouteGuard
{
public:
    explicit NavToGuard(QString to) : _to(std::move(to)) {}
    std::optional<QString> redirect(const QString&) override { return _to; }

private:
    QString _to;
};

QCoro::Task<> navAwaitResult(Navigator* nav, QString path, QVariant args, std::optional<QVariant>* out,
                             bool* done)
{
    *out = co_await nav->pushForResult(path, args);
    *done = true;
}

class NavigatorTest : public ::testing::Test
{
protected:
    NavigatorTest()
    {
        auto pageView = [this](const RouteContext& route) -> QWidget* {
            auto* label = new QLabel(route.path);
            label->setObjectName(route.pattern);
            seenArguments.push_back(route.arguments);
            // A view looks its controller up; tagged by the route's id where it has one.
            registry.find<PageController>(pageTag(route));
            return label;
        };
        auto plainBinding = makeBinding([this](const RouteContext& route) { controllerBinding(route); });
        auto keptBinding = makeBinding([this](const RouteContext& route) {
            controllerBinding(route);
            registry.put(std::make_shared<KeptController>(&log, "kept"), {}, true);
        });
        auto add = [&](const char* pattern, std::shared_ptr<Binding> binding) {
            RouteEntry entry;
            entry.pattern = QString::fromUtf8(pattern);
            entry.binding = std::move(binding);
            entry.view = pageView;
            entries.push_back(std::move(entry));
        };
        add("/a", plainBinding);
        add("/b", plainBinding);
        add("/item/:id", plainBinding);
        add("/kept", keptBinding);
        add("/broken", makeBinding([](const RouteContext&) { throw std::runtime_error("binding failed"); }));
        add("/gated", plainBinding);
        entries.back().guards.push_back(std::make_shared<NavToGuard>(QStringLiteral("/item/9?from=gate")));
        RouteEntry unknown;
        unknown.pattern = QStringLiteral("/unknown-link");
        unknown.view = [](const RouteContext& route) -> QWidget* {
            auto* label = new QLabel(route.path);
            label->setObjectName(QStringLiteral("unknown"));
            return label;
        };
        nav =
            std::make_unique<Navigator>(std::make_shared<RouteTable>(std::move(entries), unknown), registry);
        nav->setRoutingCallback([this](const QString& pattern, const QString& path) {
            routed.push_back(pattern + QLatin1Char(' ') + path);
        });
        nav->resize(320, 240);
    }

    // One controller per page kind and id: tagged by the id, or by the pattern without one.
    static QString pageTag(const RouteContext& route)
    {
        return route.param(QStringLiteral("id"), route.pattern);
    }

    void controllerBinding(const RouteContext& route)
    {
        const std::string name =
            QString(route.pattern + QLatin1Char('#') + route.param(QStringLiteral("id"))).toStdString();
        registry.lazyPut<PageController>(
            [this, name] { return std::make_shared<PageController>(&log, name); }, pageTag(route));
    }

    std::vector<QString> paths() const
    {
        std::vector<QString> result;
        for (const auto& page : nav->stack())
            result.push_back(page.path);
        return result;
    }

    // Destroyed in reverse order: the navigator first, then the registry (whose controllers
    // still write to the log while they close), then what they wrote to.
    std::vector<std::string> log;
    std::vector<QString> routed;
    std::vector<QVariant> seenArguments;
    ServiceRegistry registry;
    std::vector<RouteEntry> entries;
    std::unique_ptr<Navigator> nav;
};

TEST_F(NavigatorTest, PushShowsOnlyTheTopPageAndBackReturns)
{
    nav->replaceAll(QStringLiteral("/a"));
    nav->push(QStringLiteral("/b"), QVariant(5));
    EXPECT_EQ(paths(), (std::vector<QString>{QStringLiteral("/a"), QStringLiteral("/b")}));
    EXPECT_EQ(nav->currentPattern(), QStringLiteral("/b"));
    ASSERT_NE(nav->currentRoute(), nullptr);
    EXPECT_EQ(nav->currentRoute()->arguments, QVariant(5));
    EXPECT_TRUE(nav->canGoBack());
    nav->show();
    EXPECT_TRUE(nav->currentPage()->isVisible());
    EXPECT_FALSE(nav->stack()[0].widget->isVisible());

    EXPECT_TRUE(nav->back());
    EXPECT_EQ(nav->currentPath(), QStringLiteral("/a"));
    EXPECT_TRUE(nav->currentPage()->isVisible());
    EXPECT_FALSE(nav->canGoBack());
    EXPECT_FALSE(nav->back()); // the only page stays
    EXPECT_EQ(routed, (std::vector<QString>{
                          QStringLiteral("/a /a"), QStringLiteral("/b /b"), QStringLiteral("/a /a")}));
}

// A page without a route stands on the stack like any other, in a scope of its own, with an empty
// path and pattern; back closes it and its controllers. A view that throws opens nothing.
TEST_F(NavigatorTest, APageWithoutARouteIsPushedAndClosedByBack)
{
    nav->replaceAll(QStringLiteral("/a"));
    routed.clear();
    QWidget* shown = nullptr;
    nav->pushView([&](const RouteContext& route) -> QWidget* {
        EXPECT_EQ(route.navigator, nav.get());
        EXPECT_NE(route.scope, 0u);
        route.services().lazyPut<PageController>([this] { return std::make_shared<PageController>(&log, "viewer"); },
                                                 QStringLiteral("viewer"));
        route.find<PageController>(QStringLiteral("viewer"));
        shown = new QLabel(QStringLiteral("picture"));
        return shown;
    });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_EQ(nav->currentPage(), shown);
    EXPECT_EQ(nav->currentPattern(), QString());
    EXPECT_EQ(nav->currentPath(), QString());
    EXPECT_TRUE(nav->canGoBack());
    EXPECT_EQ(routed, (std::vector<QString>{QStringLiteral(" ")}));
    nav->show();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(nav->stack()[0].widget->isVisible());

    log.clear();
    EXPECT_TRUE(nav->back());
    EXPECT_EQ(nav->currentPath(), QStringLiteral("/a"));
    EXPECT_TRUE(nav->currentPage()->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"viewer:close"}));

    nav->pushView([](const RouteContext&) -> QWidget* { throw std::runtime_error("no picture"); });
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EQ(nav->currentPath(), QStringLiteral("/a"));
    nav->pushView({});
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(NavigatorTest, PushForResultResumesWithTheResultOrNone)
{
    nav->replaceAll(QStringLiteral("/a"));
    std::optional<QVariant> result;
    bool done = false;
    navAwaitResult(nav.get(), QStringLiteral("/b"), QVariant(QStringLiteral("in")), &result, &done);
    EXPECT_EQ(nav->currentPath(), QStringLiteral("/b"));
    EXPECT_FALSE(done);
    nav->back(QVariant(42));
    ASSERT_TRUE(navWaitFor([&] { return done; }));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QVariant(42));

    // Closed without a result: by back(), by replace, by replaceAll.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        done = false;
        result = QVariant(-1);
        navAwaitResult(nav.get(), QStringLiteral("/b"), {}, &result, &done);
        if (way == 0) nav->back();
        if (way == 1) nav->replace(QStringLiteral("/a"));
        if (way == 2) nav->replaceAll(QStringLiteral("/a"));
        ASSERT_TRUE(navWaitFor([&] { return done; }));
        EXPECT_FALSE(result.has_value());
    }
}

TEST_F(NavigatorTest, ClosingAPageRemovesItsScopeButNotPermanentRegistrations)
{
    nav->replaceAll(QStringLiteral("/item/1"));
    nav->push(QStringLiteral("/item/2"));
    nav->push(QStringLiteral("/kept"));
    // Two pages of one route with different ids hold two controllers.
    EXPECT_TRUE(registry.isConstructed<PageController>(QStringLiteral("1")));
    EXPECT_TRUE(registry.isConstructed<PageController>(QStringLiteral("2")));
    EXPECT_TRUE(registry.isConstructed<KeptController>());

    log.clear();
    nav->back();
    EXPECT_EQ(log, (std::vector<std::string>{"/kept#:close"}));
    EXPECT_TRUE(registry.isRegistered<KeptController>());
    nav->back();
    EXPECT_EQ(log.back(), "/item/:id#2:close");
    EXPECT_FALSE(registry.isRegistered<PageController>(QStringLiteral("2")));
    EXPECT_TRUE(registry.isRegistered<PageController>(QStringLiteral("1")));
}

TEST_F(NavigatorTest, ReplaceAllClosesEveryPageBeforeTheNewBindingRuns)
{
    nav->replaceAll(QStringLiteral("/a"));
    nav->push(QStringLiteral("/b"));
    nav->push(QStringLiteral("/item/7"));
    log.clear();
    nav->replaceAll(QStringLiteral("/a"));
    EXPECT_EQ(paths(), (std::vector<QString>{QStringLiteral("/a")}));
    // The old "/a" controller closed, then a fresh one was built for the new page.
    EXPECT_EQ(log, (std::vector<std::string>{"/item/:id#7:close", "/b#:close", "/a#:close", "/a#:init"}));
}

TEST_F(NavigatorTest, BackOrToRootAndPopUntil)
{
    nav->replaceAll(QStringLiteral("/a"));
    nav->backOr(QStringLiteral("/b")); // nothing below: replaced by the fallback
    EXPECT_EQ(paths(), (std::vector<QString>{QStringLiteral("/b")}));
    nav->push(QStringLiteral("/a"));
    nav->backOr(QStringLiteral("/kept")); // something below: plain back
    EXPECT_EQ(paths(), (std::vector<QString>{QStringLiteral("/b")}));

    nav->push(QStringLiteral("/item/1"));
    nav->push(QStringLiteral("/a"));
    nav->push(QStringLiteral("/item/2"));
    nav->popUntil([](const Navigator::PageInfo& page) {
        return page.pattern == QStringLiteral("/item/:id") && page.path.endsWith(QLatin1Char('1'));
    });
    EXPECT_EQ(paths(), (std::vector<QString>{QStringLiteral("/b"), QStringLiteral("/item/1")}));
    routed.clear();
    nav->toRoot();
    EXPECT_EQ(paths(), (std::vector<QString>{QStringLiteral("/b")}));
    EXPECT_EQ(routed, (std::vector<QString>{QStringLiteral("/b /b")}));
    routed.clear();
    nav->toRoot(); // already at the root: no change reported
    EXPECT_TRUE(routed.empty());
}

TEST_F(NavigatorTest, UnknownPathsAndFailingBindingsOpenTheUnknownEntry)
{
    nav->replaceAll(QStringLiteral("/nowhere"), QVariant(1));
    EXPECT_EQ(nav->currentPattern(), QStringLiteral("/unknown-link"));
    EXPECT_EQ(nav->currentPath(), QStringLiteral("/nowhere"));
    EXPECT_TRUE(nav->stack().back().unknown);
    EXPECT_FALSE(nav->currentRoute()->arguments.isValid());
    EXPECT_EQ(nav->currentRoute()->redirects, 0);

    // A guard's redirect opens its target without the arguments; the refused page never builds.
    nav->push(QStringLiteral("/gated"), QVariant(3));
    EXPECT_EQ(nav->currentPattern(), QStringLiteral("/item/:id"));
    EXPECT_EQ(nav->currentRoute()->params.value(QStringLiteral("from")), QStringLiteral("gate"));
    EXPECT_FALSE(nav->currentRoute()->arguments.isValid());
    EXPECT_EQ(nav->currentRoute()->redirects, 1); // the page knows it stands in for another
    EXPECT_FALSE(registry.isRegistered<PageController>(QStringLiteral("/gated")));
    // Refused again from the page it falls back to: the person stays on it, with no second copy
    // above it, and an awaited push answers nothing.
    const int depth = nav->depth();
    QWidget* fallback = nav->currentPage();
    nav->push(QStringLiteral("/gated"));
    std::optional<QVariant> answer = QVariant(1);
    bool answered = false;
    navAwaitResult(nav.get(), QStringLiteral("/gated"), {}, &answer, &answered);
    EXPECT_EQ(nav->depth(), depth);
    EXPECT_EQ(nav->currentPage(), fallback);
    ASSERT_TRUE(navWaitFor([&] { return answered; }));
    EXPECT_FALSE(answer.has_value());
    nav->back();

    nav->push(QStringLiteral("/broken"));
    EXPECT_EQ(nav->currentPattern(), QStringLiteral("/unknown-link"));
    EXPECT_EQ(nav->currentPage()->objectName(), QStringLiteral("unknown"));
    EXPECT_EQ(nav->depth(), 2);
}

TEST_F(NavigatorTest, ControllersGetOnReadyAfterTheFirstFrame)
{
    std::vector<QString> ready;
    QObject::connect(nav.get(), &Navigator::pageReady,
                     [&ready](QWidget*, const QString& path) { ready.push_back(path); });
    nav->replaceAll(QStringLiteral("/a"));
    EXPECT_EQ(log, (std::vector<std::string>{"/a#:init"})); // not ready before a frame
    nav->show();
    ASSERT_TRUE(navWaitFor([&] { return !ready.empty(); }));
    EXPECT_EQ(ready, (std::vector<QString>{QStringLiteral("/a")}));
    EXPECT_EQ(log, (std::vector<std::string>{"/a#:init", "/a#:ready"}));
    EXPECT_TRUE(nav->stack().back().ready);

    // A controller constructed later in a page that is already on screen gets onReady too.
    log.clear();
    {
        ScopeGuard scope(registry, nav->stack().back().scope);
        registry.lazyPut<PageController>([this] { return std::make_shared<PageController>(&log, "late"); },
                                         QStringLiteral("late"));
    }
    registry.find<PageController>(QStringLiteral("late"));
    ASSERT_TRUE(navWaitFor([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"late:init", "late:ready"}));
}

TEST_F(NavigatorTest, PagesThatCannotPaintAreReadyAfterTheFallback)
{
    nav->replaceAll(QStringLiteral("/a")); // the navigator is never shown
    nav->push(QStringLiteral("/b"));
    qm::testing::drainEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"/a#:init", "/b#:init"}));
    ASSERT_TRUE(navWaitFor([&] { return log.size() == 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"/a#:init", "/b#:init", "/a#:ready", "/b#:ready"}));
    qm::testing::drainEvents();
    EXPECT_EQ(log.size(), 4u); // once only
}

TEST_F(NavigatorTest, InstanceIsWhatTheRootInstalled)
{
    EXPECT_EQ(Navigator::instance(), nullptr);
    Navigator::setInstance(nav.get());
    EXPECT_EQ(Navigator::instance(), nav.get());
    EXPECT_EQ(OverlayLayer::current(), nav->overlays());
    nav.reset();
    EXPECT_EQ(Navigator::instance(), nullptr);
    EXPECT_EQ(OverlayLayer::current(), nullptr);
}

} // namespace
} // namespace qm
