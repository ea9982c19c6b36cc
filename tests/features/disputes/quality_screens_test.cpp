// The question-quality queues over the demo: the subject expert's dispute queue (who holds a
// dispute, taking and letting go, a ruling and its preview, one question's disputes only with
// its switch), the difficulty report (labels, figures, "Open the checks"), the writing of missing
// explanations (asked again every 5 s, one request at a time, stopping when done, at close or on
// a failure), the library's offered questions and the removal requests; and every route of the
// disputes, progress and quality screens opening its own screen.
#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/question_removal_admin_service.h"
#include "app/features/progress/controllers/coverage_controllers.h"
#include "app/features/quality/controllers/quality_controllers.h"
#include "app/features/quality/controllers/sme_queue_controller.h"
#include "platform/state/clock.h"
#include "quality_rig.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_tab_strip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::Failure;

qm::api::SmeQueueItem queueItem(const char* holder, std::optional<bool> canRule, const char* route = "POOL")
{
    qm::api::SmeQueueItem item;
    item.holder = QString::fromLatin1(holder);
    item.route = QString::fromLatin1(route);
    item.canRule = canRule;
    return item;
}

TEST(ExpertQueueWords, WhoHoldsItAndWhetherTheRulingShows)
{
    using C = qm::SmeQueueController;
    EXPECT_EQ(C::holderLine(queueItem("YOU", true)), u"You took this"_s);
    EXPECT_EQ(C::holderLine(queueItem("YOU", true, "ASSIGNED")), u"Assigned to you"_s);
    EXPECT_EQ(C::holderLine(queueItem("NOBODY", true)), u"Nobody has taken this yet"_s);
    EXPECT_EQ(C::holderLine(queueItem("ANOTHER_SME", false)), u"Another SME has taken this"_s);
    EXPECT_EQ(C::holderLine(queueItem("SOMEONE_NEW", true)), QString());

    EXPECT_TRUE(C::showsRuling(queueItem("YOU", true)));
    EXPECT_FALSE(C::showsRuling(queueItem("YOU", false)));
    EXPECT_FALSE(C::showsRuling(queueItem("NOBODY", true)));         // take it first
    EXPECT_TRUE(C::showsRuling(queueItem("NOBODY", true, "ADMIN"))); // an administrator rules directly
    EXPECT_TRUE(C::showsRuling(queueItem("NOBODY", std::nullopt)));  // an older server says nothing
}

TEST(ExpertQueueWords, ATutorsRecommendedKey)
{
    using C = qm::SmeQueueController;
    qm::api::SmeQueueItem item = queueItem("YOU", true);
    qm::api::QuestionOptionDto a, b;
    a.id = u"opt-a"_s;
    a.label = u"A"_s;
    b.id = u"opt-b"_s;
    b.label = u"B"_s;
    b.isCorrect = true;
    item.options = std::vector{a, b};
    qm::api::TutorRulingDto ruling;
    ruling.outcome = u"KEY_CHANGED"_s;
    ruling.keyOptionId = u"opt-a"_s;
    qm::api::PersonRef tutor;
    tutor.displayName = u"Mr Tunde Bello"_s;
    ruling.ruledBy = tutor;
    item.tutorRuling = ruling;
    EXPECT_FALSE(C::recommendedKey(item)); // only when the tutor sends it up recommending a change
    item.escalationCause = u"TUTOR_RECOMMENDS"_s;
    EXPECT_EQ(C::recommendedKey(item), u"opt-a"_s);
    EXPECT_EQ(C::tutorLine(item), u"Mr Tunde thinks A is correct"_s);
    item.tutorRuling->keyOptionId = u"opt-b"_s; // the key already
    EXPECT_FALSE(C::recommendedKey(item));
    item.tutorRuling->keyOptionId = u"opt-z"_s; // not among the options
    EXPECT_EQ(C::recommendedKey(item), u"opt-z"_s);
    EXPECT_EQ(C::tutorLine(item), u"Mr Tunde thinks another option is correct"_s);
    item.tutorRuling->outcome = u"KEY_STANDS"_s;
    EXPECT_FALSE(C::recommendedKey(item));
    EXPECT_TRUE(C::tutorLine(item).startsWith(u"Tutor's ruling:"_s)) << C::tutorLine(item).toStdString();
}

