// The shell's screens opened through the screen harness against the fake service: the home
// feed (student and tutor, full and empty, failed, offline with saved data), the manage hub,
// the tab shell's width rule and tab clamping, the unknown-link page, the splash page and the
// update prompt. Every state worth looking at is saved as a shot under shots/shell/.
#include "app/core/attempts/analytics_service.h"
#include "app/core/common/kept_alive.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/app_navigation_rail.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/organisation/timetable/timetable_service.h"
#include "app/core/screen/leave_check.h"
#include "app/core/shared_ui/update_dialog.h"
#include "app/core/updater/update_service.h"
#include "app/features/home/controllers/home_controller.h"
#include "app/features/shell/controllers/shell_controller.h"
#include "app/features/shell/views/shell_view.h"
#include "app/features/splash/controllers/splash_controller.h"
#include "app/routes/app_pages.h"
#include "box_switches.h"
#include "demo_navigation.h"
#include "platform/state/overlays.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/api/timetable_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "raw_keys.h"
#include "request_settle.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "widgets/qm_button.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_text_field.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <future>
#include <set>

#include <gtest/gtest.h>

namespace {

using qm::test::DemoHome;

// The application's routes without guards (the guards have tests of their own).
std::vector<qm::RouteEntry> unguardedRoutes()
{
    std::vector<qm::RouteEntry> entries = qm::AppPages::routes();
    for (qm::RouteEntry& entry : entries)
        entry.guards.clear();
    return entries;
}

QString shotName(const char* name) { return QStringLiteral("shell/") + QLatin1String(name); }

QCoro::Task<qm::api::UserProfile> profileWith(QStringList roles)
{
    qm::api::UserProfile profile;
    profile.roles = std::vector<QString>(roles.begin(), roles.end());
    co_return profile;
}

QCoro::Task<bool> signedOut() { co_return true; }

class ShellScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _transport = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        qm::ServiceRegistry& registry = screen.registry();
        registry.put<qm::api::NavigationApi>(std::make_shared<qm::api::NavigationApi>(_transport), {}, true);
        registry.put<qm::api::TestsApi>(std::make_shared<qm::api::TestsApi>(_transport), {}, true);
        _wayfinding = registry.put<qm::WayfindingService>(
            std::make_shared<qm::WayfindingService>(registry.find<qm::api::NavigationApi>()), {}, true);
        screen.setRoutes(unguardedRoutes(), qm::AppPages::unknownLink());
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/shell"));
    }

    // Light and dark, wide and narrow; every shot must be written.
    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(shotName(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }

    void TearDown() override
    {
        qm::test::endRequests(screen, _network);
        qm::KeptAlive::releaseAll();
    }

    void demo(DemoHome home) { qm::test::installNavigationDemo(screen.service(), home); }

    QNetworkAccessManager _network;
    qm::test::ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<qm::WayfindingService> _wayfinding;
};

} // namespace

TEST_F(ShellScreens, HomeFeedOfAStudentWithWorkWaiting)
{
    demo(DemoHome::studentFull);
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-pending-tests"));
    EXPECT_TRUE(screen.find("home-section-decisions"));
    EXPECT_TRUE(screen.find("home-test-demo-test-3"));
    EXPECT_FALSE(screen.find("home-empty"));
    EXPECT_FALSE(screen.find("home-error"));
    const auto counts =
        screen.find("home-pending-tests")->findChildren<QLabel*>(QStringLiteral("section-count"));
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0]->text(), QStringLiteral("5 tests")); // three listed out of five

    ASSERT_TRUE(screen.click("home-all-tests"));
    EXPECT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::tests; }));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("home-pending-tests"));
    shots("home-student-full");
}

TEST_F(ShellScreens, HomeFeedOfATutorFoldsLongSections)
{
    demo(DemoHome::tutorFull);
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-vetting"));
    EXPECT_TRUE(screen.find("home-section-vetting"));
    EXPECT_FALSE(screen.find("home-pending-tests"));
    EXPECT_EQ(screen.text("home-section-toggle-decisions"), QStringLiteral("More (1)"));
    shots("home-tutor-full");
    ASSERT_TRUE(screen.click("home-section-toggle-decisions"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("home-section-toggle-decisions") == QStringLiteral("Show less"); }));
}

