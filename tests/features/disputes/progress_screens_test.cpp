// The progress screens over the demo: the "Progress" tab for a student and for a class's staff,
// the coverage trail and whose figures it shows, a class test's results (basis, summary, students
// to papers, questions to choices, 50 questions a page), a student's paper and its attempts, one
// question's choices, a class's re-marked results (totals from the first page) and the
// answer-key changes.
#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/features/progress/controllers/class_test_controllers.h"
#include "app/features/progress/controllers/coverage_controllers.h"
#include "app/features/progress/controllers/progress_controller.h"
#include "quality_rig.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_status_chip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVariantMap>

#include <algorithm>
#include <optional>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PaperAttempts, ReadAnyArgument)
{
    EXPECT_TRUE(qm::PaperAttempt::fromArguments(QVariant()).empty());
    EXPECT_TRUE(qm::PaperAttempt::fromArguments(QVariant(u"demo-paper-1"_s)).empty());
    EXPECT_TRUE(qm::PaperAttempt::fromArguments(QVariantMap{{u"attemptId"_s, u"a"_s}}).empty());
    const QVariantList list{QVariantMap{{u"attemptId"_s, u"b"_s}, {u"number"_s, 2}},
                            QVariant(7),
                            QVariantMap{{u"attemptId"_s, 5}},
                            QVariantMap{{u"number"_s, 3}},
                            QVariantMap{{u"attemptId"_s, u"a"_s}, {u"number"_s, 1}},
                            QVariantMap{{u"attemptId"_s, u"c"_s}, {u"number"_s, u"x"_s}}};
    const auto read = qm::PaperAttempt::fromArguments(list);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], (qm::PaperAttempt{u"a"_s, 1}));
    EXPECT_EQ(read[1], (qm::PaperAttempt{u"b"_s, 2}));
    EXPECT_EQ(read[2], (qm::PaperAttempt{u"c"_s, 6})); // no number: its place in the list
}