TEST(DifficultyWords, CourseLabels)
{
    using C = qm::DifficultyReportController;
    EXPECT_EQ(C::labelOf(u"BIO101"_s, u"Biology"_s), u"BIO101 · Biology"_s);
    EXPECT_EQ(C::labelOf(u"BIO101"_s, u"BIO101"_s), u"BIO101"_s);
    EXPECT_EQ(C::labelOf(u"BIO101"_s, u"  "_s), u"BIO101"_s);
    EXPECT_EQ(C::labelOf(u"BIO101"_s, std::nullopt), u"BIO101"_s);
    EXPECT_EQ(C::labelOf(u" "_s, u"Biology"_s), u"Biology"_s);
    EXPECT_EQ(C::labelOf(std::nullopt, u"Biology"_s), u"Biology"_s);
    EXPECT_EQ(C::labelOf(std::nullopt, std::nullopt), QString());
    qm::api::VettingCourseDto course;
    course.code = u"PHY"_s;
    course.title = u"Physics"_s;
    EXPECT_EQ(C::labelOf(course), u"PHY · Physics"_s);
}

TEST(DifficultyWords, FiguresHardLabelsAndChecks)
{
    using C = qm::DifficultyReportController;
    qm::api::DifficultyReportSummaryDto s;
    EXPECT_EQ(C::disagreeNote(s), u"none measured yet"_s);
    s.questionsMeasured = 40;
    s.disagreeing = 6;
    EXPECT_EQ(C::disagreeNote(s), u"15% of measured"_s);

    qm::api::DifficultyCourseRowDto row;
    qm::api::DifficultyLabelRowDto hard;
    hard.label = u"HARD"_s;
    hard.measured = 10;
    hard.measuredHard = 4;
    row.byLabel = std::vector{hard};
    EXPECT_TRUE(C::hardRunsEasy(row));
    row.byLabel->at(0).measuredHard = 5;
    EXPECT_FALSE(C::hardRunsEasy(row));
    row.byLabel->at(0).measured = 9;
    row.byLabel->at(0).measuredHard = 0;
    EXPECT_FALSE(C::hardRunsEasy(row)); // too few to tell

    row.courseId = u"c1"_s;
    row.canOpenQueue = true;
    EXPECT_FALSE(C::canOpenChecks(row, true)); // nothing to check
    row.checksOpen = 1;
    EXPECT_TRUE(C::canOpenChecks(row, true));
    EXPECT_FALSE(C::canOpenChecks(row, false));
    row.checksOpen = 0;
    row.autoChanged = 2;
    EXPECT_TRUE(C::canOpenChecks(row, true));
    row.canOpenQueue = false;
    EXPECT_FALSE(C::canOpenChecks(row, true));

    qm::api::DifficultyReportDto page;
    page.items = std::vector<qm::api::DifficultyCourseRowDto>(2);
    const auto shown = C::first(page);
    EXPECT_EQ(shown.total, 2); // no total: the rows themselves
    qm::api::DifficultyReportDto next;
    next.items = std::vector<qm::api::DifficultyCourseRowDto>(1);
    next.totalElements = 5;
    const auto more = C::appended(shown, next);
    EXPECT_EQ(more.items.size(), 3u);
    EXPECT_EQ(more.total, 5);
    EXPECT_EQ(more.page, 1);
}

class QualityQueues : public qm::test::QualityScreens
{
protected:
    std::string account() const override { return qm::test::demoStaffEmail; }
    void registerMore(qm::ServiceRegistry& r) override
    {
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        auto questions = std::make_shared<qm::api::QuestionsApi>(transport);
        auto analyticsApi = std::make_shared<qm::api::AnalyticsApi>(transport);
        auto analytics = std::make_shared<qm::AnalyticsService>(analyticsApi);
        qm::QuestionBankService::Collaborators bank;
        bank.questions = questions;
        bank.stimuli = std::make_shared<qm::api::StimuliApi>(transport);
        bank.assets = std::make_shared<qm::api::QuestionAssetsApi>(transport);
        bank.transport = transport;
        bank.clock = &screen.clock();
        r.put(std::make_shared<qm::QuestionBankService>(bank));
        r.put(std::make_shared<qm::ScoreChangeService>(admin, analyticsApi, nullptr, questions));
        r.put(analytics);
        r.put(std::make_shared<qm::QuestionDifficultyService>(admin, questions));
        r.put(std::make_shared<qm::QuestionRemovalAdminService>(admin));
        r.put(std::make_shared<qm::WayfindingService>(std::make_shared<qm::api::NavigationApi>(transport)));
        r.put(std::make_shared<qm::AttemptService>(std::make_shared<qm::api::AttemptsApi>(transport), nullptr,
                                                   transport));
    }
    // Waits for the page's next 5 s wait to begin, then lets it pass.
    void nextAsk()
    {
        ASSERT_TRUE(screen.waitUntil([&] { return screen.fakeClock()->pendingTimers() > 0; }));
        screen.fakeClock()->advance(qm::ExplanationsController::pollEvery);
    }
    std::size_t count(const char* method, const std::string& pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }
};

