// The tests list screen against the fake service with the demo data, signed in as the demo
// student or tutor: the rows and their badges, the filter chips and what each change asks of
// the server, the empty, filtered, error, refused and offline states, the disputes pill, where
// a row and "Create test" lead, and the scope card with the picker. Shots under shots/tests/.
#include "tests_list_screen_rig.h"

#include "app/features/tests/list/tests_list_controller.h"
#include "app/features/tests/list/tests_list_view.h"
#include "app/features/tests/list/tests_list_widgets.h"
#include "app/features/tests/scope/test_scope_picker_sheet.h"
#include "demo_entities.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::test::TestsListScreen;

constexpr const char* kTests = "/api/v1/tests";

TEST_F(TestsListScreen, TheStudentSeesWhatIsStillToSitWithItsBadges)
{
    signIn(qm::test::demoStudentEmail);
    open();
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    // "To do": not attempted, or a daily test with an open re-test; never the tutor's draft, nor
    // the closed test its students cannot see.
    for (const char* id : {"demo-test-1", "demo-test-4", "demo-test-8", "demo-test-11"})
        EXPECT_TRUE(screen.find(u"tests-row-"_s + QLatin1String(id))) << id;
    for (const char* id :
         {"demo-test-2", "demo-test-5", "demo-test-6", "demo-test-9", "demo-test-10", "demo-test-12"})
        EXPECT_FALSE(screen.find(u"tests-row-"_s + QLatin1String(id))) << id;

    QWidget* daily = screen.find(u"tests-row-demo-test-4"_s);
    ASSERT_TRUE(daily);
    // The student carries sittings left: the daily line, no daily state chip, no closed badge.
    EXPECT_TRUE(daily->findChild<QWidget*>(u"tests-daily-line-demo-test-4"_s));
    EXPECT_FALSE(daily->findChild<QWidget*>(u"daily-state-ENABLED"_s));
    EXPECT_TRUE(textOf(screen.find(u"tests-row-demo-test-8"_s), u"tests-daily-line-demo-test-8"_s)
                    .startsWith(u"Re-test until "_s));
    EXPECT_EQ(textOf(screen.find(u"tests-row-demo-test-1"_s), u"tests-detail-line"_s),
              u"Biology 101 · Course: Cell biology · 5 questions"_s);
    // Two spaces in view: a chip for each after the progress chips.
    EXPECT_TRUE(screen.waitFor(u"tests-space-demo-vask-1"_s));
    EXPECT_TRUE(screen.waitFor(u"tests-space-space-chm-ss2"_s));
    shots("list-student-todo");
}

TEST_F(TestsListScreen, TheTutorSeesDailyStatesAndDoneNeedsNoNewRequest)
{
    signIn(qm::test::demoTutorEmail);
    open(QVariantMap{{u"progressFilter"_s, u"ALL"_s}});
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    for (const char* state : {"NEW", "ENABLED", "COMPLETED"})
        EXPECT_TRUE(screen.find(u"daily-state-"_s + QLatin1String(state))) << state;
    // The daily tests that ended without a re-test open are archived.
    EXPECT_FALSE(screen.find(u"daily-state-CLOSED"_s));
    QWidget* draft = screen.find(u"tests-row-demo-test-5"_s);
    ASSERT_TRUE(draft);
    EXPECT_EQ(badgeText(draft, u"daily-state-NEW"_s), u"Daily test · New"_s);
    EXPECT_FALSE(screen.find(u"tests-row-demo-test-12"_s)); // the student's own practice test
    shots("list-tutor-all");

    // "All" to "Done": refiltered here; to the tutor a test is done once it has ended.
    const std::size_t asked = requestCount();
    ASSERT_TRUE(screen.click(u"tests-progress-DONE"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"tests-row-demo-test-1"_s); }));
    EXPECT_TRUE(screen.find(u"tests-row-demo-test-8"_s));
    EXPECT_FALSE(screen.find(u"tests-row-demo-test-5"_s));
    EXPECT_EQ(requestCount(), asked);
    shots("list-filtered-done");
}