// The attempts a student's row hands on to the paper: entries without an id are left out, and
// one without a number is numbered by its place among those handed on.
TEST(PaperAttempts, HandOnNumbersCountOnlyTheEntriesHandedOn)
{
    auto attempt = [](std::optional<QString> id, std::optional<qint64> number) {
        qm::api::TestTakerAttemptDto a;
        a.attemptId = std::move(id);
        a.number = number;
        return a;
    };
    struct Case
    {
        const char* name;
        std::vector<qm::api::TestTakerAttemptDto> attempts;
        std::vector<qm::PaperAttempt> handedOn;
    };
    const std::vector<Case> cases{
        {"none", {}, {}},
        {"numbered", {attempt(u"a"_s, 2), attempt(u"b"_s, 1)}, {{u"a"_s, 2}, {u"b"_s, 1}}},
        {"no id first, then no number", {attempt({}, 1), attempt(u"b"_s, {})}, {{u"b"_s, 1}}},
        {"ids only", {attempt(u"a"_s, {}), attempt({}, {}), attempt(u"c"_s, {})}, {{u"a"_s, 1}, {u"c"_s, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantList list = qm::PaperAttempt::toArguments(c.attempts);
        ASSERT_EQ(list.size(), qsizetype(c.handedOn.size()));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QVariantMap m = list[i].toMap();
            EXPECT_EQ(m.value(u"attemptId"_s).toString(), c.handedOn[i].attemptId);
            EXPECT_EQ(m.value(u"number"_s).toLongLong(), c.handedOn[i].number);
        }
    }
}

TEST(ClassTestWords, SummaryRemarksAndStanding)
{
    qm::api::TestTakerResultDto a, b, c;
    a.percentage = 80;
    b.percentage = 40;
    c.status = u"NOT_STARTED"_s;
    const auto s = qm::ClassTestResultsController::summarise({a, b, c});
    EXPECT_EQ(s.students, 3);
    EXPECT_EQ(s.sat, 2);
    EXPECT_EQ(s.passed, 1);
    EXPECT_DOUBLE_EQ(*s.average, 60.0);
    EXPECT_EQ(qm::ClassTestResultsController::standingLine(c), u"Not started"_s);
    EXPECT_EQ(qm::ClassTestResultsController::standingLine(b), u"Submitted"_s);
    b.pointsAwarded = 4;
    b.pointsPossible = 10;
    EXPECT_EQ(qm::ClassTestResultsController::standingLine(b), u"4 of 10 correct"_s);

    qm::api::TestTakerResultDto r;
    r.pointsAwarded = 7;
    r.percentage = 70;
    EXPECT_EQ(qm::ClassTestResultsController::remarkLine(r), QString()); // never re-marked
    r.rescoredAt = qm::api::Instant::fromQDateTime(QDateTime::currentDateTimeUtc());
    EXPECT_EQ(qm::ClassTestResultsController::remarkLine(r), QString()); // no earlier score
    r.previousPercentage = 64.4;
    EXPECT_EQ(qm::ClassTestResultsController::remarkLine(r), u"Re-marked · was 64%"_s);
    r.previousPercentage = 70.2;
    EXPECT_EQ(qm::ClassTestResultsController::remarkLine(r), QString());
    r.previousPointsAwarded = 6;
    EXPECT_EQ(qm::ClassTestResultsController::remarkLine(r), u"Re-marked · was 6"_s);
    r.previousPointsAwarded = 7;
    EXPECT_EQ(qm::ClassTestResultsController::remarkLine(r), QString());
}

TEST(ScoreChangeTotals, ComeFromTheFirstPage)
{
    qm::api::ClassScoreChangePageDto first;
    first.items = std::vector<qm::api::ClassScoreChangeDto>(20);
    first.totalElements = 23;
    first.wentUp = 15;
    first.wentDown = 8;
    auto listed = qm::ClassScoreChangesController::first(first);
    EXPECT_EQ(listed.total, 23);
    qm::api::ClassScoreChangePageDto second;
    second.items = std::vector<qm::api::ClassScoreChangeDto>(3);
    second.wentUp = 1; // a later page's totals of up and down are not read
    listed = qm::ClassScoreChangesController::appended(listed, second);
    EXPECT_EQ(listed.items.size(), 23u);
    EXPECT_EQ(listed.total, 23); // kept when the page has none
    EXPECT_EQ(listed.wentUp, 15);
    EXPECT_EQ(listed.page, 1);
    qm::api::ClassScoreChangePageDto bare;
    bare.items = std::vector<qm::api::ClassScoreChangeDto>(2);
    const auto alone = qm::ClassScoreChangesController::first(bare);
    EXPECT_EQ(alone.total, 2);
    EXPECT_EQ(alone.wentUp, 0);
}

class ProgressScreens : public qm::test::QualityScreens
{
protected:
    // The Progress tab is the student's (the staff cases lay their own Vasks over hers).
    std::string account() const override { return "student@quillmere.test"; }
    void registerMore(qm::ServiceRegistry& r) override
    {
        r.put(std::make_shared<qm::WayfindingService>(std::make_shared<qm::api::NavigationApi>(transport)));
        r.put(std::make_shared<qm::AnalyticsService>(std::make_shared<qm::api::AnalyticsApi>(transport)));
        r.put(std::make_shared<qm::AttemptService>(std::make_shared<qm::api::AttemptsApi>(transport), nullptr,
                                                   transport));
        r.put(std::make_shared<qm::ScoreChangeService>(std::make_shared<qm::api::AdminApi>(transport),
                                                       std::make_shared<qm::api::AnalyticsApi>(transport),
                                                       nullptr,
                                                       std::make_shared<qm::api::QuestionsApi>(transport)));
    }
    void staffVasks()
    {
        screen.service().json(
            "GET", "/api/v1/me/vasks", 200,
            R"({"items":[{"id":"demo-class","kind":"CLASS","title":"SS2 Biology","isStaff":true},
                                           {"id":"demo-vask-1","kind":"CLASS","title":"Biology 101","isStaff":false}],
                                  "page":0,"size":50,"total":2})");
    }
};

// The class's pages as its tutor reads them: everyone's re-marked results.
class TutorProgressScreens : public ProgressScreens
{
protected:
    std::string account() const override { return qm::test::demoTutorEmail; }
};

TEST_F(ProgressScreens, AStudentSeesTheirCoverageAndChallengedQuestions)
{
    ASSERT_TRUE(screen.open(u"/home/analytics"_s));
    ASSERT_TRUE(screen.waitFor("node-course-cells"));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_FALSE(screen.find("progress-tests-title"));
    ASSERT_TRUE(screen.waitFor("progress-dispute-demo-dispute-1"));
    // Her own disputes only: the classmate's she may vote on is not a question she challenged.
    EXPECT_EQ(screen.text("progress-challenged-title"), u"Questions you challenged · 1 open"_s);
    EXPECT_TRUE(screen.find("progress-dispute-demo-dispute-2"));
    EXPECT_FALSE(screen.find("progress-dispute-demo-classmate-dispute-1"));
    const auto asked = screen.service().requestsTo("GET", "/api/v1/analytics/performance");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().queryValue("aggregate"), "false");
    shots(u"progress-student"_s);
    ASSERT_TRUE(screen.click("progress-disputes"));
    ASSERT_TRUE(screen.waitFor("disputes-screen"));
}