TEST_F(QualityQueues, TheExpertsQueueShowsWhoHoldsEachDispute)
{
    ASSERT_TRUE(screen.open(u"/home/sme/queue"_s));
    ASSERT_TRUE(screen.waitFor("expert-dispute-sme-4"));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_FALSE(screen.find("sme-queue-one"));
    auto* mine = screen.find("expert-dispute-sme-1");
    auto* nobody = screen.find("expert-dispute-sme-2");
    auto* another = screen.find("expert-dispute-sme-3");
    ASSERT_TRUE(mine && nobody && another);
    EXPECT_TRUE(mine->findChild<QWidget*>(u"expert-ruling"_s));
    EXPECT_TRUE(mine->findChild<QWidget*>(u"expert-let-go"_s));
    EXPECT_TRUE(nobody->findChild<QWidget*>(u"expert-take"_s));
    EXPECT_FALSE(nobody->findChild<QWidget*>(u"expert-ruling"_s));
    EXPECT_FALSE(another->findChild<QWidget*>(u"expert-ruling"_s));
    EXPECT_FALSE(another->findChild<QWidget*>(u"expert-take"_s));
    auto* blocked = another->findChild<QLabel*>(u"expert-blocked"_s);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->text(), u"Another SME is ruling on it."_s);
    // The tutor's recommended key is previewed as soon as the queue loads.
    ASSERT_TRUE(
        screen.waitUntil([&] { return count("GET", "/api/v1/questions/q-gene/key-change-preview") == 1; }));
    EXPECT_EQ(screen.service()
                  .requestsTo("GET", "/api/v1/questions/q-gene/key-change-preview")
                  .back()
                  .queryValue("keyOptionId"),
              "opt-a");
    EXPECT_TRUE(screen.find("tutor-ruling-banner"));
    shots(u"expert-queue"_s);
}

TEST_F(QualityQueues, TakingAndLettingGoSendOneRequestEach)
{
    ASSERT_TRUE(screen.open(u"/home/sme/queue"_s));
    ASSERT_TRUE(screen.waitFor("expert-dispute-sme-2"));
    auto* take = screen.find("expert-dispute-sme-2")->findChild<qm::QMButton*>(u"expert-take"_s);
    ASSERT_TRUE(take);
    QTest::mouseClick(take, Qt::LeftButton);
    QTest::mouseClick(take, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* card = screen.find("expert-dispute-sme-2");
        return card && card->findChild<QWidget*>(u"expert-let-go"_s);
    }));
    EXPECT_EQ(count("POST", "/api/v1/smes/me/disputes/sme-2/take"), 1u);
    auto* letGo = screen.find("expert-dispute-sme-2")->findChild<qm::QMButton*>(u"expert-let-go"_s);
    QTest::mouseClick(letGo, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* card = screen.find("expert-dispute-sme-2");
        return card && card->findChild<QWidget*>(u"expert-take"_s);
    }));
    EXPECT_EQ(count("DELETE", "/api/v1/smes/me/disputes/sme-2/take"), 1u);
}

TEST_F(QualityQueues, AKeyChangeIsPreviewedAndRuledOnce)
{
    ASSERT_TRUE(screen.open(u"/home/sme/queue"_s));
    ASSERT_TRUE(screen.waitFor("expert-dispute-sme-1"));
    auto controller = screen.registry().findOrNull<qm::SmeQueueController>();
    ASSERT_TRUE(controller);
    auto* card = screen.find("expert-dispute-sme-1");
    auto* choice = card->findChild<qm::QMRadioGroup*>(u"expert-ruling-choice"_s);
    ASSERT_TRUE(choice && choice->onChosen);
    choice->onChosen(u"KEY:q-9-b"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return controller->previewOf(u"q-9"_s, u"q-9-b"_s).has_value(); }));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* shown = screen.find("expert-dispute-sme-1")->findChild<QLabel*>(u"expert-preview"_s);
        return shown &&
               shown->text().startsWith(u"This key change re-marks 14 answers: 9 would go up, 5 down"_s);
    }));
    shots(u"expert-ruling"_s);
    card->findChild<QLineEdit*>(u"expert-note-input"_s)->setText(u"  B is right.  "_s);
    auto* rule = card->findChild<qm::QMButton*>(u"expert-rule"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return rule->isEnabled(); }));
    QTest::mouseClick(rule, Qt::LeftButton);
    QTest::mouseClick(rule, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return count("POST", "/api/v1/questions/q-9/vet") == 1; }));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText().startsWith(u"Ruling sent."_s); }));
    EXPECT_EQ(count("POST", "/api/v1/questions/q-9/vet"), 1u);
    const QJsonObject body =
        screen.service().requestsTo("POST", "/api/v1/questions/q-9/vet").back().json.object();
    EXPECT_EQ(body.value("decision").toString(), u"APPROVE"_s);
    EXPECT_EQ(body.value("keyOptionId").toString(), u"q-9-b"_s);
    EXPECT_EQ(body.value("rulingNote").toString(), u"B is right."_s);
    EXPECT_TRUE(controller->draftOf(u"q-9"_s).choice.isEmpty());
}

