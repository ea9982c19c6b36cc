// The guided-study pages over the demo service: the study feed (active plans only, the switch,
// a failure with Retry, a card opening its plan) and the plan's page (a live plan with its
// remark, missing-test warning and capstone; a class plan behind the calendar with replanning,
// the final test's availability and the gate-answers switch; a draft; a plan that is gone;
// cancelling), including that a load started before an action's answer never replaces it.
#include "app/core/attempts/attempt_service.h"
#include "app/core/common/kept_alive.h"
#include "app/core/common/time_labels.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/markdown/markdown_plain_text.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/screen/screen_page.h"
#include "app/core/session/storage_writes.h"
#include "app/core/shared_ui/study_feed_binding.h"
#include "app/core/shared_ui/study_feed_controller.h"
#include "app/core/shared_ui/study_feed_section.h"
#include "app/core/study_bank/exam_format_service.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/features/guided_study/bindings/guided_study_bindings.h"
#include "app/features/guided_study/controllers/cohort_controller.h"
#include "app/features/guided_study/controllers/study_gate_controller.h"
#include "app/features/guided_study/controllers/study_item_detail_controller.h"
#include "app/features/guided_study/controllers/study_plan_dashboard_controller.h"
#include "app/features/guided_study/controllers/study_plan_wizard_controller.h"
#include "app/routes/app_pages.h"
#include "box_switches.h"
#include "demo_entities.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "qt_printers.h"
#include "question_bank_parts.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/exam_formats_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/guided_study_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "request_settle.h"
#include "saved_answers.h"
#include "screen_harness.h"
#include "unguarded_routes.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_status_chip.h"

#include <QAccessible>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using qm::test::Failure;
using qm::test::ScreenHarness;

namespace {

const QString kFeedRoute = u"/test/study-feed"_s;

class GuidedStudyScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + u"/guided_study"_s);
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        _switches = std::make_unique<qm::test::BoxSwitches>(
            screen.registry(), std::make_shared<qm::api::FeatureFlagsApi>(std::make_shared<qm::api::NetworkTransport>(
                                   &_network, QUrl(screen.baseUrl()))));
        setGuidedStudy(true);
        // As in the application, answers are saved on the device and pages show them first.
        auto transport = _saved.wrap(std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl())));
        screen.registry().put(
            std::make_shared<qm::GuidedStudyService>(std::make_shared<qm::api::GuidedStudyApi>(transport)));
        std::vector<qm::RouteEntry> entries = qm::test::unguardedAppRoutes();
        qm::RouteEntry feed;
        feed.pattern = kFeedRoute;
        feed.binding = qm::makeBinding([](const qm::RouteContext& route) { qm::registerStudyFeed(route); });
        feed.view = [](const qm::RouteContext& route) -> QWidget* {
            auto* page = new QWidget;
            page->setObjectName(u"study-feed-page"_s);
            auto* column = new QVBoxLayout(page);
            column->setContentsMargins(16, 16, 16, 16);
            column->addWidget(new qm::StudyFeedSection(route.findOrNull<qm::StudyFeedController>()));
            column->addStretch(1);
            return page;
        };
        entries.push_back(feed);
        screen.setRoutes(entries, qm::AppPages::unknownLink());
    }
    void TearDown() override
    {
        qm::test::endRequests(screen, _network);
        if (auto* layer = screen.navigator().overlays()) layer->clearNotices();
        qm::KeptAlive::releaseAll();
    }

    void setGuidedStudy(bool on) { _switches->set(QJsonObject{{"guided-study", on}}); }
    // The server's switches change and the app takes them in, as its warm-up does.
    void serveGuidedStudy(bool on)
    {
        screen.service().json("GET", "/api/v1/feature-flags", 200,
                              QJsonDocument(QJsonObject{
                                  {"flags", QJsonArray{QJsonObject{{"key", "guided-study"}, {"enabled", on}}}}}));
        passWritePause();
        ASSERT_TRUE(_switches->fetch());
    }
    // Stored writes to a box pause after each burst on the test's clock: it moves past the pause
    // so the next write of the switches' box goes out.
    void passWritePause() { screen.fakeClock()->advance(qm::StorageWrites::settle); }
    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(u"guided_study/"_s + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    std::shared_ptr<qm::StudyPlanDashboardController> dashboard()
    {
        const auto stack = screen.navigator().stack();
        return screen.registry().find<qm::StudyPlanDashboardController>(u"guided-study-page-"_s +
                                                                        QString::number(stack.back().scope));
    }
    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }
    static QString planPath(const QString& id) { return u"/home/study-plan/"_s + id; }

    ScreenHarness screen;

private:
    std::unique_ptr<qm::test::BoxSwitches> _switches;
    QNetworkAccessManager _network;
    qm::test::SavedAnswers _saved;
};

TEST_F(GuidedStudyScreens, TheFeedListsActivePlansAndOpensOne)
{
    ASSERT_TRUE(screen.open(kFeedRoute));
    ASSERT_NE(screen.waitFor("study-feed-card-plan-mech"), nullptr);
    EXPECT_NE(screen.find("study-feed-card-plan-waves"), nullptr);
    EXPECT_EQ(screen.find("study-feed-card-plan-old"), nullptr); // completed: not active
    // Both live plans are behind their calendars, as their topics are.
    for (const char* card : {"study-feed-card-plan-mech", "study-feed-card-plan-waves"}) {
        QWidget* shown = screen.find(card);
        ASSERT_NE(shown, nullptr) << card;
        EXPECT_NE(shown->findChild<QWidget*>(u"study-feed-behind"_s), nullptr) << card;
    }
    EXPECT_EQ(screen.find("study-feed-on-track"), nullptr);
    shots(u"feed"_s);
    ASSERT_TRUE(screen.click("study-feed-card-plan-mech"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPath() == planPath(u"plan-mech"_s); }));
    qm::KeptAlive::releaseAll();

    // An enrolment on its calendar is on track.
    screen.service().json("GET", "/api/v1/study-plans/enrollments/mine", 200,
                          R"([{"planId":"plan-mech","status":"ACTIVE","courseTitle":"Mechanics",)"
                          R"("topicCount":4,"passedCount":1,"onTrack":true}])");
    ASSERT_TRUE(screen.open(kFeedRoute));
    ASSERT_NE(screen.waitFor("study-feed-on-track"), nullptr);
    EXPECT_EQ(screen.find("study-feed-behind"), nullptr);
}