TEST_F(ProgressScreens, StaffSeeTheClassAndItsTestsLeadToResults)
{
    staffVasks();
    ASSERT_TRUE(screen.open(u"/home/analytics"_s));
    ASSERT_TRUE(screen.waitFor("progress-test-demo-class-test-1"));
    EXPECT_EQ(screen.text("progress-who"), u"The class as a whole · 24 students"_s);
    shots(u"progress-staff"_s);
    ASSERT_TRUE(screen.click("progress-test-demo-class-test-1"));
    ASSERT_TRUE(screen.waitFor("taker-user-tobi"));
    EXPECT_EQ(screen.text("class-test-space"), u"SS2 Biology"_s);
    EXPECT_EQ(screen.text("class-test-summary"), u"5 of 24 sat · 4 passed · average 60%"_s);
    // No key change re-marked the quiz's papers, so no one's score says it was re-marked.
    EXPECT_FALSE(screen.find("taker-remark"));
    ASSERT_TRUE(screen.waitFor("question-q-1"));
    shots(u"class-test"_s);
    ASSERT_TRUE(screen.click("class-test-basis-BEST"));
    ASSERT_TRUE(screen.waitUntil([&] {
        const auto asked =
            screen.service().requestsTo("GET", "/api/v1/analytics/class-tests/demo-class-test-1/results");
        return !asked.empty() && asked.back().queryValue("basis") == "BEST";
    }));
}

TEST_F(ProgressScreens, ARemarkedTakerSaysWhatTheyScoredBefore)
{
    staffVasks();
    const QString remarkedAt = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate);
    screen.service().json("GET", "/api/v1/analytics/class-tests/demo-class-test-1/results", 200,
                          QJsonDocument(QJsonArray{QJsonObject{{"userId", "user-tobi"},
                                                               {"name", "Tobi Lawal"},
                                                               {"status", "SUBMITTED"},
                                                               {"attemptId", "demo-quiz-remarked"},
                                                               {"percentage", 80.0},
                                                               {"pointsAwarded", 4},
                                                               {"pointsPossible", 5},
                                                               {"rescoredAt", remarkedAt},
                                                               {"previousPointsAwarded", 3},
                                                               {"previousPercentage", 60.0}}}));
    ASSERT_TRUE(screen.open(u"/home/analytics/class-test/demo-class-test-1"_s));
    ASSERT_TRUE(screen.waitFor("taker-user-tobi"));
    ASSERT_TRUE(screen.waitFor("taker-remark"));
    EXPECT_EQ(screen.text("taker-remark"), u"Re-marked · was 3"_s);
}

TEST_F(ProgressScreens, TheQuestionsOfAClassTestComeFiftyAPage)
{
    // A long test of its own: 55 questions, in pages of what the client asks for.
    screen.service().route(
        "GET", "/api/v1/analytics/class-tests/demo-class-test-1/questions",
        [](const qm::test::FakeRequest& r) {
            const int page = std::stoi(r.hasQuery("page") ? r.queryValue("page") : "0");
            const int size = std::stoi(r.hasQuery("size") ? r.queryValue("size") : "50");
            QJsonArray items;
            for (int i = page * size; i < std::min(55, (page + 1) * size); ++i)
                items.append(QJsonObject{{"questionId", QStringLiteral("long-%1").arg(i + 1)},
                                          {"position", i}, {"stem", "Which one?"}, {"satCount", 4},
                                          {"right", 2}});
            return qm::test::FakeResponse::json(200, QJsonObject{{"items", items},
                                                                 {"page", page},
                                                                 {"size", size},
                                                                 {"totalElements", 55},
                                                                 {"totalPages", (55 + size - 1) / size}});
        });
    ASSERT_TRUE(screen.open(u"/home/analytics/class-test/demo-class-test-1"_s));
    ASSERT_TRUE(screen.waitFor("question-long-50"));
    EXPECT_FALSE(screen.find("question-long-51"));
    ASSERT_TRUE(screen.click("class-test-more"));
    ASSERT_TRUE(screen.waitFor("question-long-55"));
}