TEST_F(QualityQueues, WithdrawingSendsARejectionWithoutANote)
{
    ASSERT_TRUE(screen.open(u"/home/sme/queue"_s));
    ASSERT_TRUE(screen.waitFor("expert-dispute-sme-1"));
    auto controller = screen.registry().findOrNull<qm::SmeQueueController>();
    ASSERT_TRUE(controller);
    controller->choose(u"q-9"_s, qm::SmeQueueController::withdraw);
    controller->setNote(u"q-9"_s, u"   "_s);
    controller->launch(controller->rule(u"q-9"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return count("POST", "/api/v1/questions/q-9/vet") == 1; }));
    const QJsonObject body =
        screen.service().requestsTo("POST", "/api/v1/questions/q-9/vet").back().json.object();
    EXPECT_EQ(body.value("decision").toString(), u"REJECT"_s);
    EXPECT_FALSE(body.contains("keyOptionId"));
    EXPECT_FALSE(body.contains("rulingNote"));
}

TEST_F(QualityQueues, OneQuestionsDisputesOnlyWithRulingByOption)
{
    ASSERT_TRUE(screen.open(u"/home/sme/queue?questionId=q-gene"_s));
    ASSERT_TRUE(screen.waitFor("expert-dispute-sme-4"));
    EXPECT_TRUE(screen.find("sme-queue-one"));
    EXPECT_FALSE(screen.find("expert-dispute-sme-1"));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/smes/me/disputes").back().queryValue("questionId"),
              "q-gene");

    setSwitches(QJsonObject{{"dispute_option_ruling", false}});
    ASSERT_TRUE(screen.open(u"/home/admin/difficulty"_s));
    ASSERT_TRUE(screen.waitFor("difficulty-screen"));
    ASSERT_TRUE(screen.open(u"/home/sme/queue?questionId=q-gene"_s));
    ASSERT_TRUE(screen.waitFor("expert-dispute-sme-1"));
    EXPECT_FALSE(screen.find("sme-queue-one"));
    EXPECT_FALSE(
        screen.service().requestsTo("GET", "/api/v1/smes/me/disputes").back().hasQuery("questionId"));
}

TEST_F(QualityQueues, AnEmptyOrRefusedExpertQueue)
{
    screen.service().json("GET", "/api/v1/smes/me/disputes", 200,
                          R"({"items":[],"page":0,"size":20,"totalElements":0,"totalPages":0})");
    ASSERT_TRUE(screen.open(u"/home/sme/queue"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("sme-queue-empty") == u"No disputes wait for an expert."_s; }));
    shots(u"expert-queue-empty"_s);
    screen.service().json("GET", "/api/v1/smes/me/disputes", 403,
                          R"({"code":"FORBIDDEN","message":"Only subject experts rule on disputes."})");
    ASSERT_TRUE(screen.click("sme-queue-refresh"));
    ASSERT_TRUE(screen.waitFor("sme-queue-error"));
}

TEST_F(QualityQueues, TheDifficultyReportOpensTheChecksOfACourse)
{
    setSwitches(QJsonObject{{"difficulty_measure", true}, {"difficulty_review", true}});
    ASSERT_TRUE(screen.open(u"/home/admin/difficulty"_s));
    ASSERT_TRUE(screen.waitFor("difficulty-course-course-mech"));
    EXPECT_FALSE(onUnknownLink());
    ASSERT_TRUE(screen.waitFor("difficulty-summary-card"));
    auto* mech = screen.find("difficulty-course-course-mech");
    EXPECT_EQ(mech->findChild<QLabel*>(u"difficulty-course-label"_s)->text(), u"PHY 201 · Mechanics"_s);
    EXPECT_TRUE(mech->findChild<QWidget*>(u"difficulty-open-checks"_s));
    // Waves has nothing to check: one look broken, no checks, nothing changed.
    EXPECT_FALSE(
        screen.find("difficulty-course-course-waves")->findChild<QWidget*>(u"difficulty-open-checks"_s));
    EXPECT_FALSE(screen.find("difficulty-more"));
    shots(u"difficulty"_s);
    const auto before = count("GET", "/api/v1/admin/difficulty/courses");
    QTest::mouseClick(mech->findChild<qm::QMButton*>(u"difficulty-open-checks"_s), Qt::LeftButton);
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPath() == u"/home/admin/vetting-queue"_s; }));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("difficulty-screen"));
    ASSERT_TRUE(screen.waitUntil([&] { return count("GET", "/api/v1/admin/difficulty/courses") > before; }));
}