TEST_F(GuidedStudyScreens, TheFeedIsAbsentWithTheSwitchOffAndRetriesAFailure)
{
    setGuidedStudy(false);
    ASSERT_TRUE(screen.open(kFeedRoute));
    screen.settle();
    EXPECT_EQ(screen.find("study-feed"), nullptr);
    EXPECT_TRUE(screen.service().requestsTo("GET", "/api/v1/study-plans/enrollments/mine").empty());
    qm::KeptAlive::releaseAll();

    setGuidedStudy(true);
    screen.service().failNext("GET", "/api/v1/study-plans/enrollments/mine",
                              Failure::status(500, "BOOM", "Down."));
    ASSERT_TRUE(screen.open(kFeedRoute));
    ASSERT_NE(screen.waitFor("study-feed-error"), nullptr);
    EXPECT_EQ(screen.find("study-feed-card-plan-mech"), nullptr);
    ASSERT_TRUE(screen.click("study-feed-retry"));
    EXPECT_NE(screen.waitFor("study-feed-card-plan-mech"), nullptr);
    qm::KeptAlive::releaseAll();

    screen.service().json("GET", "/api/v1/study-plans/enrollments/mine", 200, "[]");
    ASSERT_TRUE(screen.open(kFeedRoute));
    EXPECT_NE(screen.waitFor("study-feed-empty"), nullptr);
}

// The section follows the switch while the app runs: the server turning it on shows the plans on
// the page already open, turning it off hides them, and a page shown after a change reads it.
TEST_F(GuidedStudyScreens, TheFeedFollowsTheSwitchWhileThePageStands)
{
    serveGuidedStudy(false);
    ASSERT_TRUE(screen.open(kFeedRoute));
    screen.settle();
    EXPECT_EQ(screen.find("study-feed"), nullptr);
    EXPECT_TRUE(screen.service().requestsTo("GET", "/api/v1/study-plans/enrollments/mine").empty());

    serveGuidedStudy(true);
    EXPECT_NE(screen.waitFor("study-feed-card-plan-mech"), nullptr);
    EXPECT_NE(screen.find("study-feed"), nullptr);

    serveGuidedStudy(false);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("study-feed") == nullptr; }));

    // A switch stored without an announcement is read when a page shows the section again.
    passWritePause();
    setGuidedStudy(true);
    ASSERT_TRUE(screen.open(planPath(u"plan-mech"_s)));
    ASSERT_NE(screen.waitFor("study-plan-title"), nullptr);
    ASSERT_TRUE(screen.open(kFeedRoute));
    EXPECT_NE(screen.waitFor("study-feed-card-plan-mech"), nullptr);
}

TEST_F(GuidedStudyScreens, ALivePlanShowsItsTopicsRemarkWarningAndCapstone)
{
    ASSERT_TRUE(screen.open(planPath(u"plan-mech"_s)));
    ASSERT_NE(screen.waitFor("study-topic-no-gate-m-4"), nullptr);
    EXPECT_EQ(screen.text("study-plan-title"), u"Mechanics before the mock"_s);
    EXPECT_EQ(
        screen.text("study-gate-remark-m-2"),
        u"Best score 33% (was 66%) after a corrected answer; the pass is 60%. Anything it opened stays open."_s);
    EXPECT_EQ(screen.text("study-topic-reason-m-4"), u"Locked until \"Work and energy\" is passed."_s);
    EXPECT_EQ(screen.text("study-topic-score-m-3"), u"Best score 33.3% \u00B7 3 attempt(s)"_s);
    EXPECT_EQ(screen.text("study-topic-score-m-1"), u"Best score 66.7% \u00B7 1 attempt(s)"_s);
    EXPECT_EQ(screen.text("study-plan-days"), u"45 days left"_s);
    EXPECT_NE(screen.find("study-plan-warnings"), nullptr);
    // The corrected answer took Forces' pass away after its window had ended.
    EXPECT_NE(screen.find("study-plan-off-track"), nullptr);
    EXPECT_EQ(screen.find("study-plan-cohort"), nullptr); // not a class plan
    EXPECT_EQ(screen.find("study-plan-reveal"), nullptr); // not a curator
    EXPECT_TRUE(screen.text("study-plan-capstone-text")
                    .startsWith(u"Set like WASSCE Physics \u00B7 Paper 2, 1 h 30 min."_s));
    shots(u"dashboard-live"_s);
    // Refresh reads the plan again.
    const std::size_t before = screen.service().requestsTo("GET", "/api/v1/study-plans/:planId").size();
    ASSERT_GT(before, 0u);
    ASSERT_TRUE(screen.click("study-plan-refresh"));
    EXPECT_TRUE(screen.waitUntil(
        [&] { return screen.service().requestsTo("GET", "/api/v1/study-plans/:planId").size() > before; }));
}

TEST_F(GuidedStudyScreens, APlanOpenedAgainShowsItsSavedCopyWhileTheServerIsAsked)
{
    ASSERT_TRUE(screen.open(planPath(u"plan-mech"_s)));
    ASSERT_NE(screen.waitFor("study-topic-no-gate-m-4"), nullptr);
    qm::test::FakeGate gate;
    screen.service().failNext("GET", "/api/v1/study-plans/:planId", Failure::held(gate));
    ASSERT_TRUE(screen.open(planPath(u"plan-mech"_s)));
    // No spinner: the saved plan stands, marked as refreshing, until the server answers.
    ASSERT_NE(screen.waitFor("study-plan-content"), nullptr);
    EXPECT_EQ(screen.find("study-plan-loading"), nullptr);
    EXPECT_EQ(screen.text("study-plan-title"), u"Mechanics before the mock"_s);
    ASSERT_TRUE(gate.waitForHeld(1));
    auto shown = dashboard();
    EXPECT_TRUE(shown->page.refreshing.peek());
    gate.open();
    EXPECT_TRUE(screen.waitUntil([&] { return !shown->page.refreshing.peek(); }));
    EXPECT_FALSE(shown->page.peek().refreshError.has_value());
}