TEST_F(ProgressScreens, TheQuestionsOfAClassTestSayWhenThereAreNoneAndWhyTheyCouldNotBeRead)
{
    const auto openCellsQuiz = [this] {
        return screen.open(u"/home/analytics/class-test/demo-class-test-1"_s,
                           QVariantMap{{u"title"_s, u"Cells quiz"_s}}) &&
               screen.waitFor("taker-user-tobi");
    };
    const std::string questions = "/api/v1/analytics/class-tests/demo-class-test-1/questions";
    // While the questions are on their way a spinner stands under the heading.
    qm::test::FakeGate held;
    screen.service().failNext("GET", questions, qm::test::Failure::held(held));
    ASSERT_TRUE(openCellsQuiz());
    ASSERT_TRUE(held.waitForHeld());
    ASSERT_TRUE(screen.waitFor("class-test-questions-loading"));
    EXPECT_FALSE(screen.find("class-test-questions-empty"));
    held.open();
    ASSERT_TRUE(screen.waitFor("question-q-1"));
    EXPECT_FALSE(screen.find("class-test-questions-loading"));

    // A failed read says why and offers a Retry.
    screen.service().failNext("GET", questions,
                              qm::test::Failure::status(500, "INTERNAL", "The results could not be read."));
    ASSERT_TRUE(openCellsQuiz());
    ASSERT_TRUE(screen.waitFor("class-test-questions-error"));
    EXPECT_FALSE(screen.find("question-q-1"));
    EXPECT_FALSE(screen.find("class-test-questions-empty"));
    ASSERT_TRUE(screen.reveal("class-test-questions-retry"));
    shots(u"class-test-questions-failed"_s);
    ASSERT_TRUE(screen.click("class-test-questions-retry"));
    ASSERT_TRUE(screen.waitFor("question-q-1"));
    EXPECT_FALSE(screen.find("class-test-questions-error"));

    // A test without question results yet says so.
    screen.service().json("GET", questions, 200,
                          R"({"items":[],"page":0,"size":50,"totalElements":0,"totalPages":1})");
    ASSERT_TRUE(openCellsQuiz());
    ASSERT_TRUE(screen.waitFor("class-test-questions-empty"));
    EXPECT_EQ(screen.text("class-test-questions-empty"), u"No question results yet."_s);
    EXPECT_FALSE(screen.find("question-q-1"));
    ASSERT_TRUE(screen.reveal("class-test-questions-empty"));
    shots(u"class-test-no-questions"_s);
}

TEST_F(ProgressScreens, APaperShowsItsAttemptsAndHowItWasHandedIn)
{
    ASSERT_TRUE(screen.open(u"/home/analytics/class-test/demo-class-test-1"_s,
                            QVariantMap{{u"title"_s, u"Cells quiz"_s}}));
    ASSERT_TRUE(screen.waitFor("taker-user-tobi"));
    // Counted by his latest try, his row opens that paper.
    ASSERT_TRUE(screen.click("taker-user-tobi"));
    ASSERT_TRUE(screen.waitFor("paper-handed-in"));
    EXPECT_EQ(screen.text("paper-handed-in"), u"Handed in when the test was ended."_s);
    EXPECT_EQ(screen.text("paper-score"), u"9 of 10 points · 90%"_s);
    // Each answer names the option chosen in its words; the one it got wrong says so in a red
    // chip, drawn as the right one's green chip is.
    EXPECT_EQ(screen.text("paper-given-1"), u"Chose A: Mitochondrion"_s);
    EXPECT_EQ(screen.text("paper-given-2"), u"Chose B: Makes proteins"_s);
    auto* wrong = screen.find<qm::QMStatusChip>("paper-wrong-2");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->label(), u"Wrong"_s);
    EXPECT_EQ(wrong->tone(), qm::QMStatusTone::error);
    EXPECT_EQ(screen.find("paper-wrong-1"), nullptr);
    shots(u"paper"_s);
    ASSERT_TRUE(screen.click("paper-attempt-demo-paper-1"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("paper-handed-in") == u"Handed in when the time ran out."_s; }));
    EXPECT_EQ(screen.text("paper-score"), u"8 of 10 points · 80%"_s);
}

TEST_F(ProgressScreens, APaperOpensItsOwnAttemptWhateverTheArguments)
{
    ASSERT_TRUE(
        screen.open(u"/home/analytics/class-test/demo-class-test-1/paper/demo-paper-2"_s, QVariant(42)));
    ASSERT_TRUE(screen.waitFor("paper-score"));
    EXPECT_FALSE(screen.find("paper-attempt"));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/attempts/demo-paper-2/staff-view").size(), 1u);
}