// A course's labels: a measured one as a bar of its Hard, Medium and Easy counts with the band in
// words, an unmeasured one as its first tries; the topics whose Hard questions are all held back.
TEST_F(QualityQueues, TheDifficultyReportDrawsMeasuredLabelsAndNamesTopicsWithoutPracticeHard)
{
    const QJsonObject course{
        {"courseId", "course-x"},
        {"code", "PHY-X"},
        {"title", "Optics"},
        {"measured", 24},
        {"byLabel", QJsonArray{QJsonObject{{"label", "HARD"},
                                           {"measured", 12},
                                           {"measuredHard", 4},
                                           {"measuredMedium", 5},
                                           {"measuredEasy", 3},
                                           {"labelMeasured", true}},
                               QJsonObject{{"label", "EASY"},
                                           {"firstMeetings", 40},
                                           {"shareRight", 0.555},
                                           {"labelMeasured", false}}}},
        {"pointsWithoutPracticeHard", QJsonArray{QJsonObject{{"topicId", "t-1"}, {"title", "Lenses"}},
                                                 QJsonObject{{"topicId", "t-2"}, {"title", ""}},
                                                 QJsonObject{{"topicId", "t-3"}, {"title", "Mirrors"}}}}};
    screen.service().json(
        "GET", "/api/v1/admin/difficulty/courses", 200,
        QJsonDocument(
            QJsonObject{{"items", QJsonArray{course}}, {"page", 0}, {"size", 20}, {"totalElements", 1}}));
    ASSERT_TRUE(screen.open(u"/home/admin/difficulty"_s));
    ASSERT_TRUE(screen.waitFor("difficulty-course-course-x"));
    EXPECT_EQ(screen.text("difficulty-label-HARD-text"), u"Hard: 4 measure hard, 5 medium, 3 easy"_s);
    auto* bar = screen.find("difficulty-label-HARD-bar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->width(), 0);
    EXPECT_EQ(screen.text("difficulty-label-EASY"), u"Easy: 40 first tries, 56% right"_s);
    EXPECT_FALSE(screen.find("difficulty-label-EASY-bar"));
    EXPECT_EQ(screen.text("difficulty-no-practice-hard"),
              u"Hard questions all held back for exams, none left in practice: Lenses, Mirrors"_s);
    shots(u"difficulty-labels"_s);
}

// The staff account holds both question checks: the difficulty page is titled with the fold and
// carries its tabs, the current one chosen; the other tab opens sufficiency in its place.
TEST_F(QualityQueues, TheDifficultyReportStandsInTheQuestionChecksFold)
{
    auto wayfinding = screen.registry().find<qm::WayfindingService>();
    auto probe = qm::testing::watch(wayfinding->refresh());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return probe->done; }));
    ASSERT_TRUE(screen.open(u"/home/admin/difficulty"_s));
    ASSERT_TRUE(screen.waitFor("difficulty-fold-tabs"));
    auto* tabs = screen.find<qm::QMTabStrip>(u"difficulty-fold-tabs"_s);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->current(), u"1"_s);
    auto* bar = screen.find("difficulty-screen")->findChild<qm::QMAppBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title(), u"Question checks"_s);
    // With the strip the page keeps only the link to the vetting queue, not the checks' own tile.
    EXPECT_TRUE(screen.waitFor("question-checks-vetting"));
    EXPECT_FALSE(screen.find("question-checks"));
    EXPECT_FALSE(screen.find("question-checks-sufficiency"));
    shots(u"difficulty-in-fold"_s);
    ASSERT_NE(tabs->tab(u"0"_s), nullptr);
    QTest::mouseClick(tabs->tab(u"0"_s), Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == u"/home/admin/sufficiency"_s; }));
    EXPECT_EQ(screen.navigator().stack().size(), 1u);
}

TEST_F(QualityQueues, TheDifficultyReportWithoutChecksOrForAStudent)
{
    ASSERT_TRUE(screen.open(u"/home/admin/difficulty"_s));
    ASSERT_TRUE(screen.waitFor("difficulty-course-course-mech"));
    EXPECT_FALSE(screen.find("difficulty-open-checks"));
    EXPECT_TRUE(screen.find("question-checks"));

    screen.service().json("GET", "/api/v1/admin/difficulty/courses", 403,
                          R"({"code":"FORBIDDEN","message":"Only staff can open this page."})");
    ASSERT_TRUE(screen.open(u"/home/admin/difficulty"_s));
    ASSERT_TRUE(screen.waitFor("difficulty-error"));
    shots(u"difficulty-refused"_s);
}

