// A page refused by its feature switch, opened as the app opens it (the route table with its
// feature gates, the bindings, over the demo service): every gate whose fallback is the tab shell
// ends on the home feed, as the shell's Home tab leads there, never on the shell's "Home is
// coming soon." placeholder; the shell opened as asked keeps its placeholder.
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

    QStringList _refusedToShell;
};

} // namespace

TEST_F(RefusedPages, EveryPageRefusedToTheShellLandsOnTheHomeFeed)
{
    // The five avatar and name pages; none of them takes a parameter, so each opens by its pattern.
    ASSERT_EQ(_refusedToShell,
              (QStringList{Routes::accountProfile, Routes::accountProfileBuild, Routes::accountProfilePicture,
                           Routes::adminAvatarPictures, Routes::accountName}));
    const QString placeholder = qm::PlaceholderView::messageFor(QStringLiteral("Home"));
    for (const QString& refused : _refusedToShell) {
        SCOPED_TRACE(refused.toStdString());
        ASSERT_TRUE(screen.open(Routes::homeFeed)); // from where a person comes
        ASSERT_TRUE(screen.waitFor("homeView"));
        clearNotices();
        screen.navigator().push(refused);
        ASSERT_TRUE(screen.waitUntil([&] {
            return stackPatterns() == QStringList{Routes::homeFeed, Routes::home, Routes::homeFeed};
        })) << stackPatterns().join(u" > ").toStdString();
        ASSERT_TRUE(screen.waitFor("home-body")) << "the home feed's list shows";
        EXPECT_FALSE(screen.find("shell-ready"));
        screen.settle();
        EXPECT_TRUE(noticeText().isEmpty()) << "refused without a word: " << noticeText().toStdString();
        // Under it, the shell with its Home tab chosen.
        auto controller = screen.registry().findOrNull<qm::ShellController>();
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->selectedIndex.value(), qm::ShellController::homeIndex);
        for (QLabel* label : screen.navigator().currentPage()->findChildren<QLabel*>())
            EXPECT_NE(label->text(), placeholder);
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