TEST_F(ShellScreens, HomeFeedWithNothingWaiting)
{
    for (const auto& [home, name] : {std::pair{DemoHome::studentEmpty, "home-student-empty"},
                                     std::pair{DemoHome::tutorEmpty, "home-tutor-empty"}}) {
        demo(home);
        ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
        ASSERT_TRUE(screen.waitFor("home-empty")) << name;
        EXPECT_FALSE(screen.find("home-section-decisions")) << name;
        EXPECT_TRUE(screen.find("home-invite")) << name;
        shots(name);
    }
}

TEST_F(ShellScreens, HomeFeedThatFailsShowsRetryAndRecovers)
{
    demo(DemoHome::studentFull);
    screen.service().json("GET", "/api/v1/me/home", 500,
                          R"({"code":"INTERNAL","message":"The feed is down."})");
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-error"));
    EXPECT_FALSE(screen.find("home-pending-tests"));
    screen.shot(shotName("home-error"));
    demo(DemoHome::studentFull);
    ASSERT_TRUE(screen.find<qm::QMEmptyState>("home-error")->actionButton());
    screen.find<qm::QMEmptyState>("home-error")->actionButton()->click();
    EXPECT_TRUE(screen.waitFor("home-pending-tests"));
    EXPECT_FALSE(screen.find("home-error"));
}

namespace {

QCoro::Task<qm::api::HomeFeed> savedOrOffline(qm::CachePolicy policy)
{
    if (policy == qm::CachePolicy::refresh)
        throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, {},
                                    QStringLiteral("offline"));
    qm::api::HomeItem fix;
    fix.kind = QStringLiteral("QUESTION_FIX");
    fix.title = QStringLiteral("A question you reported was fixed");
    qm::api::HomeFeed feed;
    feed.items = std::vector<qm::api::HomeItem>{fix};
    co_return feed;
}

} // namespace

// The desktop's stand-in for pulling the feed down: the bar's Refresh and F5 each ask again.
TEST_F(ShellScreens, HomeFeedReloadsFromItsBarAndF5)
{
    demo(DemoHome::studentFull);
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-pending-tests"));
    const auto asked = [&] { return screen.service().requestsTo("GET", "/api/v1/me/home").size(); };
    const auto first = asked();
    ASSERT_TRUE(screen.click("home-refresh"));
    ASSERT_TRUE(screen.waitUntil([&] { return asked() > first; }));
    const auto second = asked();
    ASSERT_TRUE(screen.press("homeView", Qt::Key_F5));
    ASSERT_TRUE(screen.waitUntil([&] { return asked() > second; }));
    EXPECT_TRUE(screen.waitFor("home-pending-tests"));
}

TEST_F(ShellScreens, HomeFeedOfflineShowsWhatWasSavedWithoutAnError)
{
    qm::HomeController::Deps deps;
    deps.home = savedOrOffline;
    auto home =
        screen.registry().put<qm::HomeController>(std::make_shared<qm::HomeController>(std::move(deps)));
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-section-decisions"));
    ASSERT_TRUE(screen.waitUntil([&] { return !home->feed.running(); }));
    EXPECT_FALSE(screen.find("home-error"));
    EXPECT_FALSE(home->feed.peek().refreshError.has_value());
    EXPECT_FALSE(home->feed.loadedAtMs().has_value());
}

namespace {

// The home feed with the timetable service registered, as the app's start-up registers it.
class HomeTimetableScreens : public ShellScreens
{
protected:
    void SetUp() override
    {
        ShellScreens::SetUp();
        timetable = std::make_shared<qm::TimetableService>(std::make_shared<qm::api::TimetableApi>(_transport),
                                                           [] {});
        screen.registry().put(timetable, {}, true);
        demo(DemoHome::studentFull);
    }

    // An event of the upcoming answer, `days` after the fake clock's day at `hour` (local time).
    QJsonObject upcoming(const char* id, const char* type, const char* title, int days, int hour, int hours,
                         const char* course = nullptr, const char* venue = nullptr)
    {
        const QDateTime start(screen.clock().now().toLocalTime().date().addDays(days), QTime(hour, 0));
        QJsonObject event{{QStringLiteral("eventId"), QString::fromLatin1(id)},
                          {QStringLiteral("eventType"), QString::fromLatin1(type)},
                          {QStringLiteral("title"), QString::fromLatin1(title)},
                          {QStringLiteral("occurrenceStart"), start.toUTC().toString(Qt::ISODate)},
                          {QStringLiteral("occurrenceEnd"), start.addSecs(hours * 3600).toUTC().toString(Qt::ISODate)}};
        if (course) event.insert(QStringLiteral("courseTitle"), QString::fromLatin1(course));
        if (venue) event.insert(QStringLiteral("venue"), QString::fromLatin1(venue));
        return event;
    }

