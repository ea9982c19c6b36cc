// Pages built before the session's feature switches arrive follow them while they stand: on a
// fresh store (no switches kept on the device) the first pages after a sign-in are built with
// every switch off, and the session warm-up's answer then turns pieces of them on, and a later
// answer off again, with no page built anew. Opened as the app opens them: the route table and
// bindings over the fake service.
#include "app/core/attempts/analytics_service.h"
#include "app/core/common/kept_alive.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/features/shell/controllers/shell_controller.h"
#include "app/routes/app_pages.h"
#include "box_settle.h"
#include "demo_navigation.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/guided_study_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/library_tutors_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/api/tutoring_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "request_settle.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "unguarded_routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using qm::test::DemoHome;

QCoro::Task<qm::api::UserProfile> liveStudentProfile()
{
    qm::api::UserProfile profile;
    profile.roles = std::vector<QString>{QStringLiteral("STUDENT")};
    co_return profile;
}

QCoro::Task<bool> liveSignedOut() { co_return true; }

class LiveSwitches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qm::FeatureFlagService::resetRunAnswerForTests();
        _transport = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        qm::ServiceRegistry& registry = screen.registry();
        registry.put<qm::api::NavigationApi>(std::make_shared<qm::api::NavigationApi>(_transport), {}, true);
        registry.put<qm::api::TestsApi>(std::make_shared<qm::api::TestsApi>(_transport), {}, true);
        registry.put(std::make_shared<qm::WayfindingService>(registry.find<qm::api::NavigationApi>()), {}, true);
        registry.put(std::make_shared<qm::SpaceService>(std::make_shared<qm::api::SpacesApi>(_transport)), {}, true);
        registry.put(std::make_shared<qm::ContentHierarchyService>(
                         std::make_shared<qm::api::CoursesApi>(_transport),
                         std::make_shared<qm::api::ModulesApi>(_transport),
                         std::make_shared<qm::api::SubtopicsApi>(_transport),
                         std::make_shared<qm::api::KnowledgePointsApi>(_transport), _transport),
                     {}, true);
        registry.put(std::make_shared<qm::AnalyticsService>(std::make_shared<qm::api::AnalyticsApi>(_transport)),
                     {}, true);
        registry.put(std::make_shared<qm::LibraryTutorsService>(std::make_shared<qm::api::LibraryTutorsApi>(_transport),
                                                                std::make_shared<qm::api::TutoringApi>(_transport)),
                     {}, true);
        registry.put(std::make_shared<qm::GuidedStudyService>(std::make_shared<qm::api::GuidedStudyApi>(_transport)),
                     {}, true);
        // A fresh store: the switches' key has never been written on this device.
        _box = qm::KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        registry.put(std::make_shared<qm::FeatureFlagService>(std::make_shared<qm::api::FeatureFlagsApi>(_transport),
                                                              *_box),
                     {}, true);
        _warmup = registry.put(std::make_shared<qm::SessionWarmupService>(
                                   qm::SessionWarmupService::Options{.registry = &registry, .clock = &screen.clock()}),
                               {}, true);
        screen.setRoutes(qm::test::unguardedAppRoutes(), qm::AppPages::unknownLink());
        qm::test::installNavigationDemo(screen.service(), DemoHome::studentFull);
        serve({});
    }

    void TearDown() override
    {
        qm::test::endRequests(screen, _network);
        qm::KeptAlive::releaseAll();
        qm::testing::settleBox(*_box);
        qm::FeatureFlagService::resetRunAnswerForTests();
    }

    // The server's switch list holds exactly these, on.
    void serve(const QStringList& on)
    {
        QJsonArray flags;
        for (const QString& name : on)
            flags.append(QJsonObject{{"key", name}, {"enabled", true}});
        screen.service().json("GET", "/api/v1/feature-flags", 200,
                              QJsonDocument(QJsonObject{{"flags", flags}}));
    }

    // One session warm-up to its end. The stored copy is written behind the box's pause, which
    // the harness's clock holds: the clock moves on while it waits.
    bool warmUp()
    {
        auto probe = qm::testing::watch(_warmup->warmUp());
        return screen.waitUntil([&] {
            if (!probe->done && screen.fakeClock()) screen.fakeClock()->advance(std::chrono::milliseconds(200));
            return probe->done;
        });
    }

    // The shell needs its controller: the tab shell as a signed-in student opens it.
    void registerShell()
    {
        qm::ShellController::Deps deps;
        deps.fetchMe = liveStudentProfile;
        deps.logout = liveSignedOut;
        deps.toNamed = [this](const QString& route) { screen.navigator().push(route); };
        deps.offAllNamed = [this](const QString& route) { screen.navigator().replaceAll(route); };
        screen.registry().put<qm::ShellController>(std::make_shared<qm::ShellController>(deps));
    }

    // A manage tab with the destinations the hub keeps only while their switches are on.
    void serveManageTab()
    {
        const auto destination = [](const char* key, const char* label) {
            return QJsonObject{{"key", key}, {"label", label}, {"because", QJsonArray{}}};
        };
        const QJsonArray tabs{
            QJsonObject{{"key", "home"}, {"label", "Home"}, {"destinations", QJsonArray{}}},
            QJsonObject{{"key", "manage"},
                        {"label", "Manage"},
                        {"destinations", QJsonArray{destination("people", "People & roles"),
                                                    destination("subscriptions", "Subscription")}}}};
        screen.service().json("GET", "/api/v1/me/navigation", 200,
                              QJsonDocument(QJsonObject{{"tabs", tabs}}));
    }

    QTemporaryDir _folder;
    std::unique_ptr<qm::KeyValueBox> _box; // outlives the registry's switch service
    QNetworkAccessManager _network;
    qm::test::ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<qm::SessionWarmupService> _warmup;
};