TEST_F(GuidedStudyScreens, ARefusalOverASavedPlanKeepsThePlanWithoutAnError)
{
    ASSERT_TRUE(screen.open(planPath(u"plan-mech"_s)));
    ASSERT_NE(screen.waitFor("study-topic-no-gate-m-4"), nullptr);
    // Opened again: the saved plan shows, and the server refuses the fresh read.
    screen.service().failNext("GET", "/api/v1/study-plans/:planId", Failure::status(403, "FORBIDDEN", "No."));
    ASSERT_TRUE(screen.open(planPath(u"plan-mech"_s)));
    ASSERT_NE(screen.waitFor("study-plan-content"), nullptr);
    auto shown = dashboard();
    ASSERT_TRUE(screen.waitUntil([&] { return !shown->page.peek().busy(); }));
    screen.settle();
    EXPECT_TRUE(shown->plan.peek().has_value());
    EXPECT_FALSE(shown->page.peek().error.has_value());
    ASSERT_NE(screen.find("study-plan-content"), nullptr);
    EXPECT_TRUE(screen.find("study-plan-content")->isVisible());
    const QWidget* failure = screen.find("study-plan-error");
    EXPECT_TRUE(!failure || !failure->isVisible());
    EXPECT_EQ(screen.text("study-plan-title"), u"Mechanics before the mock"_s);
}

TEST_F(GuidedStudyScreens, AClassPlanBehindTheCalendarReplansAndSetsItsFinalTest)
{
    ASSERT_TRUE(screen.open(planPath(u"plan-waves"_s)));
    ASSERT_NE(screen.waitFor("study-plan-off-track"), nullptr);
    EXPECT_NE(screen.find("study-plan-cohort"), nullptr);
    EXPECT_EQ(screen.text("study-topic-reason-w-3"),
              u"Opens "_s + QDateTime::currentDateTimeUtc().date().addDays(-2).toString(Qt::ISODate) +
                  u", with the rest of the cohort."_s);
    EXPECT_EQ(screen.text("study-plan-capstone-text"),
              u"40 questions, covering the whole course. Closed by your tutor for now."_s);
    shots(u"dashboard-off-track"_s);

    ASSERT_TRUE(screen.click("study-plan-availability-OPEN"));
    auto put = screen.service().waitForRequestTo("PUT", "/api/v1/study-plans/:planId/capstone-availability");
    ASSERT_TRUE(put.has_value());
    EXPECT_EQ(put->json.object().value("availability").toString(), u"OPEN"_s);
    ASSERT_TRUE(
        screen.waitUntil([&] { return noticeText() == u"The final test is open to every member now."_s; }));

    ASSERT_TRUE(screen.click("study-plan-replan"));
    ASSERT_TRUE(screen.service().waitForRequestTo("POST", "/api/v1/study-plans/:planId/replan").has_value());
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("study-plan-off-track") == nullptr; }));

    // A failed replan says why inside the notice.
    auto c = dashboard();
    c->load();
    ASSERT_NE(screen.waitFor("study-plan-off-track"), nullptr);
    screen.service().failNext("POST", "/api/v1/study-plans/:planId/replan",
                              Failure::status(409, "CONFLICT", "The plan moved on."));
    ASSERT_TRUE(screen.click("study-plan-replan"));
    EXPECT_NE(screen.waitFor("study-plan-replan-error"), nullptr);
}

TEST_F(GuidedStudyScreens, ALoadStartedBeforeAnActionsAnswerNeverReplacesIt)
{
    ASSERT_TRUE(screen.open(planPath(u"plan-waves"_s)));
    ASSERT_NE(screen.waitFor("study-plan-reveal"), nullptr);
    auto c = dashboard();
    ASSERT_FALSE(c->gateRevealAnswers.peek());
    qm::test::FakeGate load;
    screen.service().failNext("GET", "/api/v1/study-plans/:planId", Failure::held(load));
    c->load();
    ASSERT_TRUE(load.waitForHeld());
    c->setGateRevealAnswers(true);
    ASSERT_TRUE(screen.waitUntil([&] { return c->gateRevealAnswers.peek(); }));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return noticeText() == u"Gate tests will show the answers after submitting."_s; }));
    // The load's answer (answers hidden) comes in after and is dropped.
    load.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    EXPECT_TRUE(c->gateRevealAnswers.peek());
    EXPECT_FALSE(c->page.peek().busy());
}

TEST_F(GuidedStudyScreens, ADraftAPlanThatIsGoneAndCancelling)
{
    ASSERT_TRUE(screen.open(planPath(u"plan-draft"_s)));
    ASSERT_NE(screen.waitFor("study-plan-draft"), nullptr);
    EXPECT_EQ(screen.text("study-plan-adjust"), u"Finish and activate this plan"_s);
    EXPECT_EQ(screen.text("study-topic-reason-d-1"), u"Locked."_s);
    EXPECT_EQ(screen.text("study-topic-reason-d-2"), u"Locked until \"Temperature\" is passed."_s);
    shots(u"dashboard-draft"_s);

    ASSERT_TRUE(screen.click("study-plan-cancel"));
    ASSERT_NE(screen.waitFor("dialog-cancel"), nullptr);
    ASSERT_TRUE(screen.click("dialog-cancel"));
    screen.settle();
    EXPECT_TRUE(screen.service().requestsTo("POST", "/api/v1/study-plans/:planId/withdraw").empty());
    ASSERT_TRUE(screen.click("study-plan-cancel"));
    ASSERT_NE(screen.waitFor("dialog-confirm"), nullptr);
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(
        screen.service().waitForRequestTo("POST", "/api/v1/study-plans/:planId/withdraw").has_value());
    ASSERT_TRUE(screen.waitUntil(
        [&] { return noticeText() == u"Plan cancelled. What was already done stays on record."_s; }));

    ASSERT_TRUE(screen.open(planPath(u"plan-none"_s)));
    EXPECT_NE(screen.waitFor("study-plan-gone"), nullptr);
    EXPECT_EQ(screen.find("study-plan-retry"), nullptr);
}

} // namespace