TEST_F(ProgressScreens, APaperNamesOptionsPastZAsThePlayerDoes)
{
    // 28 unlabelled options (the first 28 elements): the 27th and 28th are "AA" and "AB", and a
    // blank label is no label.
    const QStringList elements = qm::test::firstElements();
    QJsonArray options;
    for (int i = 0; i < 28; ++i) {
        QJsonObject option{{"id", QStringLiteral("o%1").arg(i + 1)}, {"body", elements[i]}};
        if (i == 27) option.insert("label", "  ");
        options.append(option);
    }
    QJsonArray answers;
    for (const char* chosen : {"o27", "o28"})
        answers.append(QJsonObject{{"questionId", QStringLiteral("q-%1").arg(answers.size() + 1)},
                                    {"stem", QStringLiteral("Which element has atomic number %1?")
                                                         .arg(QString::fromLatin1(chosen).mid(1))},
                                    {"options", options},
                                    {"selectedOptionId", chosen}, {"isCorrect", true},
                                    {"position", answers.size()}});
    screen.service().json("GET", "/api/v1/attempts/demo-paper-2/staff-view", 200,
                          QJsonDocument(QJsonObject{{"attemptId", "demo-paper-2"},
                                                    {"testId", "demo-class-test-1"},
                                                    {"userId", "demo-student-2"},
                                                    {"status", "SUBMITTED"},
                                                    {"score", QJsonObject{{"attemptId", "demo-paper-2"},
                                                                          {"pointsAwarded", 2},
                                                                          {"pointsPossible", 2},
                                                                          {"answers", answers}}}}));
    ASSERT_TRUE(screen.open(u"/home/analytics/class-test/demo-class-test-1/paper/demo-paper-2"_s));
    ASSERT_TRUE(screen.waitFor("paper-given-2"));
    EXPECT_EQ(screen.text("paper-given-1"), u"Chose AA: Cobalt"_s);
    EXPECT_EQ(screen.text("paper-given-2"), u"Chose AB: Nickel"_s);
    shots(u"paper-long-options"_s);
}

TEST_F(ProgressScreens, AQuestionsChoicesFilterByOutcome)
{
    ASSERT_TRUE(screen.open(u"/home/analytics/class-test/demo-class-test-1"_s));
    ASSERT_TRUE(screen.waitFor("question-q-1"));
    // The questions come after the students: scrolled to first, so the click lands on the card.
    ASSERT_TRUE(screen.reveal("question-q-1"));
    ASSERT_TRUE(screen.click("question-q-1"));
    ASSERT_TRUE(screen.waitFor("choice-user-chidi")) << screen.navigator().currentPath().toStdString();
    EXPECT_TRUE(screen.find("choices-stem"));
    shots(u"choices"_s);
    ASSERT_TRUE(screen.click("choices-filter-WRONG"));
    // While the list reloads no card shows; then only the students who chose wrong.
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find("choice-user-chidi") && !screen.find("choice-user-tobi"); }));
    const auto asked = screen.service().requestsTo(
        "GET", "/api/v1/analytics/class-tests/demo-class-test-1/questions/:questionId/students");
    EXPECT_EQ(asked.back().queryValue("choice"), "WRONG");
    EXPECT_EQ(asked.back().queryValue("basis"), "LATEST");
    ASSERT_TRUE(screen.click("choice-user-chidi"));
    ASSERT_TRUE(screen.waitFor("paper-screen"));
}

TEST_F(ProgressScreens, AQuestionOpenedWithoutItsWordsReadsThemFromTheTest)
{
    const std::string questions = "/api/v1/analytics/class-tests/demo-class-test-1/questions";
    // Opened from a link: the number and the stem come from the test's own questions.
    ASSERT_TRUE(screen.open(u"/home/analytics/class-test/demo-class-test-1/question/q-2"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* stem = screen.find<qm::MarkdownV1View>("choices-stem");
        return stem && stem->source() == u"What does the cell membrane do?"_s;
    }));
    const auto title = [&] {
        auto* bar = screen.find("choices-screen")->findChild<qm::QMAppBar*>();
        return bar ? bar->title() : QString();
    };
    EXPECT_TRUE(screen.waitUntil([&] { return title() == u"Question 2"_s; })) << title().toStdString();

    // Given them, it reads nothing more; a question the test does not hold shows neither.
    screen.service().clearRequests();
    ASSERT_TRUE(screen.open(u"/home/analytics/class-test/demo-class-test-1/question/q-3"_s,
                            QVariantMap{{u"number"_s, 3}, {u"stem"_s, u"Where is a cell's DNA kept?"_s}}));
    ASSERT_TRUE(screen.waitFor("choice-user-chidi"));
    EXPECT_TRUE(screen.service().requestsTo("GET", questions).empty());
    ASSERT_TRUE(screen.open(u"/home/analytics/class-test/demo-class-test-1/question/q-99"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.service().requestsTo("GET", questions).empty(); }));
    screen.settle();
    EXPECT_FALSE(screen.find("choices-stem"));
}