    // The shown text of a widget painted by the section (its accessible name).
    QString painted(QWidget* row, const char* part)
    {
        auto* text = row ? row->findChild<QWidget*>(QString::fromLatin1(part)) : nullptr;
        return text ? text->accessibleName() : QString();
    }

    // Closes the calendar the card opened: the card reads the upcoming events again, and the job
    // that awaited the calendar ends with it.
    void closeTheCalendarAndWaitForTheReload()
    {
        screen.service().clearRequests();
        ASSERT_TRUE(screen.navigator().back());
        EXPECT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::homeFeed; }));
        EXPECT_TRUE(screen.waitUntil(
            [&] { return !screen.service().requestsTo("GET", "/api/v1/timetable/upcoming").empty(); }));
        EXPECT_TRUE(screen.waitFor("home-timetable-open"));
    }

    std::shared_ptr<qm::TimetableService> timetable;
};

// Holds a fake answer until the test opens it (and always on the way out).
struct AnswerGate
{
    std::promise<void> promise;
    std::shared_future<void> opened = promise.get_future().share();
    bool open = false;
    void release()
    {
        if (open) return;
        open = true;
        promise.set_value();
    }
    ~AnswerGate() { release(); }
};

} // namespace

TEST_F(HomeTimetableScreens, TheHomeFeedShowsTheDemosNextEventsUnderOpenCalendar)
{
    // What the demo service gives as the next events, read the way the card reads them.
    auto next = qm::testing::watch(timetable->upcoming());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return next->done; }));
    ASSERT_TRUE(next->succeeded());

    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-timetable-open"));
    EXPECT_EQ(screen.text("home-timetable-open"), QStringLiteral("Open calendar"));
    EXPECT_FALSE(screen.find("home-timetable-placeholder"));
    if (next->value->empty()) {
        EXPECT_TRUE(screen.waitFor("home-timetable-empty"));
    }
    for (const qm::TimetableEntry& entry : *next->value) {
        QWidget* row = screen.waitFor(QStringLiteral("home-timetable-") + entry.id);
        ASSERT_TRUE(row) << entry.id.toStdString();
        EXPECT_EQ(painted(row, "event-title"), entry.title);
    }
    shots("home-timetable");

    ASSERT_TRUE(screen.click("home-timetable-open"));
    EXPECT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::timetable; }));
    closeTheCalendarAndWaitForTheReload();
}

TEST_F(HomeTimetableScreens, UpcomingEventsSayTheirDayTypeTimesAndPlace)
{
    screen.fakeClock()->setNowMs(
        QDateTime(QDate(2030, 1, 7), QTime(8, 0)).toMSecsSinceEpoch()); // a Monday, 08:00 local
    const QJsonArray answer{
        upcoming("ev-today", "LECTURE", "Mechanics: forces", 0, 10, 1, "Mechanics", "Room 4"),
        upcoming("ev-tomorrow", "LAB", "Pendulum lab", 1, 8, 2),
        upcoming("ev-later", "EXAM", "Mid-term physics", 2, 9, 2, nullptr, "Hall A"),
    };
    auto gate = std::make_shared<AnswerGate>();
    screen.service().route("GET", "/api/v1/timetable/upcoming",
                           [opened = gate->opened, answer](const qm::test::FakeRequest&) {
                               opened.wait();
                               return qm::test::FakeResponse::json(200, answer);
                           });
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    // While the first load runs: a progress bar, and nothing to tap.
    ASSERT_TRUE(screen.waitFor("home-timetable-loading"));
    EXPECT_FALSE(screen.find("home-timetable-empty"));
    gate->release();

    const std::vector<std::pair<const char*, QString>> lines{
        {"ev-today", QStringLiteral("Lecture · Today, 10:00 AM – 11:00 AM · Mechanics · Room 4")},
         {"ev-tomorrow", QStringLiteral("Lab · Tomorrow, 8:00 AM – 10:00 AM")},
          {"ev-later", QStringLiteral("Exam · Wed 9 Jan, 9:00 AM – 11:00 AM · Hall A")},
         };
    for (const auto& [id, line] : lines) {
        QWidget* row = screen.waitFor(QStringLiteral("home-timetable-") + QLatin1String(id));
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(painted(row, "event-line"), line) << id;
    }
    EXPECT_FALSE(screen.find("home-timetable-loading"));
}