namespace {

class StudyTopicScreens : public GuidedStudyScreens
{
protected:
    void SetUp() override
    {
        GuidedStudyScreens::SetUp();
        auto transport = std::make_shared<qm::api::NetworkTransport>(&_net, QUrl(screen.baseUrl()));
        screen.registry().put(std::make_shared<qm::AttemptService>(
            std::make_shared<qm::api::AttemptsApi>(transport), nullptr, transport));
        // The gate test's three attempts, as the topic counts them ("Best score 33.3% · 3
        // attempt(s)", under its 60% pass mark); the best came as a fraction the server worked out.
        screen.service().json(
            "GET", "/api/v1/attempts", 200,
            R"({"items":[{"id":"att-3","testId":"m-3-gate","status":"SUBMITTED","scorePercentage":33.333333333333336,)"
            R"("startedAt":"2026-12-16T09:00:00Z","submittedAt":"2026-12-16T09:40:00Z"},)"
            R"({"id":"att-2","testId":"m-3-gate","status":"SUBMITTED","scorePercentage":20,)"
            R"("startedAt":"2026-12-12T15:00:00Z","submittedAt":"2026-12-12T15:35:00Z"},)"
            R"({"id":"att-1","testId":"m-3-gate","status":"SUBMITTED","scorePercentage":12.5,)"
            R"("startedAt":"2026-12-09T10:00:00Z","submittedAt":"2026-12-09T10:30:00Z"}],)"
            R"("page":0,"size":20,"totalElements":3,"totalPages":1})");
    }
    static QString topicPath(const QString& plan, const QString& item)
    {
        return u"/home/study-plan/"_s + plan + u"/topic/"_s + item;
    }

private:
    QNetworkAccessManager _net;
};

TEST_F(StudyTopicScreens, AnOpenTopicShowsItsGateItsPrepTestAndBothHistories)
{
    ASSERT_TRUE(screen.open(topicPath(u"plan-mech"_s, u"m-3"_s)));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find("study-topic-attempt-att-2") && screen.find("study-topic-prep-test-0"); }));
    EXPECT_EQ(screen.text("study-topic-title"), u"Work and energy"_s);
    EXPECT_EQ(screen.text("study-topic-status"), u"Open"_s);
    EXPECT_EQ(screen.text("study-topic-pass-mark"), u"Pass mark 60%"_s);
    EXPECT_EQ(screen.text("study-topic-gate-line"), u"Pass this test to unlock the next topic."_s);
    EXPECT_EQ(screen.text("study-topic-best"), u"Best score 33.3% \u00B7 3 attempt(s)"_s);
    // The page follows the histories a turn after they arrive.
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("study-topic-prep") == u"Prep test already used"_s; }));
    EXPECT_FALSE(screen.find("study-topic-prep")->isEnabled());
    EXPECT_EQ(screen.find("study-topic-curate"), nullptr); // not a curator
    // Each attempt says when it was handed in.
    auto* row = screen.find<qm::QMListTile>("study-topic-attempt-att-2");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->subtitleLabel()->text(),
              qm::TimeLabels::day(QDateTime(QDate(2026, 12, 12), QTime(15, 35), QTimeZone::utc()),
                                  qm::Clock::instance().now()) +
                  u" \u00B7 Score 20.0%"_s);
    // The best attempt reads as the topic's best score does, not as the server's fraction.
    EXPECT_TRUE(screen.find<qm::QMListTile>("study-topic-attempt-att-3")->subtitleLabel()->text().endsWith(
        u" \u00B7 Score 33.3%"_s));
    // The page reads in the column every reading page shares.
    auto* list = screen.find<QScrollArea>("study-topic-list");
    ASSERT_NE(list, nullptr);
    // Its layout is given its geometry once the page has been laid out.
    const auto columnWidth = [&] { return list->widget()->layout()->geometry().width(); };
    screen.waitUntil([&] { return columnWidth() == qm::kScreenColumnWidth; });
    EXPECT_EQ(columnWidth(), qm::kScreenColumnWidth);
    auto attempts = screen.service().requestsTo("GET", "/api/v1/attempts");
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(attempts.front().queryValue("testId"), "m-3-gate");
    shots(u"topic"_s);
    ASSERT_TRUE(screen.click("study-topic-attempt-att-2"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath() == u"/home/test/m-3-gate/attempt/att-2/result"_s; }));
}

TEST_F(StudyTopicScreens, ALockedTopicCountsEveryItemAndAMissingGateSendsNothing)
{
    ASSERT_TRUE(screen.open(topicPath(u"plan-mech"_s, u"m-4"_s)));
    ASSERT_NE(screen.waitFor("study-topic-preps-empty"), nullptr);
    EXPECT_EQ(screen.text("study-topic-gate-line"), u"Locked until \"Work and energy\" is passed."_s);
    EXPECT_FALSE(screen.find("study-topic-start")->isEnabled());
    EXPECT_TRUE(screen.find("study-topic-prep")->isEnabled());
    ASSERT_TRUE(screen.click("study-topic-prep"));
    ASSERT_TRUE(screen.service()
                    .waitForRequestTo("POST", "/api/v1/study-plans/items/:itemId/prep-tests")
                    .has_value());
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPath() == u"/home/test/prep-m-4"_s; }));

    // A topic whose gate is not prepared yet: pressing start says so and sends nothing.
    screen.service().route("GET", "/api/v1/study-plans/:planId", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::json(
            200,
            std::string(
                R"({"planId":"p","curator":true,"items":[{"itemId":"x","position":0,"scopeTitle":"Fresh","progressStatus":"AVAILABLE"}]})"));
    });
    const auto before = screen.service().requestsTo("POST", "/api/v1/attempts").size();
    ASSERT_TRUE(screen.open(topicPath(u"p"_s, u"x"_s)));
    ASSERT_NE(screen.waitFor("study-topic-curate"), nullptr);
    // The curator's link under the gate's line starts where that line starts.
    const auto leftOf = [&](const char* key) {
        QWidget* w = screen.find(key);
        return w ? w->mapTo(w->window(), QPoint()).x() : -1;
    };
    EXPECT_EQ(leftOf("study-topic-curate"), leftOf("study-topic-gate-line"));
    ASSERT_TRUE(screen.click("study-topic-start"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("study-topic-action-error") == qm::StudyItemDetailController::notPreparedSentence;
    }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/attempts").size(), before);
    EXPECT_NE(screen.find("study-topic-attempts-empty"), nullptr);

    ASSERT_TRUE(screen.open(topicPath(u"plan-mech"_s, u"nope"_s)));
    EXPECT_NE(screen.waitFor("study-topic-gone"), nullptr);
}

} // namespace