TEST_F(ProgressScreens, CoverageOpensNodeByNodeUnderItsTrail)
{
    ASSERT_TRUE(screen.open(u"/home/analytics/coverage"_s,
                            QVariantMap{{u"spaceId"_s, u"demo-vask-1"_s}, {u"title"_s, u"Biology 101"_s}}));
    ASSERT_TRUE(screen.waitFor("node-course-cells"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("coverage-who") == u"Your own answers"_s; }))
        << screen.text("coverage-who").toStdString();
    ASSERT_TRUE(screen.click("node-course-cells"));
    ASSERT_TRUE(screen.waitFor("node-mod-organelles"));
    EXPECT_TRUE(screen.find("coverage-untouched"));
    ASSERT_TRUE(screen.click("node-mod-organelles"));
    ASSERT_TRUE(screen.waitFor("node-sub-energy"));
    ASSERT_TRUE(screen.click("node-sub-energy"));
    ASSERT_TRUE(screen.waitFor("node-kp-resp"));
    shots(u"coverage"_s);
    const auto before = screen.service().requestsTo("GET", "/api/v1/analytics/performance").size();
    ASSERT_TRUE(screen.click("node-kp-resp")); // a knowledge point does not open
    screen.settle();
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/analytics/performance").size(), before);
    ASSERT_TRUE(screen.click("coverage-crumb-0"));
    ASSERT_TRUE(screen.waitFor("node-course-genetics"));
    EXPECT_FALSE(screen.find("coverage-crumb-1"));
}

TEST_F(ProgressScreens, CoverageWithoutASpaceShowsTheScopeProgressShows)
{
    // Staff of their first Vask: its class as a whole, named on the page.
    staffVasks();
    ASSERT_TRUE(screen.open(u"/home/analytics/coverage"_s));
    ASSERT_TRUE(screen.waitFor("node-course-cells"));
    // The trail's root names the Vask once its title is read.
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("coverage-here") == u"SS2 Biology"_s; }))
        << screen.text("coverage-here").toStdString();
    EXPECT_EQ(screen.text("coverage-who"), u"The class as a whole · 24 students"_s);
    auto asked = screen.service().requestsTo("GET", "/api/v1/analytics/performance");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().queryValue("spaceId"), "demo-class");
    EXPECT_EQ(asked.back().queryValue("aggregate"), "true");
    shots(u"coverage-class"_s);
    // Deeper levels stay in that scope.
    ASSERT_TRUE(screen.click("node-course-cells"));
    ASSERT_TRUE(screen.waitFor("node-mod-organelles"));
    asked = screen.service().requestsTo("GET", "/api/v1/analytics/performance");
    EXPECT_EQ(asked.back().queryValue("spaceId"), "demo-class");
    EXPECT_EQ(asked.back().queryValue("aggregate"), "true");

    // A scope chosen on Progress is the one it shows.
    ASSERT_TRUE(screen.open(u"/home/analytics"_s));
    ASSERT_TRUE(screen.waitFor("progress-test-demo-class-test-1"));
    screen.registry().find<qm::ProgressController>()->chooseScope(u"demo-vask-1"_s);
    ASSERT_TRUE(screen.open(u"/home/analytics/coverage"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("coverage-here") == u"Biology 101"_s; }));
    EXPECT_EQ(screen.text("coverage-who"), u"Your own answers"_s);
}

TEST_F(ProgressScreens, CoverageCardsGroupTheirCountsInThousands)
{
    const struct
    {
        const char* id;
        int attempted;
        int correct;
        std::optional<double> coverage;
        int children;
        int practised;
        const char* answered;
        const char* covered; // empty: no coverage line
    } rows[] = {
        {"big", 3400, 2380, 66.7, 1200, 1001, "Course · 2,380 of 3,400 correct",
         "67% covered · 1,001 of 1,200 practised"},
        {"edge", 999, 998, 25.0, 12, 3, "Course · 998 of 999 correct", "25% covered · 3 of 12 practised"},
        {"million", 1250000, 1000000, std::nullopt, 0, 0, "Course · 1,000,000 of 1,250,000 correct", ""},
    };
    QJsonArray nodes;
    for (const auto& r : rows) {
        QJsonObject node{{"nodeType", "COURSE"},
                         {"nodeId", r.id},
                         {"nodeTitle", QString::fromLatin1(r.id)},
                         {"questionsAttempted", r.attempted},
                         {"questionsCorrect", r.correct},
                         {"masteryPct", 100.0 * r.correct / r.attempted},
                         {"childrenTotal", r.children},
                         {"childrenPracticed", r.practised}};
        if (r.coverage) node.insert("coveragePct", *r.coverage);
        nodes.append(node);
    }
    screen.service().json(
        "GET", "/api/v1/analytics/performance", 200,
        QJsonDocument(QJsonObject{{"aggregate", false}, {"minAttemptedForMastery", 10}, {"nodes", nodes}}));
    ASSERT_TRUE(screen.open(u"/home/analytics/coverage"_s,
                            QVariantMap{{u"spaceId"_s, u"demo-vask-1"_s}, {u"title"_s, u"Biology 101"_s}}));
    ASSERT_TRUE(screen.waitFor("node-million"));
    for (const auto& r : rows) {
        QWidget* card = screen.find(u"node-"_s + QString::fromLatin1(r.id));
        ASSERT_TRUE(card) << r.id;
        auto* answered = card->findChild<QLabel*>(u"node-answered"_s);
        ASSERT_TRUE(answered) << r.id;
        EXPECT_EQ(answered->text(), QString::fromUtf8(r.answered)) << r.id;
        auto* covered = card->findChild<QLabel*>(u"node-coverage"_s);
        EXPECT_EQ(covered ? covered->text() : QString(), QString::fromUtf8(r.covered)) << r.id;
    }
}

