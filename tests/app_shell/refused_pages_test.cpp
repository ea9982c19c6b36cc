// A page refused by its feature switch, opened as the app opens it (the route table with its
// feature gates, the bindings, over the demo service): every gate whose fallback is the tab shell
// ends on the home feed the person came from, as the Home tab leads there, never on the shell's
// "Home is coming soon." placeholder, and with nothing left above or below the feed that they
// never opened; the shell opened as asked keeps its placeholder.
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/shell/controllers/shell_controller.h"
#include "app/features/unknown_link/views/unknown_link_view.h"
#include "app/routes/app_pages.h"
#include "app/routes/route_guards.h"
#include "demo_data.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "staff_screen_rig.h"

#include <QJsonObject>
#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using qm::Routes;

// Every switch the gates of the table read, off.
QJsonObject gatedSwitchesOff()
{
    return QJsonObject{{qm::switches::avatars, false},
                       {qm::switches::avatarPictures, false},
                       {qm::switches::nameVisibility, false}};
}

class RefusedPages : public qm::test::StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("shell"));
        keepSwitches(gatedSwitchesOff());
        signInAs(qm::test::demoStudentEmail);
        startSession(QStringLiteral("demo-student"), rolesOf({QStringLiteral("STUDENT")}));
        qm::ServiceRegistry& registry = screen.registry();
        auto navigation = std::make_shared<qm::api::NavigationApi>(transport);
        registry.put(navigation, {}, true);
        registry.put(std::make_shared<qm::api::TestsApi>(transport), {}, true);
        registry.put(std::make_shared<qm::WayfindingService>(navigation), {}, true);
        // The app's table, its gates reading the switches above; the sign-in guard (tested on its
        // own) is left out, as the session here holds no stored token.
        std::vector<qm::RouteEntry> entries = qm::AppPages::routes(&registry);
        for (qm::RouteEntry& entry : entries)
            std::erase_if(entry.guards, [](const std::shared_ptr<qm::RouteGuard>& guard) {
                return dynamic_cast<qm::AuthGuardMiddleware*>(guard.get()) != nullptr;
            });
        _refusedToShell = refusedToShell(entries);
        screen.setRoutes(std::move(entries), qm::AppPages::unknownLink());
    }

    // The gated routes whose gate falls back to the tab shell.
    static QStringList refusedToShell(const std::vector<qm::RouteEntry>& entries)
    {
        QStringList patterns;
        for (const qm::RouteEntry& entry : entries)
            for (const auto& guard : entry.guards)
                if (const auto* gate = dynamic_cast<const qm::FeatureGateMiddleware*>(guard.get());
                    gate && gate->fallback() == Routes::home)
                    patterns << entry.pattern;
        return patterns;
    }

    QStringList stackPatterns()
    {
        QStringList patterns;
        for (const qm::Navigator::PageInfo& page : screen.navigator().stack())
            patterns << page.pattern;
        return patterns;
    }

    // The registry scope of the page on top (0 for none).
    quint64 topScope()
    {
        const auto pages = screen.navigator().stack();
        return pages.empty() ? 0 : pages.back().scope;
    }

    // The page refused: waits until the home feed alone is on the stack, `feedScope` the feed's
    // page when it must be the one the person left (0: any feed page), its list shown, without a
    // word, and nowhere the shell's placeholder.
    void expectBackOnTheFeed(quint64 feedScope)
    {
        ASSERT_TRUE(screen.waitUntil([&] {
            return stackPatterns() == QStringList{Routes::homeFeed} &&
                   (feedScope == 0 || topScope() == feedScope);
        })) << stackPatterns().join(u" > ").toStdString();
        ASSERT_TRUE(screen.waitFor("home-body")) << "the home feed's list shows";
        screen.settle();
        EXPECT_EQ(stackPatterns(), QStringList{Routes::homeFeed}) << "nothing pushed after the settle";
        EXPECT_FALSE(screen.find("shell-ready"));
        EXPECT_FALSE(screen.registry().findOrNull<qm::ShellController>()) << "the shell left with its page";
        EXPECT_TRUE(noticeText().isEmpty()) << "refused without a word: " << noticeText().toStdString();
        const QString placeholder = qm::PlaceholderView::messageFor(QStringLiteral("Home"));
        for (QLabel* label : screen.navigator().currentPage()->findChildren<QLabel*>())
            EXPECT_NE(label->text(), placeholder);
        // Back does what it does on the feed, the first page: nothing.
        const quint64 feed = topScope();
        EXPECT_FALSE(screen.navigator().back());
        screen.settle();
        EXPECT_EQ(stackPatterns(), QStringList{Routes::homeFeed});
        EXPECT_EQ(topScope(), feed);
    }

    QStringList _refusedToShell;
};

} // namespace