namespace {

TEST(CohortFigures, FixedFormsRoundHalvesUp)
{
    EXPECT_EQ(qm::cohortWhole(87.5), u"88"_s);
    EXPECT_EQ(qm::cohortWhole(41.49), u"41"_s);
    EXPECT_EQ(qm::cohortOneDecimal(2.25), u"2.3"_s);
    EXPECT_EQ(qm::cohortOneDecimal(1.8), u"1.8"_s);
    EXPECT_EQ(qm::cohortOneDecimal(0.05), u"0.1"_s);
}

TEST_F(GuidedStudyScreens, CohortProgressSwitchesViewsAndKeepsTheHeadingTrue)
{
    const QString path = u"/home/study-plan/plan-waves/cohort"_s;
    ASSERT_TRUE(screen.open(path));
    ASSERT_NE(screen.waitFor("cohort-matrix"), nullptr);
    EXPECT_EQ(screen.text("cohort-switch-title"), u"Showing: including practice"_s);
    auto* cell = screen.find("cohort-cell-Ada Student-w-1");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->accessibleName(), u"Ada Student: passed, best score 67%"_s);
    // The cohort is the whole class the plan is for; a student without a cell for a topic reads
    // "no data" there.
    auto chipsOf = [&](const char* key) {
        QStringList labels;
        for (auto* chip : screen.find(key)->findChildren<qm::QMStatusChip*>()) labels << chip->label();
        return labels;
    };
    EXPECT_EQ(chipsOf("cohort-counts").value(0),
              QString::number(qm::test::demo::physicsClassStudentCount) + u" members"_s);
    EXPECT_EQ(screen.find("cohort-cell-Bayo Balogun-w-3")->accessibleName(), u"Bayo Balogun: no data"_s);
    // A topic nobody has tried says so instead of a 0 % pass rate and "0/0 passed".
    EXPECT_EQ(chipsOf("cohort-topic-4"), (QStringList{u"No mastery data yet"_s, u"No attempts yet"_s}));
    EXPECT_EQ(chipsOf("cohort-topic-1"),
              (QStringList{u"Avg mastery 42%"_s, u"Pass rate 0%"_s, u"Avg attempts 2.0"_s, u"0/3 passed"_s}));
    shots(u"cohort"_s);

    // The bar's refresh button, and F5 while the page has the focus, read the cohort again.
    auto cohortReads = [&] { return screen.service().requestsTo("GET", "/api/v1/study-plans/:planId/cohort").size(); };
    const auto shown = cohortReads();
    ASSERT_TRUE(screen.click("cohort-refresh"));
    ASSERT_TRUE(screen.waitUntil([&] { return cohortReads() == shown + 1; }));
    ASSERT_NE(screen.waitFor("cohort-matrix"), nullptr);
    screen.find("cohort-matrix")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(screen.press("cohort-matrix", Qt::Key_F5));
    ASSERT_TRUE(screen.waitUntil([&] { return cohortReads() == shown + 2; }));
    ASSERT_NE(screen.waitFor("cohort-matrix"), nullptr);

    // The chosen chip sends nothing.
    const auto before = screen.service().requestsTo("GET", "/api/v1/study-plans/:planId/cohort").size();
    ASSERT_TRUE(screen.click("cohort-view-ALL"));
    screen.settle();
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/study-plans/:planId/cohort").size(), before);

    ASSERT_TRUE(screen.click("cohort-view-GATE"));
    auto graded = screen.service().waitForRequestTo("GET", "/api/v1/study-plans/:planId/cohort", before + 1);
    ASSERT_TRUE(graded.has_value());
    EXPECT_EQ(graded->queryValue("view"), "GATE");
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("cohort-switch-title") == u"Showing: graded tests only"_s; }));

    // A failed switch back keeps the graded numbers and says so.
    screen.service().failNext("GET", "/api/v1/study-plans/:planId/cohort",
                              Failure::status(500, "BOOM", "Down."));
    ASSERT_TRUE(screen.click("cohort-view-ALL"));
    ASSERT_TRUE(screen.service()
                    .waitForRequestTo("GET", "/api/v1/study-plans/:planId/cohort", before + 2)
                    .has_value());
    ASSERT_NE(screen.waitFor("cohort-matrix"), nullptr);
    EXPECT_EQ(screen.text("cohort-switch-title"), u"Showing: graded tests only"_s);
    const auto stack = screen.navigator().stack();
    auto c = screen.registry().find<qm::CohortController>(u"guided-study-page-"_s +
                                                          QString::number(stack.back().scope));
    EXPECT_EQ(c->view.peek(), qm::CohortController::gateView);

    // Refused: a page of its own.
    screen.service().failNext("GET", "/api/v1/study-plans/:planId/cohort",
                              Failure::status(403, "FORBIDDEN", "No."));
    ASSERT_TRUE(screen.open(path));
    EXPECT_NE(screen.waitFor("cohort-refused"), nullptr);
}

} // namespace