TEST_F(HomeTimetableScreens, WithoutEventsTheCardSaysWhyAndOpensTheCalendar)
{
    const std::vector<std::tuple<const char*, int, QString>> cases{
        {"none", 200, QStringLiteral("Nothing coming up. Tap to add your lectures, labs and exams.")},
        {"failed", 500, QStringLiteral("Open your timetable to see what is coming up.")},
    };
    for (const auto& [what, status, words] : cases) {
        SCOPED_TRACE(what);
        screen.service().json("GET", "/api/v1/timetable/upcoming", status, status == 200 ? "[]" : "{}");
        ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
        auto* none = screen.waitFor<qm::QMListTile>("home-timetable-empty");
        ASSERT_TRUE(none);
        EXPECT_EQ(none->titleLabel()->text(), words);
        ASSERT_TRUE(screen.click("home-timetable-empty"));
        EXPECT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::timetable; }));
        closeTheCalendarAndWaitForTheReload();
    }
}

TEST_F(ShellScreens, HomeFeedWithoutATimetableShowsThePlaceholder)
{
    demo(DemoHome::studentFull);
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-timetable-placeholder"));
    EXPECT_FALSE(screen.find("home-timetable-open"));
}

TEST_F(ShellScreens, ManageHubOfAStaffMember)
{
    demo(DemoHome::tutorFull);
    ASSERT_TRUE(screen.open(qm::Routes::manage));
    ASSERT_TRUE(screen.waitFor("manage-card-providerClasses"));
    EXPECT_EQ(screen.text("manage-section-0"), QStringLiteral("SCHOOLS & CLASSES"));
    auto* rulings = screen.find<qm::QMCountBadge>("manage-badge-smeDisputes");
    ASSERT_TRUE(rulings);
    EXPECT_EQ(rulings->shownText(), QStringLiteral("4")); // the experts' four disputes
    EXPECT_TRUE(screen.find("manage-update-holoDeck"));
    EXPECT_FALSE(screen.find("manage-badge-holoDeck")); // cannot be opened: no badge, no taps
    // Why each card is there comes as role keys ("STAFF") and shows in words.
    QStringList reasons;
    for (const QLabel* line : screen.find("manage-card-providerClasses")->findChildren<QLabel*>())
        reasons << line->text();
    EXPECT_TRUE(reasons.contains(QStringLiteral("Staff"))) << reasons.join(u'|').toStdString();
    int cards = 0;
    for (const QWidget* card : screen.page()->findChildren<QWidget*>()) {
        if (!card->objectName().startsWith(QStringLiteral("manage-card-")) || !card->isVisible()) continue;
        ++cards;
        EXPECT_EQ(qm::test::rawKeysShown(card), QStringList{}) << card->objectName().toStdString();
    }
    EXPECT_GT(cards, 0);
    screen.settle();
    // Every chevron stands in one trailing column whatever the count, the badge clear of it.
    std::set<int> chevronRights;
    for (const QWidget* chevron : screen.page()->findChildren<QWidget*>()) {
        if (!chevron->objectName().startsWith(QStringLiteral("manage-chevron-")) || !chevron->isVisible())
            continue;
        chevronRights.insert(chevron->mapTo(screen.page(), chevron->rect().topRight()).x());
        const QString key = chevron->objectName().mid(QStringLiteral("manage-chevron-").size());
        const auto* badge = screen.find<qm::QMCountBadge>("manage-badge-" + key);
        ASSERT_TRUE(badge) << key.toStdString();
        const QRect bubble(badge->mapTo(screen.page(), badge->bubbleRect().topLeft()),
                           badge->bubbleRect().size());
        const QRect mark(chevron->mapTo(screen.page(), QPoint()), chevron->size());
        EXPECT_FALSE(bubble.intersects(mark)) << key.toStdString();
        // A count shows whole: the badge is as high as its bubble.
        if (badge->shownText()) {
            EXPECT_GE(badge->height(), badge->bubbleRect().height()) << key.toStdString();
        }
    }
    EXPECT_EQ(chevronRights.size(), 1u);
    ASSERT_TRUE(rulings->isVisible());
    shots("manage-staff");

    // The fold card "Question checks" opens the member with work waiting.
    ASSERT_TRUE(screen.click("manage-card-questionSufficiency"));
    EXPECT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath() == QStringLiteral("/home/admin/difficulty"); }));
}