TEST_F(TestsListScreen, ProgressChipsAskTheServerOnlyAcrossToDo)
{
    signIn(qm::test::demoStudentEmail);
    open();
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    EXPECT_EQ(lastRequest().queryValue("attempted"), "false");
    EXPECT_EQ(lastRequest().queryValue("size"), "20");
    EXPECT_EQ(lastRequest().queryValue("page"), "0");
    EXPECT_EQ(lastRequest().queryValue("status"), "ACTIVE");

    const std::size_t before = requestCount();
    ASSERT_TRUE(screen.click(u"tests-progress-DONE"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return requestCount() > before && !controller()->list.running(); }));
    EXPECT_FALSE(lastRequest().hasQuery("attempted"));
    ASSERT_TRUE(screen.waitFor(u"tests-row-demo-test-2"_s));
    EXPECT_TRUE(screen.find(u"tests-row-demo-test-2"_s)->findChild<QWidget*>(u"tests-attempted"_s));
    EXPECT_FALSE(screen.find(u"tests-row-demo-test-1"_s));
    shots("list-student-done");

    const std::size_t afterDone = requestCount();
    ASSERT_TRUE(screen.click(u"tests-progress-ALL"_s));
    ASSERT_TRUE(screen.waitFor(u"tests-row-demo-test-1"_s));
    EXPECT_EQ(requestCount(), afterDone);

    // A space chip narrows here, and again clears.
    ASSERT_TRUE(screen.click(u"tests-space-space-chm-ss2"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"tests-row-demo-test-1"_s); }));
    EXPECT_TRUE(screen.find(u"tests-row-demo-test-11"_s));
    EXPECT_EQ(requestCount(), afterDone);
    ASSERT_TRUE(screen.click(u"tests-space-space-chm-ss2"_s));
    ASSERT_TRUE(screen.waitFor(u"tests-row-demo-test-1"_s));
}

TEST_F(TestsListScreen, TheArchivedStatusAsksAfreshAndShowsItsBadge)
{
    signIn(qm::test::demoStudentEmail);
    ASSERT_NO_FATAL_FAILURE(openArchived());
    ASSERT_TRUE(screen.waitFor(u"tests-row-demo-test-10"_s));
    // The archived list was asked for (other reads of the tests may come after it).
    const auto asked = listRequests();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const qm::test::FakeRequest& r) {
        return r.queryValue("status") == "ARCHIVED";
    }));
    EXPECT_EQ(badgeText(screen.find(u"tests-row-demo-test-10"_s), u"tests-status-badge"_s), u"Archived"_s);
    EXPECT_FALSE(screen.find(u"tests-row-demo-test-1"_s));
    // A closed test is hidden from its students, archived or not.
    EXPECT_FALSE(screen.find(u"tests-row-demo-test-9"_s));
    shots("list-archived");
}

// The staff account's tests of Physics SS2 all still run, so none of them is done.
TEST_F(TestsListScreen, DoneIsEmptyForTheStaffInTheClassWhoseTestsAllRun)
{
    signIn(qm::test::demoStaffEmail);
    open(QVariantMap{{u"progressFilter"_s, u"ALL"_s}});
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !controller()->list.running(); }));
    const std::size_t asked = requestCount();
    const QString physics = u"tests-space-"_s + QLatin1String(qm::test::demo::physicsClass.id);
    ASSERT_TRUE(screen.waitForEnabled(physics));
    ASSERT_TRUE(screen.click(physics));
    ASSERT_TRUE(screen.waitForEnabled(u"tests-progress-DONE"_s));
    ASSERT_TRUE(screen.click(u"tests-progress-DONE"_s));
    ASSERT_TRUE(screen.waitFor(u"tests-filtered-empty"_s));
    EXPECT_EQ(requestCount(), asked);
    EXPECT_EQ(textOf(screen.find(u"tests-filtered-empty"_s), u"message"_s),
              u"You haven't completed any of these yet."_s);
    shots("list-filtered-done-empty");
    // "Show all" brings every test back without a request (no change across "To do").
    ASSERT_TRUE(screen.click(u"action"_s));
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    EXPECT_EQ(requestCount(), asked);
    EXPECT_TRUE(controller()->progressFilter.peek() == u"ALL"_s);
    EXPECT_FALSE(controller()->spaceFilter.peek());
}

TEST_F(TestsListScreen, TheTutorSeesTheClosedTestAmongTheArchived)
{
    signIn(qm::test::demoTutorEmail);
    ASSERT_NO_FATAL_FAILURE(openArchived());
    ASSERT_TRUE(screen.waitFor(u"tests-row-demo-test-9"_s));
    QWidget* closed = screen.find(u"tests-row-demo-test-9"_s);
    EXPECT_EQ(badgeText(closed, u"tests-closed-badge"_s), u"Closed"_s);
    EXPECT_TRUE(closed->findChild<QWidget*>(u"tests-group-badge"_s));
    EXPECT_EQ(badgeText(closed, u"tests-status-badge"_s), u"Archived"_s);
    EXPECT_EQ(textOf(closed, u"tests-detail-line"_s), u"Biology 101 · Module: Cell division · 5 questions"_s);
    // The ended daily tests sit beside it, each in its final state.
    EXPECT_TRUE(screen.find(u"daily-state-CLOSED"_s));
    EXPECT_TRUE(screen.find(u"tests-row-demo-test-6"_s));
    shots("list-tutor-archived");
}