namespace {

class WizardScreens : public GuidedStudyScreens
{
protected:
    void SetUp() override
    {
        GuidedStudyScreens::SetUp();
        auto transport = std::make_shared<qm::api::NetworkTransport>(&_net, QUrl(screen.baseUrl()));
        screen.registry().put(
            std::make_shared<qm::ExamFormatService>(std::make_shared<qm::api::ExamFormatsApi>(transport)));
    }
    std::shared_ptr<qm::StudyPlanWizardController> wizard()
    {
        const auto stack = screen.navigator().stack();
        return screen.registry().find<qm::StudyPlanWizardController>(u"guided-study-page-"_s +
                                                                     QString::number(stack.back().scope));
    }
    static QVariantMap course(const QString& id)
    {
        return {{u"spaceId"_s, u"space-phy-ss2"_s}, {u"courseId"_s, id}};
    }
    // The step whose dot assistive technology reads as selected: -1 for none, -2 for several.
    int selectedStep()
    {
        int selected = -1;
        for (int i = 0; i < 3; ++i) {
            QWidget* dot = screen.find(u"wizard-step-"_s + QString::number(i));
            QAccessibleInterface* read = dot ? QAccessible::queryAccessibleInterface(dot) : nullptr;
            if (read && read->state().selected) selected = selected == -1 ? i : -2;
        }
        return selected;
    }

private:
    QNetworkAccessManager _net;
};

TEST_F(WizardScreens, BadArgumentsSendNothingALivePlanReplacesTheWizardADraftIsTakenOver)
{
    ASSERT_TRUE(screen.open(qm::Routes::studyPlanCreate, QVariant(u"not a map"_s)));
    ASSERT_NE(screen.waitFor("wizard-invalid"), nullptr);
    ASSERT_TRUE(
        screen.open(qm::Routes::studyPlanCreate, QVariantMap{{u"spaceId"_s, 7}, {u"courseId"_s, u"c"_s}}));
    ASSERT_NE(screen.waitFor("wizard-invalid"), nullptr);
    screen.settle();
    EXPECT_TRUE(screen.service().requestsTo("GET", "/api/v1/study-plans").empty());
    EXPECT_EQ(screen.find("wizard-next"), nullptr);

    // The course already has a live plan: its page replaces the wizard.
    ASSERT_TRUE(screen.open(kFeedRoute));
    ASSERT_TRUE(screen.push(qm::Routes::studyPlanCreate, course(u"course-mech"_s)));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath() == u"/home/study-plan/plan-mech"_s; }));
    EXPECT_EQ(screen.navigator().depth(), 2);

    // A draft is taken over at step 1 with its topics.
    ASSERT_TRUE(screen.open(qm::Routes::studyPlanCreate, course(u"course-heat"_s)));
    ASSERT_NE(screen.waitFor("curate-d-1"), nullptr);
    auto w = wizard();
    EXPECT_EQ(w->step.peek(), 1);
    EXPECT_TRUE(w->isDraft.peek());
    EXPECT_EQ(w->adoptedPlanId.peek(), u"plan-draft"_s);
    EXPECT_EQ(screen.find("wizard-back"), nullptr); // step 1 is the first step of an edit
}

TEST_F(WizardScreens, ANewPlanIsLaidOutCuratedReviewedAndActivatedWithNothingTypedLost)
{
    const QDateTime now = screen.clock().now().toLocalTime();
    ASSERT_TRUE(screen.open(qm::Routes::studyPlanCreate, course(u"course-new"_s)));
    ASSERT_NE(screen.waitFor("final-test-fmt-wassce-0"), nullptr);
    auto w = wizard();
    ASSERT_TRUE(w->chosenFinalTestPaper.peek().has_value()); // one published format: its first paper
    // The step bar reads each step's label, the current one selected.
    const QStringList labels{u"Course & dates"_s, u"Curate"_s, u"Review"_s};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(screen.find(u"wizard-step-"_s + QString::number(i)));
        ASSERT_TRUE(read) << i;
        EXPECT_EQ(read->text(QAccessible::Name), labels[i]);
        EXPECT_TRUE(read->state().selectable) << i;
    }
    EXPECT_EQ(selectedStep(), 0);
    shots(u"wizard-details"_s);

    ASSERT_TRUE(screen.click("wizard-next"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("wizard-error") == u"Pick an end date to lay the course out over."_s; }));
    w->setEndDate(now);
    ASSERT_TRUE(screen.click("wizard-next"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("wizard-error") == u"The end date must be after the start date."_s; }));
    EXPECT_TRUE(screen.service().requestsTo("POST", "/api/v1/study-plans").empty());

    w->setEndDate(now.addDays(60));
    // The wizard's dates read month, day, comma and year ("Mar 7, 2025").
    const QString endShown = QLocale(QLocale::English, QLocale::UnitedStates)
                                 .toString(now.addDays(60).date(), u"MMM d, yyyy"_s);
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* end = screen.find<qm::QMListTile>("wizard-end");
        return end && end->subtitleLabel()->text() == endShown;
    })) << endShown.toStdString();
    // Typed, never submitted with Enter: the step action still takes it.
    ASSERT_TRUE(screen.type("wizard-title-input", u"  Sound before the mock "_s));
    ASSERT_TRUE(screen.click("wizard-next"));
    auto created = screen.service().waitForRequestTo("POST", "/api/v1/study-plans");
    ASSERT_TRUE(created.has_value());
    const QJsonObject body = created->json.object();
    EXPECT_EQ(body.value("title").toString(), u"Sound before the mock"_s);
    EXPECT_FALSE(body.contains("pacing")); // the space's default goes out as nothing
    EXPECT_FALSE(body.contains("reminderTime"));
    EXPECT_EQ(body.value("capstoneExamFormatId").toString(), u"fmt-wassce"_s);
    EXPECT_EQ(body.value("capstonePaperPosition").toInt(), 0);
    EXPECT_EQ(body.value("endDate").toString(), now.addDays(60).date().toString(Qt::ISODate));
    ASSERT_NE(screen.waitFor("curate-n-1"), nullptr);
    EXPECT_TRUE(screen.waitUntil([&] { return selectedStep() == 1; })) << selectedStep();

    // Moves renumber every position from 0; a typed pass mark goes with the save.
    w->moveItem(0, -1); // the first cannot go up
    w->moveItem(0, 1);
    EXPECT_EQ(w->items.peek()[0].itemId, u"n-2"_s);
    ASSERT_NE(screen.waitFor("pass-mark-input-n-3"), nullptr);
    ASSERT_TRUE(screen.type("pass-mark-input-n-3", u"85.5"_s));
    shots(u"wizard-curate"_s);
    ASSERT_TRUE(screen.click("wizard-next"));
    auto saved = screen.service().waitForRequestTo("PATCH", "/api/v1/study-plans/:planId");
    ASSERT_TRUE(saved.has_value());
    const QJsonArray edits = saved->json.object().value("items").toArray();
    ASSERT_EQ(edits.size(), 3);
    EXPECT_EQ(edits[0].toObject().value("itemId").toString(), u"n-2"_s);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(edits[i].toObject().value("position").toInt(), i);
    EXPECT_DOUBLE_EQ(edits[2].toObject().value("passMarkPct").toDouble(), 85.5);
    EXPECT_FALSE(edits[0].toObject().contains("passMarkPct"));
    EXPECT_FALSE(saved->json.object().contains("gateRevealAnswers"));

    ASSERT_NE(screen.waitFor("readiness-n-3"), nullptr);
    EXPECT_EQ(w->step.peek(), 2);
    EXPECT_TRUE(screen.waitUntil([&] { return selectedStep() == 2; })) << selectedStep();
    // Only the topic whose subtopics are thin warns, under an amber warning sign.
    QWidget* thin = screen.find("readiness-thin-n-2");
    ASSERT_TRUE(thin);
    auto* sign = thin->findChild<qm::QMIconView*>();
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->kind(), qm::QMIconKind::warning);
    EXPECT_EQ(screen.find("readiness-thin-n-1"), nullptr);
    EXPECT_EQ(screen.find("readiness-thin-n-3"), nullptr);
    shots(u"wizard-review"_s);
    ASSERT_TRUE(screen.click("wizard-next"));
    ASSERT_TRUE(
        screen.service().waitForRequestTo("POST", "/api/v1/study-plans/:planId/activate").has_value());
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPath() == u"/home/study-plan/plan-new"_s; }));
}

} // namespace