TEST_F(QualityQueues, ExplanationsAreAskedAfterEveryFiveSecondsUntilDone)
{
    ASSERT_TRUE(screen.open(u"/home/admin/library-course/lib-mech/explanations"_s,
                            QVariantMap{{u"title"_s, u"Mechanics"_s}}));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("explanations-state") == u"Not running"_s; }));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_TRUE(
        screen.text("explanations-figures").startsWith(u"12 questions still without an explanation"_s));
    shots(u"explanations"_s);
    const std::string path = "/api/v1/admin/courses/lib-mech/explanations";
    EXPECT_EQ(count("GET", path), 1u);
    screen.fakeClock()->advance(std::chrono::seconds(30));
    screen.settle();
    EXPECT_EQ(count("GET", path), 1u); // not running: nothing to ask

    ASSERT_TRUE(screen.click("explanations-start"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("explanations-state") == u"Writing explanations…"_s; }));
    EXPECT_EQ(count("POST", path), 1u);
    ASSERT_TRUE(
        screen.waitForEnabled("explanations-start", false));
    shots(u"explanations-running"_s);
    for (std::size_t asked = 2; asked <= 4; ++asked) {
        nextAsk();
        screen.settle();
        ASSERT_TRUE(screen.waitUntil([&] { return count("GET", path) == asked; })) << asked;
    }
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("explanations-state") == u"Not running"_s; }));
    screen.fakeClock()->advance(std::chrono::seconds(30));
    screen.settle();
    EXPECT_EQ(count("GET", path), 4u);
}

TEST_F(QualityQueues, ExplanationsStopAskingOnAFailureAndAtClose)
{
    const std::string path = "/api/v1/admin/courses/lib-mech/explanations";
    ASSERT_TRUE(screen.open(u"/home/admin/library-course/lib-mech/explanations"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("explanations-state") == u"Not running"_s; }));
    ASSERT_TRUE(screen.click("explanations-start"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("explanations-state") == u"Writing explanations…"_s; }));
    screen.service().failNext("GET", path, Failure::status(503, "UNAVAILABLE", "Try again shortly."));
    nextAsk();
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* failed = screen.find("explanations-poll-failed");
        return failed && failed->isVisible();
    }));
    const auto failedAt = count("GET", path);
    screen.fakeClock()->advance(std::chrono::seconds(30));
    screen.settle();
    EXPECT_EQ(count("GET", path), failedAt);
    shots(u"explanations-poll-failed"_s);
    ASSERT_TRUE(screen.click("explanations-retry"));
    ASSERT_TRUE(screen.waitUntil([&] { return count("GET", path) == failedAt + 1; }));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("explanations-poll-failed"); }));

    // Still running: leaving the page ends the asking.
    ASSERT_TRUE(screen.open(u"/home/admin/question-removals"_s));
    ASSERT_TRUE(screen.waitFor("removals-screen"));
    const auto leftAt = count("GET", path);
    screen.fakeClock()->advance(std::chrono::seconds(30));
    screen.settle();
    EXPECT_EQ(count("GET", path), leftAt);
}

TEST_F(QualityQueues, OffersAreAddedOrDeclinedWithAReason)
{
    ASSERT_TRUE(screen.open(u"/home/admin/library-course/lib-mech/promotions"_s));
    ASSERT_TRUE(screen.waitFor("promotion-promo-1"));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_FALSE(screen.find("promotion-promo-3"));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/question-promotions").back().queryValue("status"),
              "PENDING");
    EXPECT_EQ(screen.service()
                  .requestsTo("GET", "/api/v1/question-promotions")
                  .back()
                  .queryValue("libraryCourseId"),
              "lib-mech");
    shots(u"promotions"_s);
    auto* accept = screen.find("promotion-promo-1")->findChild<qm::QMButton*>(u"promotion-accept"_s);
    QTest::mouseClick(accept, Qt::LeftButton);
    QTest::mouseClick(accept, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find("promotion-promo-2") && !screen.find("promotion-promo-1"); }));
    const auto decided = screen.service().requestsTo("POST", "/api/v1/question-promotions/promo-1/decision");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_TRUE(decided.back().json.object().value("accept").toBool());

    auto* card = screen.find("promotion-promo-2");
    card->findChild<QLineEdit*>(u"promotion-reason-input"_s)->setText(u"  Already in the library.  "_s);
    QTest::mouseClick(card->findChild<qm::QMButton*>(u"promotion-decline"_s), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor("promotions-empty")); // nothing waits any more
    const QJsonObject body = screen.service()
                                 .requestsTo("POST", "/api/v1/question-promotions/promo-2/decision")
                                 .back()
                                 .json.object();
    EXPECT_FALSE(body.value("accept").toBool(true));
    EXPECT_EQ(body.value("declineReason").toString(), u"Already in the library."_s);

    ASSERT_TRUE(screen.click("promotions-filter-DECLINED"));
    ASSERT_TRUE(screen.waitFor("promotion-promo-4"));
    EXPECT_FALSE(screen.find("promotion-decline"));
    shots(u"promotions-declined"_s);
}