TEST_F(TestsListScreen, NoTestsOffersCreateTestWithoutAScope)
{
    signIn(qm::test::demoStudentEmail);
    screen.service().json("GET", kTests, 200,
                          R"({"items":[],"page":0,"size":20,"totalElements":0,"totalPages":0})");
    open();
    ASSERT_TRUE(screen.waitFor(u"tests-empty"_s));
    EXPECT_EQ(textOf(screen.find(u"tests-empty"_s), u"message"_s),
              u"No tests yet. Create one from a Course, Module, Subtopic, Knowledge Point, or Resource."_s);
    shots("list-empty");
    ASSERT_TRUE(screen.click(u"action"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in-create"_s));
    EXPECT_EQ(screen.text(u"stand-in-create"_s), u"no arguments"_s);
}

TEST_F(TestsListScreen, AFailureShowsTheErrorAndRetryRecovers)
{
    signIn(qm::test::demoStudentEmail);
    screen.service().failNext("GET", kTests, qm::test::Failure::status(500, "BOOM", "The tests are down."),
                              2);
    open();
    ASSERT_TRUE(screen.waitFor(u"tests-error"_s));
    EXPECT_EQ(textOf(screen.find(u"tests-error"_s), u"message"_s), u"The tests are down."_s);
    shots("list-error");
    ASSERT_TRUE(screen.click(u"action"_s));
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    EXPECT_FALSE(screen.find(u"tests-error"_s));
}

TEST_F(TestsListScreen, ARefusalDropsTheShownTests)
{
    signIn(qm::test::demoStudentEmail);
    open();
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    screen.service().failAlways(
        "GET", kTests, qm::test::Failure::status(403, "FORBIDDEN", "You are no longer in this class."));
    controller()->load();
    ASSERT_TRUE(screen.waitFor(u"tests-error"_s));
    EXPECT_EQ(textOf(screen.find(u"tests-error"_s), u"message"_s), u"You are no longer in this class."_s);
    EXPECT_TRUE(controller()->tests.peek().empty());
    shots("list-refused");
}

TEST_F(TestsListScreen, OfflineTheShownTestsStayWithoutAnError)
{
    signIn(qm::test::demoStudentEmail);
    open();
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    screen.service().failAlways("GET", kTests, qm::test::Failure::drop());
    controller()->load();
    ASSERT_TRUE(screen.waitUntil([&] { return !controller()->list.running(); }));
    EXPECT_TRUE(screen.find(u"tests-row-demo-test-1"_s));
    EXPECT_FALSE(screen.find(u"tests-error"_s));
    EXPECT_FALSE(controller()->list.peek().refreshError.has_value());
    markOffline();
    shots("list-offline");
}

TEST_F(TestsListScreen, TheDisputesButtonCountsOngoingDisputes)
{
    signIn(qm::test::demoStudentEmail);
    struct Case
    {
        int total;
        QString pill;
        QString tooltip;
    };
    const std::vector<Case> cases{{10, u"9+"_s, u"10 disputes in progress"_s},
                                  {1, u"1"_s, u"1 dispute in progress"_s},
                                  {0, QString(), u"Disputes"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        screen.service().json("GET", "/api/v1/disputes", 200,
                              R"({"items":[],"page":0,"size":1,"totalElements":)" + std::to_string(c.total) +
                                  R"(,"totalPages":1})");
        open();
        auto* disputes = screen.waitFor<qm::DisputesAction>(u"tests-disputes"_s);
        ASSERT_TRUE(disputes);
        ASSERT_TRUE(screen.waitUntil([&] { return disputes->count() == c.total; }));
        EXPECT_EQ(disputes->pillText(), c.pill);
        EXPECT_EQ(disputes->toolTip(), c.tooltip);
        const auto asked = screen.service().requestsTo("GET", "/api/v1/disputes");
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().queryValue("status"), "ONGOING");
        EXPECT_EQ(asked.back().queryValue("size"), "1");
        if (c.total == 10) shots("list-disputes-pill");
    }
    ASSERT_TRUE(screen.click(u"tests-disputes"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in-disputes"_s));
}

TEST_F(TestsListScreen, ARowOpensItsTestAndCreateTestCarriesTheScope)
{
    signIn(qm::test::demoStudentEmail);
    open(QVariantMap{{u"scopeSpaceId"_s, u"space-demo-student"_s},
                     {u"scopeType"_s, u"COURSE"_s},
                     {u"scopeId"_s, u"course-mech"_s},
                     {u"scopeLabel"_s, u"Course: Mechanics"_s},
                     {u"progressFilter"_s, u"ALL"_s}});
    ASSERT_TRUE(screen.waitFor(u"tests-row-demo-test-12"_s));
    EXPECT_EQ(lastRequest().queryValue("scopeType"), "COURSE");
    EXPECT_EQ(lastRequest().queryValue("scopeId"), "course-mech");
    EXPECT_EQ(lastRequest().queryValue("spaceId"), "space-demo-student");
    EXPECT_EQ(screen.find<qm::ElidedLabel>(u"tests-scope-text"_s)->fullText(), u"Course: Mechanics"_s);
    EXPECT_TRUE(screen.find(u"tests-scope-clear"_s));
    EXPECT_FALSE(screen.find(u"tests-group-badge"_s)); // a practice test of the student's own
    shots("list-scoped");

    ASSERT_TRUE(screen.click(u"tests-create"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in-create"_s));
    EXPECT_EQ(
        screen.text(u"stand-in-create"_s),
        u"scopeId=course-mech scopeLabel=Course: Mechanics scopeSpaceId=space-demo-student scopeType=COURSE"_s);
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor(u"tests-row-demo-test-12"_s));
    ASSERT_TRUE(screen.click(u"tests-row-demo-test-12"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in-detail"_s));
    EXPECT_EQ(screen.text(u"stand-in-detail"_s), u"demo-test-12"_s);
}

TEST_F(TestsListScreen, AGroupsOwnCourseLabelsTheCardButOnlyTheSpaceGoesToTheServer)
{
    signIn(qm::test::demoStudentEmail);
    open(QVariantMap{{u"scopeSpaceId"_s, u"demo-vask-1"_s},
                     {u"scopeSpaceName"_s, u"Biology 101"_s},
                     {u"courseOfSpace"_s, true},
                     {u"scopeType"_s, u"COURSE"_s},
                     {u"scopeId"_s, u"course-bio"_s},
                     {u"scopeLabel"_s, u"Course: Biology 101"_s}});
    ASSERT_TRUE(screen.waitFor(u"tests-list"_s));
    EXPECT_EQ(lastRequest().queryValue("spaceId"), "demo-vask-1");
    EXPECT_FALSE(lastRequest().hasQuery("scopeType"));
    EXPECT_FALSE(lastRequest().hasQuery("scopeId"));
    EXPECT_EQ(screen.find<qm::ElidedLabel>(u"tests-scope-text"_s)->fullText(), u"Course: Biology 101"_s);
    // Tests of one space: no space chips.
    EXPECT_FALSE(screen.find(u"tests-space-demo-vask-1"_s));

    const std::size_t beforeClear = requestCount();
    ASSERT_TRUE(screen.click(u"tests-scope-clear"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find<qm::ElidedLabel>(u"tests-scope-text"_s)->fullText() == u"All scopes"_s; }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return requestCount() > beforeClear && !controller()->list.running(); }));
    EXPECT_FALSE(lastRequest().hasQuery("spaceId"));
    EXPECT_FALSE(screen.find(u"tests-scope-clear"_s));
}

TEST_F(TestsListScreen, OnlyTheFirstTwentyTestsShow)
{
    signIn(qm::test::demoStudentEmail);
    std::string items;
    for (int i = 0; i < 20; ++i) {
        if (i) items += ",";
        items += R"({"id":"t)" + std::to_string(i) + R"(","spaceId":"s","title":"Test )" + std::to_string(i) +
                 R"(","attempted":false,"status":"ACTIVE","questionCount":3})";
    }
    screen.service().json("GET", kTests, 200,
                          R"({"items":[)" + items +
                              R"(],"page":0,"size":20,"totalElements":34,"totalPages":2})");
    open();
    ASSERT_TRUE(screen.waitFor(u"tests-row-t19"_s));
    EXPECT_EQ(controller()->visibleTests.peek().size(), 20u);
    EXPECT_EQ(screen.service().requestsTo("GET", kTests).back().queryValue("page"), "0");
    shots("list-twenty");
}

} // namespace