namespace {

TEST_F(WizardScreens, APlanLaidOutMeanwhileIsOfferedWithTheIconOfWhereItLeads)
{
    const auto listPlans = [&](const QJsonArray& plans) {
        screen.service().removeRoutes("GET", "/api/v1/study-plans");
        screen.service().json("GET", "/api/v1/study-plans", 200, QJsonDocument(plans));
    };
    struct Case
    {
        const char* status;
        qm::QMIconKind icon;
        QString label;
    };
    for (const Case& c : {Case{"DRAFT", qm::QMIconKind::play, u"Finish the plan you started"_s},
                          Case{"ACTIVE", qm::QMIconKind::openInNew, u"Open the existing plan"_s}}) {
        SCOPED_TRACE(c.status);
        listPlans({});
        ASSERT_TRUE(screen.open(qm::Routes::studyPlanCreate, course(u"course-new"_s)));
        ASSERT_TRUE(screen.waitUntil([&] { return !wizard()->checkingExisting.peek(); }));
        ASSERT_NE(screen.waitFor("wizard-next"), nullptr);
        // Someone laid a plan of the course out meanwhile: the server refuses a second one.
        listPlans(
            {QJsonObject{{"planId", "plan-meanwhile"}, {"courseId", "course-new"}, {"status", c.status}}});
        screen.service().failNext("POST", "/api/v1/study-plans",
                                  Failure::status(409, "CONFLICT", "This course already has a study plan."));
        wizard()->setEndDate(screen.clock().now().toLocalTime().addDays(60));
        ASSERT_TRUE(screen.click("wizard-next"));
        auto* conflict = screen.waitFor<qm::QMButton>("wizard-conflict");
        ASSERT_TRUE(conflict);
        ASSERT_TRUE(screen.waitUntil([&] { return conflict->iconKind() == c.icon; }));
        EXPECT_EQ(conflict->label(), c.label);
        shots(u"wizard-conflict-"_s + QString::fromLatin1(c.status).toLower());
    }
}

TEST_F(WizardScreens, OnlyTheNewestReadinessAnswerIsShown)
{
    ASSERT_TRUE(screen.open(qm::Routes::studyPlanCreate, QVariantMap{{u"planId"_s, u"plan-new"_s}}));
    ASSERT_NE(screen.waitFor("curate-n-1"), nullptr);
    auto w = wizard();
    // A late answer that names no topics, after a newer one with every topic.
    qm::test::FakeGate late;
    screen.service().failNext(
        "GET", "/api/v1/study-plans/:planId/readiness",
        Failure::answer(qm::test::FakeResponse::json(200, std::string(R"({"greenCount":9,"items":[]})")))
            .until(late));
    w->loadReadiness();
    ASSERT_TRUE(late.waitForHeld());
    w->loadReadiness();
    ASSERT_TRUE(
        screen.waitUntil([&] { return w->readiness.peek().has_value() && !w->loadingReadiness.peek(); }));
    late.open();
    ASSERT_TRUE(screen.waitUntil([&] { return w->jobs().active() == 0; }));
    ASSERT_TRUE(w->readiness.peek().has_value());
    EXPECT_EQ(w->readiness.peek()->greenCount, 1);
    EXPECT_EQ(w->readiness.peek()->items.value_or(std::vector<qm::api::ItemReadinessDto>{}).size(), 3u);
}

} // namespace

namespace {

class GateScreens : public GuidedStudyScreens
{
protected:
    void SetUp() override
    {
        GuidedStudyScreens::SetUp();
        auto transport = std::make_shared<qm::api::NetworkTransport>(&_net, QUrl(screen.baseUrl()));
        screen.registry().put(
            std::make_shared<qm::QuestionBankService>(qm::test::questionBankParts(transport)));
        screen.registry().put(std::make_shared<qm::ContentHierarchyService>(
            std::make_shared<qm::api::CoursesApi>(transport),
            std::make_shared<qm::api::ModulesApi>(transport),
            std::make_shared<qm::api::SubtopicsApi>(transport),
            std::make_shared<qm::api::KnowledgePointsApi>(transport), transport));
        // A pool with a three-question passage at positions 2, none and 1.
        screen.service().json(
            "GET", "/api/v1/questions", 200,
            R"({"items":[{"id":"p-b","stem":"Using the passage, how far from the lens does the image form?","stimulusId":"s1","stimulusPosition":2},)"
            R"({"id":"p-c","stem":"Using the passage, what is the magnification?","stimulusId":"s1"},)"
            R"({"id":"solo","stem":"Why does a magnifying glass use a **convex** lens?"},)"
            R"({"id":"p-a","stem":"Read the passage on the projector lens. What kind of lens is it?","stimulusId":"s1","stimulusPosition":1}],)"
            R"("page":0,"size":200,"totalElements":4,"totalPages":1})");
    }
    std::shared_ptr<qm::StudyGateController> gate()
    {
        const auto stack = screen.navigator().stack();
        return screen.registry().find<qm::StudyGateController>(u"guided-study-page-"_s +
                                                               QString::number(stack.back().scope));
    }
    static QString gatePath(const QString& item)
    {
        return u"/home/study-plan/plan-waves/topic/"_s + item + u"/gate"_s;
    }

private:
    QNetworkAccessManager _net;
};

TEST_F(GateScreens, PassagesTravelTogetherTheBlockersComeInOrderAndASaveSendsTheOrder)
{
    ASSERT_TRUE(screen.open(gatePath(u"w-3"_s)));
    ASSERT_NE(screen.waitFor("gate-pool-p-b"), nullptr);
    auto g = gate();
    EXPECT_EQ(screen.text("gate-title"), u"Lenses"_s);
    EXPECT_EQ(g->blocker.peek(), u"Nothing has changed yet."_s);
    shots(u"gate"_s);

    // The gate as the service drew it: three questions of the topic's own.
    const std::vector<QString> drawn = g->questionIds.peek();
    ASSERT_EQ(drawn.size(), 3u);
    // Adding one question of the passage brings its others, by position, the unplaced last.
    g->add(u"p-c"_s);
    std::vector<QString> withPassage = drawn;
    withPassage.insert(withPassage.end(), {u"p-a"_s, u"p-b"_s, u"p-c"_s});
    EXPECT_EQ(g->questionIds.peek(), withPassage);
    EXPECT_EQ(g->blocker.peek(), std::nullopt);
    // Removing one of them removes the whole passage.
    g->removeAt(4);
    EXPECT_EQ(g->questionIds.peek(), drawn);
    EXPECT_EQ(g->blocker.peek(), u"Nothing has changed yet."_s);
    // Moving there and back again is no change; the ends do not move.
    g->moveUp(0);
    g->moveDown(2);
    g->moveDown(0);
    EXPECT_EQ(g->blocker.peek(), std::nullopt);
    g->moveUp(1);
    EXPECT_EQ(g->blocker.peek(), u"Nothing has changed yet."_s);
    for (int i = 0; i < 3; ++i)
        g->removeAt(0);
    EXPECT_EQ(g->blocker.peek(), u"A gate needs at least one question."_s);
    g->add(u"solo"_s);
    g->add(drawn.back());
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* save = screen.find("gate-save");
        return save && save->isEnabled();
    }));
    ASSERT_TRUE(screen.click("gate-save"));
    auto put = screen.service().waitForRequestTo("PUT", "/api/v1/study-plans/items/:itemId/gate/questions");
    ASSERT_TRUE(put.has_value());
    const QJsonArray sent = put->json.object().value("questionIds").toArray();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].toString(), u"solo"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Gate test updated."_s; }));
    EXPECT_EQ(g->blocker.peek(), u"Nothing has changed yet."_s);
}