TEST_F(QualityQueues, RemovalsAreApprovedOrRejectedWithANote)
{
    ASSERT_TRUE(screen.open(u"/home/admin/question-removals"_s));
    ASSERT_TRUE(screen.waitFor("removal-rr-friction"));
    EXPECT_FALSE(onUnknownLink());
    shots(u"removals"_s);
    auto* card = screen.find("removal-rr-friction");
    card->findChild<QLineEdit*>(u"removal-note-input"_s)->setText(u"Static friction is covered elsewhere."_s);
    auto* reject = card->findChild<qm::QMButton*>(u"removal-reject"_s);
    QTest::mouseClick(reject, Qt::LeftButton);
    QTest::mouseClick(reject, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find("removal-rr-projectile") && !screen.find("removal-rr-friction"); }));
    const auto sent =
        screen.service().requestsTo("POST", "/api/v1/admin/question-removal-requests/rr-friction/reject");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().json.object().value("note").toString(), u"Static friction is covered elsewhere."_s);
    QTest::mouseClick(screen.find("removal-rr-projectile")->findChild<qm::QMButton*>(u"removal-approve"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("removals-empty") == u"No removal requests wait for a decision."_s; }));
    EXPECT_EQ(count("POST", "/api/v1/admin/question-removal-requests/rr-projectile/approve"), 1u);
}

// The answer corrections' cards over a page of their own: each cause, state and outcome.
TEST_F(QualityQueues, AnswerCorrectionsReadTheirCauseStateAndOutcome)
{
    const QJsonObject by{{"userId", "u-sme"}, {"displayName", "Dr. Kemi Lawal"}};
    const auto change = [&](const char* id, const char* cause, QJsonValue status) {
        QJsonObject k{{"id", id},
                      {"courseLabel", "Cell biology"},
                      {"referenceCode", "BIO-201"},
                      {"fromLabel", "B"},
                      {"toLabel", "A"},
                      {"changedBy", by},
                      {"changedAt", "2026-03-02T09:05:00Z"},
                      {"toRemark", 40},
                      {"remarked", 12},
                      {"wentUp", 9},
                      {"wentDown", 3}};
        if (cause) k.insert("cause", cause);
        if (!status.isNull()) k.insert("status", status);
        return k;
    };
    QJsonObject failed = change("kc-failed", "EDIT", "FAILED");
    failed.insert("error", "  Two attempts could not be re-marked. ");
    QJsonObject stoppedQuietly = change("kc-stopped", "FIX", "FAILED");
    stoppedQuietly.insert("error", "   ");
    QJsonObject bare = change("kc-bare", nullptr, QJsonValue());
    bare.remove("changedBy");
    bare.insert("toLabel", "");
    QJsonObject idle = change("kc-idle", "FIX", "RUNNING");
    idle.insert("toRemark", 0);
    const QJsonArray items{change("kc-running", "RULING", "RUNNING"),
                           change("kc-done", "FIX", "DONE"),
                           change("kc-queued", "EDIT", "QUEUED"),
                           change("kc-super", "RULING", "SUPERSEDED"),
                           failed,
                           stoppedQuietly,
                           change("kc-new", "APPEAL", "PAUSED"),
                           bare,
                           idle};
    screen.service().json("GET", "/api/v1/admin/key-changes", 200,
                          QJsonDocument(QJsonObject{
                              {"items", items}, {"page", 0}, {"size", 20}, {"totalElements", items.size()}}));
    ASSERT_TRUE(screen.open(u"/home/admin/key-changes"_s));
    ASSERT_TRUE(screen.waitFor("key-change-kc-idle"));

    struct Case
    {
        const char* id;
        const char* status;
        bool errorTone;
        const char* byStart;
        const char* progress; // empty: no bar
        const char* outcome;  // empty: no outcome line
    };
    const Case cases[] = {
        {"kc-running", "Re-marking", false, "A dispute ruling by Dr. Kemi Lawal · ", "12 of 40 results · 30%",
         ""},
        {"kc-done", "Done", false, "An approved fix by Dr. Kemi Lawal · ", "",
         "Re-marked: 9 scores went up, 3 went down"},
        {"kc-queued", "Waiting", false, "An edit of the question by Dr. Kemi Lawal · ", "", ""},
        {"kc-super", "Replaced", false, "A dispute ruling by ", "",
         "A later correction to the same question finished the work"},
        {"kc-failed", "Stopped", true, "An edit of the question by ", "",
         "Stopped: Two attempts could not be re-marked."},
        {"kc-stopped", "Stopped", true, "An approved fix by ", "", "Re-marking stopped"},
        {"kc-new", "PAUSED", false, "A correction by ", "", ""},
        {"kc-bare", "Unknown", false, "A correction · ", "", ""},
        {"kc-idle", "Re-marking", false, "An approved fix by ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        auto* chip = screen.find<qm::QMStatusChip>(u"key-change-status-"_s + id);
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->label(), QString::fromUtf8(c.status));
        EXPECT_EQ(chip->tone() == qm::QMStatusTone::error, c.errorTone);
        EXPECT_TRUE(screen.text(u"key-change-by-"_s + id).startsWith(QString::fromUtf8(c.byStart)))
            << screen.text(u"key-change-by-"_s + id).toStdString();
        EXPECT_EQ(screen.find(u"key-change-bar-"_s + id) != nullptr, *c.progress != 0);
        EXPECT_EQ(screen.text(u"key-change-progress-"_s + id), QString::fromUtf8(c.progress));
        EXPECT_EQ(screen.text(u"key-change-outcome-"_s + id), QString::fromUtf8(c.outcome));
    }
    // The title: course, reference and the pair, the pair only with both labels.
    EXPECT_EQ(screen.text("key-change-title-kc-done"), u"Cell biology · BIO-201 · B → A"_s);
    EXPECT_EQ(screen.text("key-change-title-kc-bare"), u"Cell biology · BIO-201"_s);
    EXPECT_EQ(screen.text("key-change-by-kc-bare"),
              u"A correction · "_s +
                  qm::TimeLabels::dateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 5), QTimeZone::utc()),
                                           qm::Clock::instance().now()));
    shots(u"key-changes-states"_s);
}