TEST_F(ShellScreens, ManageHubRefreshesFromItsBarAndF5AndSaysWhenARefreshFails)
{
    demo(DemoHome::tutorFull);
    ASSERT_TRUE(screen.open(qm::Routes::manage));
    ASSERT_TRUE(screen.waitFor("manage-card-providerClasses"));
    EXPECT_FALSE(screen.find("manage-refresh-error"));

    screen.service().json("GET", "/api/v1/me/navigation", 500,
                          R"({"code":"INTERNAL","message":"The manifest is down."})");
    ASSERT_TRUE(screen.click("manage-refresh"));
    ASSERT_TRUE(screen.waitFor("manage-refresh-error"));
    EXPECT_EQ(screen.text("manage-refresh-error"), QStringLiteral("The manifest is down."));
    EXPECT_TRUE(screen.find("manage-card-providerClasses")) << "the destinations stay";
    screen.shot(shotName("manage-refresh-error"));

    demo(DemoHome::tutorFull);
    ASSERT_TRUE(screen.press("manageView", Qt::Key_F5));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("manage-refresh-error"); }));
    EXPECT_TRUE(screen.find("manage-card-providerClasses"));
}

// The chat entry that the home feed's, the Vasks', the manage hub's and the progress page's app
// bars carry: shown with chat on, hidden and without width with it off.
TEST_F(ShellScreens, TheHomeVasksManageAndProgressBarsCarryTheChatInbox)
{
    demo(DemoHome::tutorFull);
    qm::ServiceRegistry& registry = screen.registry();
    qm::test::BoxSwitches switches{registry};
    registry.put(std::make_shared<qm::SpaceService>(std::make_shared<qm::api::SpacesApi>(_transport)), {}, true);
    registry.put(std::make_shared<qm::ContentHierarchyService>(
                     std::make_shared<qm::api::CoursesApi>(_transport), std::make_shared<qm::api::ModulesApi>(_transport),
                     std::make_shared<qm::api::SubtopicsApi>(_transport),
                     std::make_shared<qm::api::KnowledgePointsApi>(_transport), _transport),
                 {}, true);
    registry.put(std::make_shared<qm::AnalyticsService>(std::make_shared<qm::api::AnalyticsApi>(_transport)), {},
                 true);
    const QStringList pages{qm::Routes::homeFeed, qm::Routes::groups, qm::Routes::manage, qm::Routes::analytics};
    const auto openPage = [&](const QString& path) -> QWidget* {
        if (!screen.open(path)) return nullptr;
        if (!screen.waitUntil([&] { return screen.navigator().currentPath() == path && screen.page(); }))
            return nullptr;
        screen.settle();
        return screen.page()->findChild<QWidget*>(QStringLiteral("chatInboxButton"));
    };

    // Each tab page also carries its own tab in the bottom bar and the refreshing strip.
    const QHash<QString, int> tabOf{{qm::Routes::homeFeed, 0},
                                    {qm::Routes::groups, 1},
                                    {qm::Routes::manage, 3},
                                    {qm::Routes::analytics, 2}};
    switches.set(QJsonObject{{"chat", true}});
    for (const QString& path : pages) {
        SCOPED_TRACE(path.toStdString());
        QWidget* button = openPage(path);
        ASSERT_TRUE(button) << "the bar carries the chat entry";
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(screen.find("chatInboxIcon"));
        const auto* nav = screen.page()->findChild<qm::AppBottomNav*>();
        ASSERT_TRUE(nav);
        EXPECT_EQ(nav->index(), tabOf.value(path, -1));
        EXPECT_TRUE(screen.page()->findChild<qm::RefreshingStrip*>());
    }

    switches.set(QJsonObject{{"chat", false}});
    for (const QString& path : pages) {
        SCOPED_TRACE(path.toStdString());
        QWidget* button = openPage(path);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isVisible());
        EXPECT_EQ(button->width(), 0) << "no space with chat off";
        EXPECT_FALSE(screen.find("chatInboxIcon"));
    }
}