// The chat entry of a page's bar, found whether or not the page is the one on top.
QWidget* liveChatEntryOf(QWidget* page)
{
    return page ? page->findChild<QWidget*>(QStringLiteral("chatInboxButton")) : nullptr;
}

// Shown in its page (a page under the top one is laid out again only when it shows).
bool liveEntryShows(QWidget* page)
{
    QWidget* entry = liveChatEntryOf(page);
    return entry && entry->isVisibleTo(page) && entry->maximumWidth() > 0;
}

} // namespace

// The four bars that carry the chat entry, stacked as a user opens them one over the other
// before the warm-up has answered: none shows it; the answer with "chat" on shows it on every
// one of them, and a later answer without it takes it away again, each page the same widget.
TEST_F(LiveSwitches, TheChatEntryFollowsTheSwitchOnEveryBarThatCarriesIt)
{
    const QStringList paths{qm::Routes::homeFeed, qm::Routes::groups, qm::Routes::manage, qm::Routes::analytics};
    std::vector<QPointer<QWidget>> pages;
    std::vector<QPointer<QWidget>> entries;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(pages.empty() ? screen.open(path) : screen.push(path));
        ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == path; }));
        pages.emplace_back(screen.page());
        entries.emplace_back(liveChatEntryOf(screen.page()));
        ASSERT_TRUE(entries.back()) << "the bar carries the chat entry";
        screen.settle();
        EXPECT_FALSE(liveEntryShows(pages.back())) << "no switches on this device yet";
        EXPECT_EQ(entries.back()->width(), 0) << "no space while chat is off";
    }

    serve({QStringLiteral("chat")});
    ASSERT_TRUE(warmUp());
    ASSERT_TRUE(screen.waitUntil([&] {
        for (const auto& page : pages)
            if (!liveEntryShows(page)) return false;
        return true;
    })) << "every bar shows the entry once the warm-up answered";
    EXPECT_TRUE(screen.find("chatInboxIcon")) << "the page on top shows it";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        ASSERT_TRUE(pages[i]) << "the page stands";
        EXPECT_EQ(liveChatEntryOf(pages[i]), entries[i].data()) << "the same entry, not a page built anew";
    }

    serve({});
    ASSERT_TRUE(warmUp());
    ASSERT_TRUE(screen.waitUntil([&] {
        for (const auto& page : pages)
            if (liveEntryShows(page)) return false;
        return true;
    })) << "turning chat off takes the entry away";
    EXPECT_FALSE(screen.find("chatInboxIcon"));
    for (const auto& entry : entries) {
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->width(), 0);
    }

    // And back: the home at the bottom of the stack shows it again when it is on top.
    serve({QStringLiteral("chat")});
    ASSERT_TRUE(warmUp());
    while (screen.navigator().canGoBack())
        screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::homeFeed; }));
    ASSERT_TRUE(screen.waitFor("chatInboxIcon"));
    EXPECT_EQ(screen.page(), pages.front().data());
}

// Other pieces shown only while a switch is on, each on a page built before the warm-up: it
// comes with the answer that turns its switch on and goes with the one that turns it off.
TEST_F(LiveSwitches, PiecesShownWhileASwitchIsOnComeAndGoWithTheWarmUp)
{
    const struct
    {
        const char* what;
        QString route;
        QString piece;
        QStringList on;
    } cases[] = {
        {"the home's tutoring card", qm::Routes::homeFeed, QStringLiteral("home-tutoring"),
         {QStringLiteral("library_tutors")}},
        {"the progress page's study plans", qm::Routes::analytics, QStringLiteral("study-feed"),
         {QStringLiteral("guided-study")}},
        {"the manage hub's subscription card (credits answered in this run)", qm::Routes::manage,
         QStringLiteral("manage-card-subscriptions"), {QStringLiteral("credits_wallet")}},
        {"the tab shell's subscription action", qm::Routes::home, QStringLiteral("shell-subscription"),
         {QStringLiteral("credits_wallet")}},
    };
    serveManageTab();
    registerShell();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(screen.open(c.route));
        ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == c.route && screen.page(); }));
        const QPointer<QWidget> page = screen.page();
        screen.settle();
        EXPECT_FALSE(screen.find(c.piece)) << "switched off";

        serve(c.on);
        ASSERT_TRUE(warmUp());
        EXPECT_TRUE(screen.waitFor(c.piece)) << "shown once the answer turned it on";
        EXPECT_EQ(screen.page(), page.data()) << "the same page";

        serve({});
        ASSERT_TRUE(warmUp());
        EXPECT_TRUE(screen.waitUntil([&] { return !screen.find(c.piece); })) << "gone with the switch";
        EXPECT_EQ(screen.page(), page.data());
        qm::FeatureFlagService::resetRunAnswerForTests();
    }
}