TEST_F(ProgressScreens, AStudentSeesOnlyTheReMarksOfHerOwnAnswers)
{
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/score-changes"_s));
    ASSERT_TRUE(screen.waitFor("score-changes-totals"));
    // Her gap answer of Photosynthesis check, and her answer to the question her dispute corrected.
    EXPECT_EQ(screen.text("score-changes-totals"), u"2 results changed · 2 went up · 0 went down"_s);
    EXPECT_EQ(screen.text("score-change-demo-attempt-2-detail"), u"Photosynthesis check · Q4 · Answer A"_s);
    EXPECT_EQ(screen.text("score-change-demo-attempt-3-detail"), u"Cell structure quiz · Q1 · Answer A"_s);
    EXPECT_FALSE(screen.find("score-change-demo-remark-2"));
    EXPECT_FALSE(screen.find("score-changes-more"));
}

// Each row of the re-marked results: the answer the student chose follows whether it was and is
// correct, blank labels are left out, missing points count 0, and the row is toned by whether
// the result went up. A row without its change shows the student alone.
TEST_F(ProgressScreens, AReMarkedRowNamesTheChosenAnswerAndTonesItsPoints)
{
    struct Case
    {
        const char* id;
        const char* change; // the change's JSON fields
        QString detail;
        QString points;
        qm::QMStatusTone tone;
    };
    const std::vector<Case> cases{
        {"now", R"("testTitle":"Mock 1","questionNumber":3,"fromLabel":"A","toLabel":"B","wasCorrect":false,
                    "nowCorrect":true,"oldPointsAwarded":3,"newPointsAwarded":4,"pointsPossible":5)",
         u"Mock 1 · Q3 · Answer B"_s, u"3 → 4 of 5 points"_s, qm::QMStatusTone::positive},
        {"was", R"("testTitle":"Mock 1","questionNumber":3,"fromLabel":"A","toLabel":"B","wasCorrect":true,
                    "nowCorrect":false,"oldPointsAwarded":4,"newPointsAwarded":3,"pointsPossible":5)",
         u"Mock 1 · Q3 · Answer A"_s, u"4 → 3 of 5 points"_s, qm::QMStatusTone::caution},
        {"neither", R"("testTitle":"Mock 1","fromLabel":"A","toLabel":"B","wasCorrect":false,"nowCorrect":false,
                        "oldPointsAwarded":4,"newPointsAwarded":4,"pointsPossible":5)",
         u"Mock 1"_s, u"4 → 4 of 5 points"_s, qm::QMStatusTone::caution},
        {"blank", R"("questionNumber":2,"toLabel":"  ","nowCorrect":true,"newPointsAwarded":1)",
         u"Test · Q2"_s, u"0 → 1 of 0 points"_s, qm::QMStatusTone::positive},
    };
    QString items;
    for (const auto& c : cases)
        items += (items.isEmpty() ? QString() : u","_s) + uR"({"student":{"userId":"u-%1","displayName":"Ada %1"},
                   "change":{"keyChangeId":"k","attemptId":"%1",%2}})"_s.arg(QLatin1String(c.id), QLatin1String(c.change));
    items += uR"(,{"student":{"userId":"u-alone","displayName":"Bola Ade"}})"_s;
    const QString page = u"{\"items\":["_s + items + u"],\"totalElements\":5,\"wentUp\":2,\"wentDown\":1}"_s;
    screen.service().json("GET", "/api/v1/spaces/:spaceId/score-changes", 200, page.toStdString());
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/score-changes"_s));
    ASSERT_TRUE(screen.waitFor("score-change-u-alone"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString key = u"score-change-"_s + QLatin1String(c.id);
        EXPECT_EQ(screen.text(key + u"-name"_s), u"Ada "_s + QLatin1String(c.id));
        EXPECT_EQ(screen.text(key + u"-detail"_s), c.detail);
        auto* points = screen.find<qm::QMStatusChip>(key + u"-points"_s);
        ASSERT_TRUE(points);
        EXPECT_EQ(points->label(), c.points);
        EXPECT_EQ(points->tone(), c.tone);
    }
    EXPECT_EQ(screen.text(u"score-change-u-alone-name"_s), u"Bola Ade"_s);
    EXPECT_FALSE(screen.find(u"score-change-u-alone-detail"_s));
    EXPECT_FALSE(screen.find(u"score-change-u-alone-points"_s));
}