// The home's invite-link button is the shared one: a rejected link keeps the dialog open with
// the error, a good one opens the join page.
TEST_F(ShellScreens, HomeInviteLinkKeepsABadLinkAndOpensAGoodOne)
{
    demo(DemoHome::studentEmpty);
    ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    ASSERT_TRUE(screen.waitFor("home-empty"));
    ASSERT_TRUE(screen.click("invite-link-button"));
    auto* field = screen.waitFor<qm::QMTextField>("invite-link-field");
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("https://example.org/nothing-here"));
    ASSERT_TRUE(screen.click("invite-link-open"));
    ASSERT_TRUE(screen.waitFor("invite-link-error"));
    EXPECT_EQ(screen.text("invite-link-error"), qm::PendingInviteService::notAnInviteMessage);
    field->setText(QStringLiteral("https://quillmere.app/invite/Abc_def-123"));
    ASSERT_TRUE(screen.click("invite-link-open"));
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() == qm::Routes::groupJoinPath(QStringLiteral("Abc_def-123"));
    }));
}

namespace {

QCoro::Task<qm::api::HomeFeed> emptyFeed(qm::CachePolicy) { co_return qm::api::HomeFeed{}; }

// Two pending tests: a daily one with a re-test under way, and a plain one.
QCoro::Task<qm::DecodedPage<qm::api::TestSummary>> dailyAndPlainTests(qm::CachePolicy)
{
    qm::api::TestSummary retest;
    retest.id = QStringLiteral("t-daily");
    retest.title = QStringLiteral("Cell structure quiz");
    retest.spaceLabel = QStringLiteral("Biology 101");
    retest.attempted = true;
    retest.lifecycle = QStringLiteral("ACTIVE");
    retest.sittingsLeft = 1;
    retest.retakeInProgress = true;
    qm::api::TestSummary plain;
    plain.id = QStringLiteral("t-plain");
    plain.title = QStringLiteral("Algebra warm-up");
    qm::DecodedPage<qm::api::TestSummary> page;
    page.items = {retest, plain};
    page.total = 2;
    co_return page;
}

} // namespace

TEST_F(ShellScreens, PendingTestsShowAReplayIconAndTheDailyLineOnlyWithDailyTestsOn)
{
    for (const bool daily : {true, false}) {
        SCOPED_TRACE(daily ? "daily tests on" : "daily tests off");
        qm::HomeController::Deps deps;
        deps.home = emptyFeed;
        deps.pendingTests = dailyAndPlainTests;
        deps.dailyTests = [daily] { return daily; };
        screen.registry().remove<qm::HomeController>();
        screen.registry().put<qm::HomeController>(std::make_shared<qm::HomeController>(std::move(deps)));
        ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
        ASSERT_TRUE(screen.waitFor("home-pending-tests"));
        auto* retestIcon = screen.find<qm::QMIconView>("home-test-icon-t-daily");
        auto* plainIcon = screen.find<qm::QMIconView>("home-test-icon-t-plain");
        ASSERT_TRUE(retestIcon && plainIcon);
        EXPECT_EQ(retestIcon->kind(), daily ? qm::QMIconKind::replay : qm::QMIconKind::assignment);
        EXPECT_EQ(plainIcon->kind(), qm::QMIconKind::assignment);
        if (daily) {
            ASSERT_TRUE(screen.find("home-daily-line-t-daily"));
            EXPECT_EQ(screen.text("home-daily-line-t-daily"), QStringLiteral("Re-test in progress"));
        } else {
            EXPECT_FALSE(screen.find("home-daily-line-t-daily"));
        }
        EXPECT_FALSE(screen.find("home-daily-line-t-plain")) << "no lifecycle, no daily line";
    }
}

TEST_F(ShellScreens, ManageHubWithNothingToRun)
{
    demo(DemoHome::tutorEmpty);
    ASSERT_TRUE(screen.open(qm::Routes::manage));
    ASSERT_TRUE(screen.waitFor("manage-empty"));
    screen.shot(shotName("manage-empty"));
}