TEST_F(RefusedPages, EveryPageRefusedToTheShellLandsOnTheHomeFeed)
{
    // The five avatar and name pages; none of them takes a parameter, so each opens by its pattern.
    ASSERT_EQ(_refusedToShell,
              (QStringList{Routes::accountProfile, Routes::accountProfileBuild, Routes::accountProfilePicture,
                           Routes::adminAvatarPictures, Routes::accountName}));
    for (const QString& refused : _refusedToShell) {
        SCOPED_TRACE(refused.toStdString());
        ASSERT_TRUE(screen.open(Routes::homeFeed)); // from where a person comes
        ASSERT_TRUE(screen.waitFor("homeView"));
        const quint64 feed = topScope();
        clearNotices();
        screen.navigator().push(refused);
        expectBackOnTheFeed(feed);
    }
}

TEST_F(RefusedPages, ARefusedPageLeadsBackToTheFeedBelowOrInPlaceOfIt)
{
    // Tapped on a page over the feed: back to that feed, as the Home tab goes.
    ASSERT_TRUE(screen.open(Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("homeView"));
    const quint64 feed = topScope();
    // A page over the feed, where the refused page is tapped (one without a route stands in).
    screen.navigator().pushView([](const qm::RouteContext&) { return new QWidget; });
    ASSERT_EQ(stackPatterns(), (QStringList{Routes::homeFeed, QString()}));
    screen.navigator().push(Routes::accountProfile);
    {
        SCOPED_TRACE("over a page over the feed");
        expectBackOnTheFeed(feed);
    }

    // Opened as the first page (a link): the feed stands in its place.
    screen.navigator().replaceAll(Routes::accountName);
    {
        SCOPED_TRACE("as the first page");
        expectBackOnTheFeed(0);
    }
}

// The wallet falls back to the home feed itself: asked for from the feed, the person stays on the
// feed they are on, told why, with no second feed above it.
TEST_F(RefusedPages, CreditsRefusedFromTheFeedLeaveThePersonOnIt)
{
    ASSERT_TRUE(screen.open(Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("homeView"));
    const quint64 feed = topScope();
    clearNotices();
    for (const QString& refused : {Routes::wallet, Routes::subscriptions}) {
        SCOPED_TRACE(refused.toStdString());
        screen.navigator().push(refused);
        ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == QStringLiteral("Credits are not available yet."); }));
        EXPECT_EQ(stackPatterns(), QStringList{Routes::homeFeed});
        EXPECT_EQ(topScope(), feed);
        clearNotices();
    }
}

TEST_F(RefusedPages, TheShellOpenedAsAskedKeepsItsPlaceholder)
{
    ASSERT_TRUE(screen.open(Routes::homeFeed));
    ASSERT_TRUE(screen.push(Routes::home));
    ASSERT_TRUE(screen.waitFor("shell-ready"));
    screen.settle();
    EXPECT_EQ(stackPatterns(), (QStringList{Routes::homeFeed, Routes::home}));
    const auto labels = screen.page()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->isVisible() && label->text() == qm::PlaceholderView::messageFor(QStringLiteral("Home"));
    }));
}