TEST_F(GateScreens, ASatGateIsReadOnlyAndAnEmptyFilterKeepsItsFilters)
{
    ASSERT_TRUE(screen.open(gatePath(u"w-1"_s)));
    ASSERT_NE(screen.waitFor("gate-sat"), nullptr);
    auto g = gate();
    EXPECT_EQ(g->blocker.peek(),
              u"Somebody has already sat this gate. Changing it now would rewrite what their score meant."_s);
    EXPECT_EQ(screen.find("gate-remove-0"), nullptr);
    EXPECT_EQ(screen.find("gate-add"), nullptr);
    EXPECT_EQ(screen.find("gate-blocker"), nullptr); // the banner says why
    EXPECT_FALSE(screen.find("gate-save")->isEnabled());
    shots(u"gate-sat"_s);
    g->add(u"solo"_s);
    EXPECT_EQ(g->questionIds.peek().size(), 3u);

    // An editable gate whose filter leaves nothing keeps the filter to change it back.
    ASSERT_TRUE(screen.open(gatePath(u"w-3"_s)));
    ASSERT_NE(screen.waitFor("gate-pool-solo"), nullptr);
    g = gate();
    screen.service().json("GET", "/api/v1/questions", 200,
                          R"({"items":[],"page":0,"size":200,"totalElements":0,"totalPages":0})");
    g->modules.set({qm::api::ModuleDetail{}});
    auto module = g->modules.peek();
    module[0].id = u"mod-1"_s;
    module[0].title = u"Optics"_s;
    g->modules.set(module);
    g->setFilterModule(u"mod-1"_s);
    ASSERT_NE(screen.waitFor("gate-no-match"), nullptr);
    EXPECT_NE(screen.find("gate-filter-module"), nullptr);
    EXPECT_EQ(screen.find("gate-no-pool"), nullptr);
}

TEST_F(GateScreens, StemsShowAsPlainTextInFewLinesAndAFailedReadUnderAFilterSaysSo)
{
    QString running;
    for (int i = 0; i < 40; ++i)
        running += u"A ray through the lens bends towards the axis. "_s;
    const QJsonArray items{
        QJsonObject{{"id", "marked"}, {"stem", "Find **the** focal length $f$ of the _thin_ lens."}},
        QJsonObject{{"id", "long"}, {"stem", running}}};
    screen.service().json("GET", "/api/v1/questions", 200,
                          QJsonDocument(QJsonObject{{"items", items}, {"page", 0}, {"size", 200},
                                                    {"totalElements", 2}, {"totalPages", 1}}));
    ASSERT_TRUE(screen.open(gatePath(u"w-3"_s)));
    ASSERT_NE(screen.waitFor("gate-pool-marked"), nullptr);
    // No markup, no dollars: the words as a reader sees them.
    auto* marked = screen.find<qm::MarkdownV1View>("gate-pool-stem-marked");
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->plainText().simplified(), u"Find the focal length f of the thin lens."_s);
    // A pool row holds two lines, the second ending in an ellipsis; a gate row three.
    auto* cut = screen.find<qm::MarkdownV1View>("gate-pool-stem-long");
    ASSERT_NE(cut, nullptr);
    auto* lines = cut->findChild<qm::MarkdownPlainText*>();
    ASSERT_NE(lines, nullptr);
    const QStringList shown = lines->shownLines(lines->width());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.back().endsWith(u"\u2026"_s)) << shown.back().toStdString();
    auto g = gate();
    g->add(u"long"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("gate-stem-long") != nullptr; }));
    auto* inGate = screen.find<qm::MarkdownV1View>("gate-stem-long")->findChild<qm::MarkdownPlainText*>();
    ASSERT_NE(inGate, nullptr);
    EXPECT_EQ(inGate->shownLines(inGate->width()).size(), 3);

    // A pool read that fails under a topic filter says the questions could not be loaded.
    auto module = std::vector<qm::api::ModuleDetail>{qm::api::ModuleDetail{}};
    module[0].id = u"mod-1"_s;
    module[0].title = u"Optics"_s;
    g->modules.set(module);
    screen.service().failNext("GET", "/api/v1/questions", Failure::status(500, "BOOM", "Down."));
    g->setFilterModule(u"mod-1"_s);
    ASSERT_NE(screen.waitFor("gate-no-pool"), nullptr);
    EXPECT_EQ(screen.find("gate-no-match"), nullptr);
}

} // namespace