TEST(AnswerCorrectionWords, TitlesAndProgressAtTheirEdges)
{
    qm::api::KeyChangeDto k;
    EXPECT_EQ(qm::KeyChangeTexts::title(k), u"Answer correction"_s);
    k.fromLabel = u"A"_s;
    k.toLabel = u"C"_s;
    EXPECT_EQ(qm::KeyChangeTexts::title(k), u"A → C"_s);
    k.status = u"RUNNING"_s;
    EXPECT_FALSE(qm::KeyChangeTexts::progress(k)); // nothing to re-mark yet
    k.toRemark = 10;
    ASSERT_TRUE(qm::KeyChangeTexts::progress(k));
    EXPECT_EQ(qm::KeyChangeTexts::progress(k)->line, u"0 of 10 results · 0%"_s); // unset counts 0
    k.remarked = 14;
    EXPECT_DOUBLE_EQ(qm::KeyChangeTexts::progress(k)->share, 1.0); // held at the whole
    EXPECT_EQ(qm::KeyChangeTexts::progress(k)->line, u"14 of 10 results · 100%"_s);
    k.status = u"DONE"_s;
    EXPECT_FALSE(qm::KeyChangeTexts::progress(k));
    EXPECT_EQ(qm::KeyChangeTexts::outcome(k), u"Re-marked: no score changed"_s);
    k.wentUp = 1;
    EXPECT_EQ(qm::KeyChangeTexts::outcome(k), u"Re-marked: 1 score went up, 0 went down"_s);
}

struct RouteCase
{
    const char* path;
    const char* screen;
};

TEST_F(QualityQueues, EveryRouteOpensItsOwnScreen)
{
    const RouteCase cases[] = {
        {"/home/disputes", "disputes-screen"},
        {"/home/disputes/demo-dispute-1/messages", "dispute-thread-screen"},
        {"/home/space/demo-class/disputes", "class-disputes-screen"},
        {"/home/tutor/disputes", "tutor-disputes-screen"},
        {"/home/tutor/disputes/tut-1/edit", "tutor-dispute-edit-screen"},
        {"/home/analytics", "progress-screen"},
        {"/home/analytics/coverage", "coverage-screen"},
        {"/home/analytics/class-test/demo-class-test-1", "class-test-screen"},
        {"/home/analytics/class-test/demo-class-test-1/paper/demo-paper-1", "paper-screen"},
        {"/home/analytics/class-test/demo-class-test-1/question/q-1", "choices-screen"},
        {"/home/space/demo-class/score-changes", "score-changes-screen"},
        {"/home/admin/key-changes", "key-changes-screen"},
        {"/home/sme/queue", "sme-queue-screen"},
        {"/home/admin/difficulty", "difficulty-screen"},
        {"/home/admin/library-course/lib-mech/explanations", "explanations-screen"},
        {"/home/admin/library-course/lib-mech/promotions", "promotions-screen"},
        {"/home/admin/question-removals", "removals-screen"},
    };
    for (const RouteCase& c : cases) {
        ASSERT_TRUE(screen.open(QString::fromLatin1(c.path))) << c.path;
        EXPECT_TRUE(screen.waitFor(QString::fromLatin1(c.screen))) << c.path;
        EXPECT_FALSE(onUnknownLink()) << c.path;
    }
}

} // namespace