TEST_F(TutorProgressScreens, ScoreChangesAppendPagesAndKeepTheFirstTotals)
{
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/score-changes"_s));
    ASSERT_TRUE(screen.waitFor("score-changes-totals"));
    EXPECT_EQ(screen.text("score-changes-totals"), u"24 results changed · 16 went up · 8 went down"_s);
    // Each row counts its result's own points: the classmates' five-question results in full, the
    // student's four marked points while her theory answer waits, as her result does.
    struct Row
    {
        const char* attempt;
        const char16_t* points;
    };
    for (const Row& row : {Row{"demo-attempt-2", u"2 → 3 of 4 points"}, Row{"demo-remark-2", u"3 → 4 of 5 points"},
                           Row{"demo-remark-3", u"3 → 2 of 5 points"}}) {
        SCOPED_TRACE(row.attempt);
        auto* chip = screen.find<qm::QMStatusChip>(u"score-change-"_s + QLatin1String(row.attempt) + u"-points"_s);
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->label(), QString::fromUtf16(row.points));
    }
    shots(u"score-changes"_s);
    ASSERT_TRUE(screen.click("score-changes-more"));
    ASSERT_TRUE(screen.waitFor("score-change-demo-remark-23"));
    EXPECT_EQ(screen.text("score-changes-totals"), u"24 results changed · 16 went up · 8 went down"_s);
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/score-changes?keyChangeId=demo-key-2"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("score-changes-totals").startsWith(u"12 results"_s); }));
    // The class's total is the sum of its two corrections, each as the corrections page counts it.
    EXPECT_EQ(screen.text("score-changes-totals"), u"12 results changed · 8 went up · 4 went down"_s);
    ASSERT_TRUE(screen.open(u"/home/admin/key-changes"_s));
    ASSERT_TRUE(screen.waitFor("key-change-outcome-demo-key-1"));
    for (const char* key : {"key-change-outcome-demo-key-1", "key-change-outcome-demo-key-2"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(screen.text(key), u"Re-marked: 8 scores went up, 4 went down"_s);
    }
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/score-changes?keyChangeId=demo-key-2"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("score-changes-totals").startsWith(u"12 results"_s); }));
    EXPECT_EQ(screen.service()
                  .requestsTo("GET", "/api/v1/spaces/demo-class/score-changes")
                  .back()
                  .queryValue("keyChangeId"),
              "demo-key-2");
}

TEST_F(ProgressScreens, KeyChangesPageByTwentyAndEmptyOrRefused)
{
    ASSERT_TRUE(screen.open(u"/home/admin/key-changes"_s));
    ASSERT_TRUE(screen.waitFor("key-change-demo-key-1"));
    EXPECT_FALSE(screen.find("key-change-demo-key-21"));
    shots(u"key-changes"_s);
    ASSERT_TRUE(screen.click("key-changes-more"));
    ASSERT_TRUE(screen.waitFor("key-change-demo-key-22"));
    screen.service().json("GET", "/api/v1/analytics/performance", 200, R"({"nodes":[]})");
    screen.service().json("GET", "/api/v1/spaces/:spaceId/score-changes", 200,
                          R"({"items":[],"totalElements":0})");
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/score-changes"_s));
    ASSERT_TRUE(screen.waitFor("score-changes-empty"));
    // No "0 results changed" over the empty state.
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("score-changes-totals"); }));
    shots(u"score-changes-empty"_s);
    screen.service().json("GET", "/api/v1/admin/key-changes", 403,
                          R"({"code":"FORBIDDEN","message":"Admins only."})");
    ASSERT_TRUE(screen.open(u"/home/admin/key-changes"_s));
    ASSERT_TRUE(screen.waitFor("key-changes-error"));
    shots(u"key-changes-refused"_s);
}

} // namespace