TEST_F(ShellScreens, TabShellShowsTheRailFromEightHundredPixels)
{
    demo(DemoHome::tutorFull);
    qm::ShellController::Deps deps;
    deps.fetchMe = [] { return profileWith({QStringLiteral("admin")}); };
    deps.logout = signedOut;
    deps.toNamed = [this](const QString& route) { screen.navigator().push(route); };
    deps.offAllNamed = [this](const QString& route) { screen.navigator().replaceAll(route); };
    auto shell = screen.registry().put<qm::ShellController>(std::make_shared<qm::ShellController>(deps));
    ASSERT_TRUE(screen.open(qm::Routes::home));
    ASSERT_TRUE(screen.waitFor("shell-ready"));
    EXPECT_TRUE(screen.find("shell-insights")); // "admin" in lower case counts
    auto* view = qobject_cast<qm::ShellView*>(screen.page());
    ASSERT_TRUE(view);
    for (const auto& [width, rail] : {std::pair{800, true}, std::pair{799, false}}) {
        screen.window().resize(width, 720);
        screen.settle();
        EXPECT_EQ(view->body()->width(), width);
        EXPECT_EQ(view->body()->showsRail(), rail) << width;
        EXPECT_EQ(screen.find("shell-rail") != nullptr, rail) << width;
        EXPECT_EQ(view->bottomNav()->showsBar(), !rail) << width;
    }
    screen.window().resize(qm::test::ScreenHarness::kWideSize);
    screen.settle();

    // A tab chosen while the manifest had Manage shows as the last tab once it has none.
    shell->selectedIndex.set(3);
    _wayfinding->clearCache();
    screen.settle();
    EXPECT_EQ(view->bottomNav()->index(), 3);
    EXPECT_EQ(view->body()->rail()->selectedIndex(), std::optional<int>(2));
    EXPECT_TRUE(screen.find<qm::QMLabel>("placeholder-state") || screen.find("placeholder-state"));
    screen.shot(shotName("tab-shell"));

    shell->selectIndex(1);
    EXPECT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::groups; }));
}

TEST_F(ShellScreens, SignOutAsksAPageWithChangesOnceAndStayKeepsTheSession)
{
    demo(DemoHome::tutorFull);
    int logouts = 0;
    qm::ShellController::Deps deps;
    deps.fetchMe = [] { return profileWith({}); };
    deps.logout = [&logouts] {
        ++logouts;
        return signedOut();
    };
    deps.toNamed = [this](const QString& route) { screen.navigator().push(route); };
    deps.offAllNamed = [this](const QString& route) {
        screen.navigator().replaceAll(route, QVariant(), qm::LeaveChecks::skip);
    };
    deps.confirmLeaving = [this] { return screen.navigator().confirmLeavingAll(); };
    screen.registry().put<qm::ShellController>(std::make_shared<qm::ShellController>(deps));
    ASSERT_TRUE(screen.open(qm::Routes::home));
    ASSERT_TRUE(screen.waitFor("shell-ready"));
    int asks = 0;
    qm::Navigator& nav = screen.navigator();
    nav.setLeaveCheck(nav.stack().back().scope, qm::discardChangesCheck([&asks] {
                          ++asks;
                          return true;
                      }));

    ASSERT_TRUE(screen.click("shell-logout"));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    screen.shot(shotName("discard-changes"));
    ASSERT_TRUE(screen.click("dialog-cancel")); // "Keep editing"
    ASSERT_TRUE(screen.waitUntil([&] { return !nav.isAskingToLeave(); }));
    screen.settle();
    EXPECT_EQ(logouts, 0);
    EXPECT_EQ(nav.currentPath(), qm::Routes::home);

    ASSERT_TRUE(screen.click("shell-logout"));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.click("dialog-confirm")); // "Discard"
    ASSERT_TRUE(screen.waitUntil([&] { return nav.currentPath() == qm::Routes::login; }));
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(asks, 2); // once per attempt: the move to the sign-in page did not ask again
}

TEST_F(ShellScreens, SplashAndUnknownLinkPages)
{
    qm::SplashController::Inputs never; // no decision: the splash stays for its shot
    screen.registry().put<qm::SplashController>(std::make_shared<qm::SplashController>(never));
    ASSERT_TRUE(screen.open(qm::Routes::splash));
    ASSERT_TRUE(screen.waitFor("splash-mark"));
    shots("splash");

    ASSERT_TRUE(screen.open(QStringLiteral("/home/feed/extra/segment")));
    ASSERT_TRUE(screen.waitFor("unknown-link-home"));
    EXPECT_TRUE(screen.find("unknown-link-store")); // no self-updater registered
    EXPECT_FALSE(screen.find("unknown-link-update"));
    shots("unknown-link");
    demo(DemoHome::studentFull);
    ASSERT_TRUE(screen.click("unknown-link-home"));
    EXPECT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::homeFeed; }));
}

namespace {

QCoro::Task<qm::PackageInfo> installedBuild()
{
    co_return qm::PackageInfo{QStringLiteral("2.3.0"), QStringLiteral("230")};
}

QCoro::Task<> openPrompt(std::shared_ptr<qm::UpdateService> updates, bool mandatory, bool* closed)
{
    co_await updates->check();
    co_await qm::showUpdateDialog(updates, mandatory);
    *closed = true;
}

} // namespace

TEST_F(ShellScreens, UpdatePromptMandatoryIgnoresEscape)
{
    for (const bool mandatory : {false, true}) {
        screen.service().json(
            "GET", "/api/v1/app/update-manifest", 200,
            std::string(R"({"targetVersionName":"2.4.0","targetVersionCode":240,)") +
                R"("releaseNotes":"Faster start-up and a clearer home feed.","isMandatory":)" +
                (mandatory ? "true" : "false") +
                R"(,"windows":{"downloadUrl":"http://127.0.0.1:9/setup.exe","versionName":"2.4.0","versionCode":240}})");
        qm::UpdateService::Options options;
        options.transport = _transport;
        options.packageInfo = installedBuild;
        options.selfUpdateSupported = true;
        auto updates = std::make_shared<qm::UpdateService>(options);
        demo(DemoHome::studentEmpty);
        ASSERT_TRUE(screen.open(QStringLiteral("/no/such/page")));
        bool closed = false;
        auto probe = qm::testing::watch(openPrompt(updates, mandatory, &closed));
        ASSERT_TRUE(screen.waitFor("update-primary")) << mandatory;
        EXPECT_EQ(screen.text("update-title"),
                  mandatory ? QStringLiteral("Update required") : QStringLiteral("Update available"));
        EXPECT_EQ(screen.text("update-version"), QStringLiteral("Version 2.4.0"));
        EXPECT_EQ(screen.find("update-later") != nullptr, !mandatory);
        shots(mandatory ? "update-required" : "update-available");
        screen.press({}, Qt::Key_Escape);
        screen.settle();
        if (mandatory) {
            EXPECT_TRUE(screen.find("update-primary"));
            EXPECT_FALSE(closed);
            qm::OverlayLayer::current()->dismissAll();
        } else {
            EXPECT_TRUE(screen.waitUntil([&] { return closed; }));
        }
        ASSERT_TRUE(screen.waitUntil([&] { return probe->done; }));
    }
}

TEST(UpdatePrompt, StatusLines)
{
    using qm::UpdateStatus;
    using View = qm::UpdateDialogView;
    EXPECT_EQ(View::statusLine(UpdateStatus::downloading, 0.0, {}), QStringLiteral("Downloading… 0%"));
    EXPECT_EQ(View::statusLine(UpdateStatus::downloading, 0.426, {}), QStringLiteral("Downloading… 43%"));
    EXPECT_EQ(View::statusLine(UpdateStatus::verifying, 1, {}), QStringLiteral("Verifying download…"));
    EXPECT_EQ(View::statusLine(UpdateStatus::installing, 1, {}), QStringLiteral("Opening installer…"));
    EXPECT_EQ(View::statusLine(UpdateStatus::failed, 0, {}), QStringLiteral("Update failed."));
    EXPECT_EQ(View::statusLine(UpdateStatus::failed, 0, qm::UpdateService::checksumMismatchMessage),
              qm::UpdateService::checksumMismatchMessage);
    EXPECT_EQ(View::statusLine(UpdateStatus::available, 0, {}), QString());
    EXPECT_TRUE(View::isBusy(UpdateStatus::verifying));
    EXPECT_FALSE(View::isBusy(UpdateStatus::failed));
}
