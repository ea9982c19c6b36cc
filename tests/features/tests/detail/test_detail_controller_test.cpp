// The test page's controller against the fake service: what the viewer may see and do, starting
// or resuming with the server's refusals, the daily moves (the missing answer keys, a 409 that
// refetches quietly, the server's clock), the settings, the re-tests and archiving.
#include "test_detail_rig.h"

#include "app/core/navigation/routes.h"
#include "app/core/test_review/curated_test_draft.h"
#include "app/core/test_review/daily_tests.h"
#include "app/features/tests/detail/views/test_detail_view.h"
#include "app/features/tests/detail/widgets/daily_panels.h"

#include <QJsonArray>
#include <QSet>
#include <QTimeZone>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using detailtest::dailyJson;
using detailtest::detailOf;
using detailtest::DetailRig;
using detailtest::iso;
using detailtest::rigStart;
using detailtest::testJson;

// --- What the viewer may see and do ------------------------------------------------------------

TEST(TestDetailRules, FollowTheServersFlagsAndTheDailySwitch)
{
    DetailRig rig;
    struct Case
    {
        const char* name;
        QJsonObject test;
        bool dailySwitch;
        bool isDaily, canRunDaily, canSeeResults, canGrantRetakes, isStudentOnDaily, showSwitch,
            canEditSettings, canChangeEnd;
    };
    const QJsonObject reader{{"lifecycle", "ENABLED"}, {"canReadPapers", true}};
    const Case cases[] = {
        {"ordinary, managed", testJson(u"t"_s, {{"canManage", true}, {"canReadPapers", true}}), true, false,
         false, false, false, false, true, false, false},
        {"daily, switch off", dailyJson(u"t"_s, u"ENABLED"_s), false, false, false, false, false, false, true,
         false, false},
        {"new, runs it", dailyJson(u"t"_s, u"NEW"_s), true, true, true, true, false, false, false, true,
         true},
        {"enabled, runs it", dailyJson(u"t"_s, u"ENABLED"_s), true, true, true, true, true, false, false,
         false, true},
        {"completed, runs it", dailyJson(u"t"_s, u"COMPLETED"_s), true, true, true, true, true, false, false,
         false, false},
        {"reads papers only", testJson(u"t"_s, reader), true, true, false, true, false, false, false, false,
         false},
        {"student, sat", testJson(u"t"_s, {{"lifecycle", "ENABLED"}, {"sittingsLeft", 0}}), true, true, false,
         false, false, true, false, false, false},
        {"student, switch off", testJson(u"t"_s, {{"lifecycle", "ENABLED"}, {"sittingsLeft", 1}}), false,
         false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        rig.setSwitches({{u"daily_tests"_s, c.dailySwitch}});
        auto controller = rig.controller(u"t"_s, false);
        controller->page.setValue(detailOf(c.test));
        EXPECT_EQ(controller->isDaily(), c.isDaily) << c.name;
        EXPECT_EQ(controller->canRunDaily(), c.canRunDaily) << c.name;
        EXPECT_EQ(controller->canSeeResults(), c.canSeeResults) << c.name;
        EXPECT_EQ(controller->canGrantRetakes(), c.canGrantRetakes) << c.name;
        EXPECT_EQ(controller->isStudentOnDaily(), c.isStudentOnDaily) << c.name;
        EXPECT_EQ(controller->showAvailabilitySwitch(), c.showSwitch) << c.name;
        EXPECT_EQ(controller->canEditSettings(), c.canEditSettings) << c.name;
        EXPECT_EQ(controller->canChangeEnd(), c.canChangeEnd) << c.name;
    }
}

TEST(TestDetailRules, TheStartButtonHidesOnlyForAStudentWithNothingLeftToSit)
{
    DetailRig rig;
    auto c = rig.controller(u"t"_s, false);
    c->page.setValue(detailOf(testJson(u"t"_s)));
    EXPECT_TRUE(c->showStart()); // no sittingsLeft: everyone sees it
    c->page.setValue(detailOf(testJson(u"t"_s, {{"lifecycle", "ENABLED"}, {"sittingsLeft", 0}})));
    EXPECT_FALSE(c->showStart());
    qm::api::AttemptSummary running;
    running.id = u"a-1"_s;
    running.status = qm::api::AttemptSummaryStatusEnum::IN_PROGRESS;
    c->attempts.set({running});
    EXPECT_TRUE(c->showStart()); // the attempt in progress brings it back
    c->attempts.set({});
    c->page.setValue(detailOf(testJson(u"t"_s, {{"lifecycle", "ENABLED"}, {"sittingsLeft", 1}})));
    EXPECT_TRUE(c->showStart());
}

TEST(TestDetailRules, TheFactsAndTheMixLine)
{
    DetailRig rig;
    auto c = rig.controller(u"t"_s, false);
    struct Case
    {
        const char* name;
        QJsonObject extra;
        bool dropQuestions;
        std::optional<QString> mix;
    };
    const QJsonObject mix{{"easy", 30}, {"medium", 50}, {"hard", 20}};
    const Case cases[] = {
        {"drawn questions and a source",
         {{"difficultyMix", mix}, {"sourceMode", "TAUGHT"}},
         false,
         u"2 easy · 2 medium · 1 hard · What I was taught"_s},
        {"no questions: the mix for each paper",
         {{"difficultyMix", mix}, {"questionCount", 7}},
         true,
         u"Each paper: 2 easy · 4 medium · 1 hard"_s},
        {"source only", {{"sourceMode", "SYLLABUS"}}, true, u"Syllabus"_s},
        {"a mix for no questions", {{"difficultyMix", mix}, {"questionCount", 0}}, true, std::nullopt},
        {"an unknown source reads Blend", {{"sourceMode", "SOMETHING"}}, true, u"Blend"_s},
        {"neither", {}, false, std::nullopt},
    };
    for (const Case& k : cases) {
        QJsonObject json = testJson(u"t"_s, k.extra);
        if (k.dropQuestions) json.remove(u"questions"_s);
        c->page.setValue(detailOf(json));
        EXPECT_EQ(c->mixLine(), k.mix) << k.name;
    }
    // Without the mix switch there is no line at all.
    rig.setSwitches({{u"daily_tests"_s, true}});
    c->page.setValue(detailOf(testJson(u"t"_s, {{"sourceMode", "SYLLABUS"}})));
    EXPECT_EQ(c->mixLine(), std::nullopt);

    c->page.setValue(
        detailOf(testJson(u"t"_s, {{"scopeNodeType", "KNOWLEDGE_POINT"}, {"scopeNodeTitle", "Osmosis"}})));
    EXPECT_EQ(c->scopeLabel(), u"Knowledge point: Osmosis"_s);
    c->page.setValue(detailOf(testJson(u"t"_s, {{"scopeNodeType", "MODULE"}, {"scopeNodeTitle", ""}})));
    EXPECT_EQ(c->scopeLabel(), u"Module"_s);
    c->page.setValue(detailOf(testJson(u"t"_s)));
    EXPECT_EQ(c->scopeLabel(), u"Explicit selection"_s);
}

// --- Daily lines -------------------------------------------------------------------------------

TEST(TestDetailDailyLines, StaffAndStudentLinesUseTheRightClock)
{
    DetailRig rig;
    setDeviceZoneOffsetForTests([] { return 0; });
    auto c = rig.controller(u"t"_s, false);
    const QDateTime now = rigStart();

    c->page.setValue(detailOf(dailyJson(u"t"_s, u"ENABLED"_s)));
    EXPECT_EQ(c->endsLine(), u"No end time: it runs until you mark it completed"_s);
    const QDateTime ended = now.addSecs(-3600);
    c->page.setValue(
        detailOf(dailyJson(u"t"_s, u"CLOSED"_s, {{"endedAt", iso(ended)}, {"endedBy", "CLOCK"}})));
    EXPECT_EQ(c->endsLine(), std::nullopt);
    EXPECT_EQ(c->endedLine(), u"Closed at its end time, "_s + dailyWhen(ended, now));
    c->page.setValue(
        detailOf(dailyJson(u"t"_s, u"COMPLETED"_s, {{"endedAt", iso(ended)}, {"endedBy", "Ms Okafor"}})));
    EXPECT_EQ(c->endedLine(), u"Completed by Ms Okafor, "_s + dailyWhen(ended, now));

    // A student with 25 minutes left of a 30-minute test; the server's clock is what counts.
    const QDateTime end = now.addSecs(35 * 60);
    c->page.setValue(detailOf(testJson(
        u"t"_s,
        {{"lifecycle", "ENABLED"}, {"sittingsLeft", 1}, {"endsAt", iso(end)}, {"timeLimitSeconds", 1800}})));
    EXPECT_EQ(c->lateStartLine(), std::nullopt); // 35 minutes on the device's clock
    rig.serverClock->learn(now.addSecs(10 * 60), now);
    const QDateTime serverNow = now.addSecs(10 * 60);
    EXPECT_EQ(c->lateStartLine(), u"This test ends at "_s + dailyWhen(end, serverNow) +
                                      u", so you will have 25 minutes, not 30."_s);
    EXPECT_EQ(c->studentLine(), u"Ends "_s + dailyDayWhen(end, now) + u" · 1 sitting"_s);
    // No line once an attempt runs, and none for an enabled test without an end.
    qm::api::AttemptSummary running;
    running.status = qm::api::AttemptSummaryStatusEnum::IN_PROGRESS;
    c->attempts.set({running});
    EXPECT_EQ(c->lateStartLine(), std::nullopt);
    c->attempts.set({});
    c->page.setValue(detailOf(testJson(u"t"_s, {{"lifecycle", "ENABLED"}, {"sittingsLeft", 1}})));
    EXPECT_EQ(c->lateStartLine(), std::nullopt);

    c->page.setValue(detailOf(testJson(u"t"_s, {{"lifecycle", "COMPLETED"}, {"sittingsLeft", 0}})));
    EXPECT_EQ(c->studentStateLine(), u"This test has ended. Open your attempt below to see the answers."_s);
    c->page.setValue(detailOf(testJson(
        u"t"_s, {{"lifecycle", "COMPLETED"}, {"sittingsLeft", 1}, {"retakeUntil", iso(now.addDays(1))}})));
    EXPECT_EQ(c->studentStateLine(), std::nullopt); // the re-test speaks instead
    c->page.setValue(detailOf(testJson(u"t"_s, {{"lifecycle", "CLOSED"}, {"sittingsLeft", 0}})));
    EXPECT_EQ(c->studentStateLine(), u"Your tutor closed this test. The answers stay hidden."_s);
    setDeviceZoneOffsetForTests({});
}

// --- Loading -----------------------------------------------------------------------------------

TEST(TestDetailLoad, ARefusalClearsTheTestAndRetryLoadsAgain)
{
    DetailRig rig;
    rig.screen.service().route("GET", "/api/v1/tests/t-1", [](const test::FakeRequest&) {
        return test::FakeResponse::error(403, "FORBIDDEN", "You are not in this class.");
    });
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    EXPECT_FALSE(c->test().has_value());
    EXPECT_TRUE(c->page().error.has_value());

    rig.answerTest(u"t-1"_s, testJson(u"t-1"_s));
    c->load();
    ASSERT_TRUE(rig.screen.waitUntil([c] { return c->test.peek().has_value(); }));
    EXPECT_FALSE(c->page.peek().error.has_value());
}

TEST(TestDetailLoad, AttemptsThatFailKeepWhatWasListed)
{
    DetailRig rig;
    rig.answerTest(u"t-1"_s, testJson(u"t-1"_s));
    rig.answerAttempts(
        QJsonArray{QJsonObject{{"id", "a-1"}, {"status", "SUBMITTED"}, {"scorePercentage", 84.5}}});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    ASSERT_EQ(c->attempts.peek().size(), 1u);
    rig.screen.service().failNext("GET", "/api/v1/attempts", test::Failure::status(500));
    rig.run(c, c->loadAttempts());
    EXPECT_EQ(c->attempts.peek().size(), 1u);
    EXPECT_TRUE(c->attemptsError.peek().has_value());
    EXPECT_FALSE(c->attemptsLoading.peek());
}

// --- Start or resume ---------------------------------------------------------------------------

TEST(TestDetailStart, TheServersRefusalsAreWordedForTheStartButtonOnly)
{
    DetailRig rig;
    rig.answerTest(u"t-1"_s, testJson(u"t-1"_s));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    struct Case
    {
        const char* code;
        const char* serverMessage;
        QString startLine;
    };
    const Case cases[] = {
        {"NO_SITTING_LEFT", "No sitting left.", TestDetailController::noSittingLeftMessage},
        {"DAILY_TEST_ENDED", "Ended.", TestDetailController::dailyTestEndedMessage},
        {"SOMETHING_ELSE", "The server says no.", u"The server says no."_s},
    };
    qm::api::AttemptSummary row;
    row.id = u"a-1"_s;
    row.status = qm::api::AttemptSummaryStatusEnum::IN_PROGRESS;
    for (const Case& k : cases) {
        rig.screen.service().route("POST", "/api/v1/attempts", [k](const test::FakeRequest&) {
            return test::FakeResponse::error(409, k.code, k.serverMessage);
        });
        rig.run(c, c->startOrResume());
        EXPECT_EQ(c->error.peek(), k.startLine) << k.code;
        EXPECT_FALSE(c->starting.peek());
        rig.run(c, c->resumeAttempt(row));
        const QString rowLine = c->error.peek().value_or(QString());
        EXPECT_NE(rowLine, TestDetailController::noSittingLeftMessage) << k.code;
        EXPECT_NE(rowLine, TestDetailController::dailyTestEndedMessage) << k.code;
    }
    EXPECT_TRUE(rig.record.opened.empty());

    rig.screen.service().json(
        "POST", "/api/v1/attempts", 200,
        QJsonDocument(QJsonObject{{"id", "a-9"}, {"testId", "t-1"}, {"status", "IN_PROGRESS"}}));
    rig.run(c, c->startOrResume());
    ASSERT_EQ(rig.record.opened.size(), 1u);
    EXPECT_EQ(rig.record.opened[0].first, Routes::testTakePath(u"t-1"_s, u"a-9"_s));
    EXPECT_FALSE(c->error.peek().has_value());

    // An answer without an attempt id opens nothing.
    rig.screen.service().json("POST", "/api/v1/attempts", 200, QJsonDocument(QJsonObject{{"testId", "t-1"}}));
    rig.run(c, c->startOrResume());
    EXPECT_EQ(rig.record.opened.size(), 1u);
    EXPECT_TRUE(c->error.peek().has_value());
}

// --- Daily moves -------------------------------------------------------------------------------

TEST(TestDetailMoves, MissingKeysOpenTheDialogWithTheQuestionsInOrder)
{
    DetailRig rig;
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"NEW"_s));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    // The third question by its id, and position 4 without one: Q3 and Q5.
    const QJsonObject refusal{
        {"code", "KEYS_MISSING"},
        {"message", "Some questions have no answer."},
        {"details", QJsonObject{{"missing", QJsonArray{QJsonObject{{"position", 4}},
                                                       QJsonObject{{"questionId", "t-1-q3"}}}}}}};
    rig.screen.service().json("POST", "/api/v1/tests/t-1/enable", 409, QJsonDocument(refusal));
    rig.run(c, c->enable());
    ASSERT_EQ(rig.record.missingKeys.size(), 1u);
    EXPECT_EQ(rig.record.missingKeys[0], (std::vector<qint64>{3, 5}));
    EXPECT_FALSE(c->error.peek().has_value());
    EXPECT_EQ(c->test.peek()->lifecycle, u"NEW"_s);

    // Naming no question it is an ordinary refusal.
    rig.screen.service().json(
        "POST", "/api/v1/tests/t-1/enable", 409,
        QJsonDocument(QJsonObject{{"code", "KEYS_MISSING"},
                                  {"message", "Keys are missing."},
                                  {"details", QJsonObject{{"missing", QJsonArray{}}}}}));
    rig.run(c, c->enable());
    EXPECT_EQ(rig.record.missingKeys.size(), 1u);
    EXPECT_TRUE(c->error.peek().has_value());
}

TEST(TestDetailMoves, AConflictRefetchesTheTestQuietly)
{
    DetailRig rig;
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"ENABLED"_s));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    // Somebody completed it meanwhile: the close is refused and the page shows the server's state.
    rig.screen.service().route("POST", "/api/v1/tests/t-1/close-early", [](const test::FakeRequest&) {
        return test::FakeResponse::error(409, "LIFECYCLE_CONFLICT", "The test has moved on.");
    });
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"COMPLETED"_s));
    rig.screen.service().clearRequests();
    rig.run(c, c->close());
    ASSERT_EQ(rig.record.confirmations.size(), 1u);
    EXPECT_EQ(std::get<0>(rig.record.confirmations[0]), u"Close this test early?"_s);
    ASSERT_TRUE(rig.screen.waitUntil([c] { return c->test.peek()->lifecycle == u"COMPLETED"_s; }));
    EXPECT_TRUE(c->error.peek().has_value());
    EXPECT_EQ(rig.screen.service().requestsTo("GET", "/api/v1/tests/t-1").size(), 1u);

    // Any other refusal does not refetch; a failed refetch leaves the test.
    rig.screen.service().clearRequests();
    rig.screen.service().route("POST", "/api/v1/tests/t-1/complete", [](const test::FakeRequest&) {
        return test::FakeResponse::error(400, "BAD_REQUEST", "No.");
    });
    rig.screen.service().route("POST", "/api/v1/tests/t-1/close-early", [](const test::FakeRequest&) {
        return test::FakeResponse::error(409, "LIFECYCLE_CONFLICT", "The test has moved on.");
    });
    rig.screen.service().failAlways("GET", "/api/v1/tests/t-1", test::Failure::status(500));
    rig.run(c, c->close()); // from COMPLETED: "Hide the answers?"
    rig.screen.settle();
    ASSERT_TRUE(rig.screen.waitUntil(
        [&] { return rig.screen.service().requestsTo("GET", "/api/v1/tests/t-1").size() == 1; }));
    rig.screen.settle();
    EXPECT_EQ(c->test.peek()->lifecycle, u"COMPLETED"_s);
    EXPECT_EQ(std::get<0>(rig.record.confirmations.back()), u"Hide the answers?"_s);
}

TEST(TestDetailMoves, DeclinedOrDoubledMovesSendNothing)
{
    DetailRig rig;
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"CLOSED"_s));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    rig.record.confirmAnswer = false;
    rig.run(c, c->complete());
    EXPECT_EQ(std::get<0>(rig.record.confirmations.back()), u"Show the answers?"_s);
    EXPECT_TRUE(rig.screen.service().requestsTo("POST", "/api/v1/tests/:id/complete").empty());
    EXPECT_TRUE(rig.screen.service().requestsTo("POST", "/api/v1/tests/t-1/complete").empty());
    rig.run(c, c->close()); // a closed test cannot be closed again: not even asked
    EXPECT_EQ(rig.record.confirmations.size(), 1u);

    // A second move while one runs is dropped.
    rig.record.confirmAnswer = true;
    rig.screen.service().json("POST", "/api/v1/tests/t-1/complete", 200,
                              QJsonDocument(dailyJson(u"t-1"_s, u"COMPLETED"_s)));
    test::FakeGate completed;
    rig.screen.service().failNext("POST", "/api/v1/tests/t-1/complete", test::Failure::held(completed));
    c->launch(c->complete());
    ASSERT_TRUE(rig.screen.waitUntil([c] { return c->moving.peek(); }));
    c->launch(c->complete());
    completed.open();
    ASSERT_TRUE(rig.screen.waitUntil([c] { return !c->moving.peek(); }));
    rig.screen.settle();
    EXPECT_EQ(rig.screen.service().requestsTo("POST", "/api/v1/tests/t-1/complete").size(), 1u);
    EXPECT_EQ(c->test.peek()->lifecycle, u"COMPLETED"_s);
}

TEST(TestDetailMoves, EnablingChecksTheEndAgainstTheServersClock)
{
    DetailRig rig;
    const QDateTime end = rigStart().addSecs(5 * 60);
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"NEW"_s, {{"endsAt", iso(end)}}));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    // The device's clock is 10 minutes slow: by the server's the end has passed.
    rig.serverClock->learn(rigStart().addSecs(10 * 60), rigStart());
    rig.run(c, c->enable());
    EXPECT_EQ(c->error.peek(), TestDetailController::endPassedMessage);
    EXPECT_TRUE(rig.screen.service().requestsTo("POST", "/api/v1/tests/t-1/enable").empty());
}

// --- Settings ----------------------------------------------------------------------------------

TEST(TestDetailSettings, WhatIsSentDependsOnTheState)
{
    DetailRig rig;
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"NEW"_s, {{"timeLimitSeconds", 90}}));
    rig.answerAttempts({});
    rig.screen.service().route("PUT", "/api/v1/tests/t-1/settings", [](const test::FakeRequest& request) {
        QJsonObject detail = dailyJson(u"t-1"_s, u"NEW"_s);
        detail.insert(u"title"_s, request.json.object().value(u"title"_s));
        return test::FakeResponse::json(200, detail);
    });
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    c->beginEditSettings();
    EXPECT_EQ(c->settingsMinutes.peek(), 2);
    EXPECT_EQ(c->settingsTitle.peek(), u"Genetics warm-up"_s);
    c->settingsTitle.set(u"  Genetics, day 2 "_s);
    const QDateTime end = rigStart().addDays(1);
    c->settingsEndsAt.set(end);
    bool saved = false;
    c->submitSettings([&saved] { saved = true; });
    ASSERT_TRUE(rig.screen.waitUntil([&] { return saved; }));
    auto sent = rig.screen.service().requestsTo("PUT", "/api/v1/tests/t-1/settings");
    ASSERT_EQ(sent.size(), 1u);
    QJsonObject body = sent[0].json.object();
    EXPECT_EQ(body.value(u"title"_s).toString(), u"Genetics, day 2"_s);
    EXPECT_EQ(body.value(u"timeLimitSeconds"_s).toInt(), 120);
    EXPECT_EQ(qm::api::Instant::parseIso(body.value(u"endsAt"_s).toString()),
              qm::api::Instant::fromQDateTime(end));
    EXPECT_EQ(c->test.peek()->title, u"Genetics, day 2"_s);

    // An enabled test keeps its own title and limit; a cleared end is left out.
    c->page.setValue(detailOf(dailyJson(u"t-1"_s, u"ENABLED"_s, {{"timeLimitSeconds", 900}})));
    c->beginEditSettings();
    c->settingsTitle.set(u"Ignored"_s);
    c->settingsMinutes.set(60);
    c->settingsEndsAt.set(std::nullopt);
    rig.screen.service().clearRequests();
    rig.run(c, c->saveSettings());
    sent = rig.screen.service().requestsTo("PUT", "/api/v1/tests/t-1/settings");
    ASSERT_EQ(sent.size(), 1u);
    body = sent[0].json.object();
    EXPECT_EQ(body.value(u"title"_s).toString(), u"Genetics warm-up"_s);
    EXPECT_EQ(body.value(u"timeLimitSeconds"_s).toInt(), 900);
    EXPECT_FALSE(body.contains(u"endsAt"_s));
}

TEST(TestDetailSettings, ChecksStopTheSaveAndAConflictRefetches)
{
    DetailRig rig;
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"ENABLED"_s));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    c->beginEditSettings();
    c->settingsEndsAt.set(rigStart().addSecs(-60));
    rig.run(c, c->saveSettings());
    EXPECT_EQ(c->error.peek(), TestDetailController::settingsEndPassedMessage);
    c->page.setValue(detailOf(dailyJson(u"t-1"_s, u"ENABLED"_s, {{"title", "   "}})));
    c->beginEditSettings();
    rig.run(c, c->saveSettings());
    EXPECT_EQ(c->error.peek(), TestDetailController::needTitleMessage);
    EXPECT_TRUE(rig.screen.service().requestsTo("PUT", "/api/v1/tests/t-1/settings").empty());

    c->page.setValue(detailOf(dailyJson(u"t-1"_s, u"ENABLED"_s)));
    c->beginEditSettings();
    rig.screen.service().route("PUT", "/api/v1/tests/t-1/settings", [](const test::FakeRequest&) {
        return test::FakeResponse::error(409, "LIFECYCLE_CONFLICT", "It has ended.");
    });
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"COMPLETED"_s));
    rig.run(c, c->saveSettings());
    EXPECT_TRUE(c->error.peek().has_value());
    ASSERT_TRUE(rig.screen.waitUntil([c] { return c->test.peek()->lifecycle == u"COMPLETED"_s; }));
}

// --- Re-tests ----------------------------------------------------------------------------------

void answerGrants(DetailRig& rig, int total)
{
    rig.screen.service().route("GET", "/api/v1/tests/t-1/retakes", [total](const test::FakeRequest& request) {
        const int page = std::stoi(request.queryValue("page").empty() ? "0" : request.queryValue("page"));
        QJsonArray items;
        for (int i = page * 20; i < total && i < (page + 1) * 20; ++i)
            items.append(
                QJsonObject{{"id", QStringLiteral("g-%1").arg(i)}, {"name", QStringLiteral("S%1").arg(i)}});
        return test::FakeResponse::json(200, QJsonObject{{"items", items},
                                                         {"page", page},
                                                         {"size", 20},
                                                         {"totalElements", total},
                                                         {"totalPages", (total + 19) / 20}});
    });
}

TEST(TestDetailRetakes, PagesOfTwentyUntilTheLastOne)
{
    DetailRig rig;
    answerGrants(rig, 45);
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"ENABLED"_s));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    EXPECT_EQ(c->retakes.peek().size(), 20u);
    EXPECT_TRUE(c->retakesHaveMore.peek());
    rig.run(c, c->loadRetakes(true));
    EXPECT_EQ(c->retakes.peek().size(), 40u);
    EXPECT_TRUE(c->retakesHaveMore.peek());
    rig.run(c, c->loadRetakes(true));
    EXPECT_EQ(c->retakes.peek().size(), 45u);
    EXPECT_FALSE(c->retakesHaveMore.peek());
    EXPECT_EQ(c->retakes.peek().back().id, u"g-44"_s);
    // A failed page changes nothing.
    rig.screen.service().failNext("GET", "/api/v1/tests/t-1/retakes", test::Failure::status(500));
    rig.run(c, c->loadRetakes());
    EXPECT_EQ(c->retakes.peek().size(), 45u);
}

TEST(TestDetailRetakes, ANewDailyTestLoadsNoRetakes)
{
    DetailRig rig;
    answerGrants(rig, 3);
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"NEW"_s));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    EXPECT_TRUE(c->retakes.peek().empty());
    EXPECT_TRUE(rig.screen.service().requestsTo("GET", "/api/v1/tests/t-1/retakes").empty());
}

TEST(TestDetailRetakes, TheGrantFollowsTheTestsState)
{
    DetailRig rig;
    answerGrants(rig, 0);
    const QDateTime end = rigStart().addSecs(4 * 3600);
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"ENABLED"_s, {{"endsAt", iso(end)}}));
    rig.answerAttempts({});
    rig.screen.service().json(
        "GET", "/api/v1/analytics/class-tests/t-1/results", 200,
        QJsonDocument(QJsonArray{QJsonObject{{"userId", "u-1"}, {"name", "Ada"}, {"status", "NOT_STARTED"}},
                                 QJsonObject{{"name", "No account"}}}));
    rig.screen.service().json("POST", "/api/v1/tests/t-1/retakes", 201,
                              QJsonDocument(QJsonObject{{"granted", 1}}));
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));

    rig.run(c, c->beginGrant());
    EXPECT_EQ(c->grantUntil.peek(), end);
    EXPECT_EQ(c->classResults.peek().size(), 2u);
    rig.run(c, c->grant());
    EXPECT_EQ(c->grantError.peek(), TestDetailController::chooseWhoMessage);
    c->toggleGrantStudent(u"u-1"_s);
    c->grantWholeClass.set(true); // the ticked student is not sent
    rig.run(c, c->grant());
    auto sent = rig.screen.service().requestsTo("POST", "/api/v1/tests/t-1/retakes");
    ASSERT_EQ(sent.size(), 1u);
    QJsonObject body = sent[0].json.object();
    EXPECT_TRUE(body.value(u"wholeClass"_s).toBool());
    EXPECT_FALSE(body.contains(u"userIds"_s));
    EXPECT_EQ(qm::api::Instant::parseIso(body.value(u"expiresAt"_s).toString()),
              qm::api::Instant::fromQDateTime(end));
    EXPECT_EQ(rig.record.successes, (std::vector<QString>{u"Re-test granted to 1 student."_s}));

    // A completed test needs an end, one that has not passed by the server's clock.
    c->page.setValue(detailOf(dailyJson(u"t-1"_s, u"COMPLETED"_s, {{"endsAt", iso(end)}})));
    rig.run(c, c->beginGrant());
    EXPECT_FALSE(c->grantUntil.peek().has_value());
    c->toggleGrantStudent(u"u-1"_s);
    rig.run(c, c->grant());
    EXPECT_EQ(c->grantError.peek(), TestDetailController::needRetestEndMessage);
    c->grantUntil.set(rigStart().addSecs(60));
    rig.serverClock->learn(rigStart().addSecs(120), rigStart());
    rig.run(c, c->grant());
    EXPECT_EQ(c->grantError.peek(), TestDetailController::grantEndPassedMessage);

    rig.screen.service().json(
        "POST", "/api/v1/tests/t-1/retakes", 201,
        QJsonDocument(QJsonObject{{"granted", 3}, {"warning", "One already had one."}}));
    c->grantUntil.set(rigStart().addDays(2));
    rig.run(c, c->grant());
    sent = rig.screen.service().requestsTo("POST", "/api/v1/tests/t-1/retakes");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].json.object().value(u"userIds"_s).toArray(), (QJsonArray{u"u-1"_s}));
    EXPECT_EQ(rig.record.infos,
              (std::vector<QString>{u"Re-test granted to 3 students. One already had one."_s}));
}

TEST(TestDetailMoves, AConflictWithoutAReadableBodyRefetchesToo)
{
    // A 409 whose body the client cannot read (a proxy's page) still says the test moved on: a
    // move, the settings and a withdrawal each read the test again (a withdrawal its re-tests too).
    enum class Step { move, settings, withdrawal };
    for (const Step step : {Step::move, Step::settings, Step::withdrawal}) {
        SCOPED_TRACE(int(step));
        DetailRig rig;
        answerGrants(rig, 0);
        rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"ENABLED"_s));
        rig.answerAttempts({});
        auto c = rig.controller(u"t-1"_s);
        ASSERT_TRUE(rig.settled(c));
        const auto bare = [](const test::FakeRequest&) {
            return test::FakeResponse::text(409, "<html>Conflict</html>", "text/html");
        };
        rig.screen.service().clearRequests();
        switch (step) {
        case Step::move:
            rig.screen.service().route("POST", "/api/v1/tests/t-1/close-early", bare);
            rig.run(c, c->close());
            break;
        case Step::settings:
            rig.screen.service().route("PUT", "/api/v1/tests/t-1/settings", bare);
            c->beginEditSettings();
            rig.run(c, c->saveSettings());
            break;
        case Step::withdrawal: {
            rig.screen.service().route("DELETE", "/api/v1/tests/t-1/retakes/g-3", bare);
            qm::api::RetakeGrantDto open;
            open.id = u"g-3"_s;
            rig.run(c, c->withdraw(open));
            break;
        }
        }
        ASSERT_TRUE(rig.screen.waitUntil([&] {
            return rig.screen.service().requestsTo("GET", "/api/v1/tests/t-1").size() == 1 &&
                   (step != Step::withdrawal ||
                    rig.screen.service().requestsTo("GET", "/api/v1/tests/t-1/retakes").size() == 1);
        }));
    }
}

TEST(TestDetailRetakes, LinesAndWithdrawals)
{
    DetailRig rig;
    setDeviceZoneOffsetForTests([] { return 3600; });
    answerGrants(rig, 0);
    const QDateTime end = rigStart().addSecs(3600);
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"ENABLED"_s, {{"endsAt", iso(end)}}));
    rig.answerAttempts({});
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    const QDateTime now = rigStart();
    qm::api::RetakeGrantDto grant;
    grant.id = u"g-1"_s;
    EXPECT_EQ(c->retakeLine(grant), u"Until "_s + dailyWhen(end, now)); // the test's end stands in
    c->page.setValue(detailOf(dailyJson(u"t-1"_s, u"CLOSED"_s, {{"endsAt", iso(end)}})));
    EXPECT_EQ(c->retakeLine(grant), u"Not used yet"_s);
    grant.usedAt = qm::api::Instant::fromQDateTime(now.addSecs(-60));
    EXPECT_EQ(c->retakeLine(grant), u"Used "_s + dailyWhen(now.addSecs(-60), now));
    grant.withdrawnAt = grant.usedAt;
    EXPECT_EQ(c->retakeLine(grant), u"Withdrawn"_s);

    // A used grant is not withdrawn; a refused withdrawal says so and reads the test again on 409.
    qm::api::RetakeGrantDto used;
    used.id = u"g-2"_s;
    used.usedAt = grant.usedAt;
    rig.run(c, c->withdraw(used));
    EXPECT_TRUE(rig.screen.service().requestsTo("DELETE", "/api/v1/tests/t-1/retakes/g-2").empty());
    qm::api::RetakeGrantDto open;
    open.id = u"g-3"_s;
    rig.screen.service().route("DELETE", "/api/v1/tests/t-1/retakes/g-3", [](const test::FakeRequest&) {
        return test::FakeResponse::error(409, "RETAKE_USED", "It was used a moment ago.");
    });
    rig.screen.service().clearRequests();
    rig.run(c, c->withdraw(open));
    EXPECT_EQ(rig.record.errors, (std::vector<QString>{u"It was used a moment ago."_s}));
    ASSERT_TRUE(rig.screen.waitUntil([&] {
        return rig.screen.service().requestsTo("GET", "/api/v1/tests/t-1").size() == 1 &&
               rig.screen.service().requestsTo("GET", "/api/v1/tests/t-1/retakes").size() == 1;
    }));
    setDeviceZoneOffsetForTests({});
}

// --- Availability ------------------------------------------------------------------------------

// The page's reload was asked before the switch, and its answer (still open) comes after the
// switch's: the switch's answer stands.
TEST(TestDetailAvailability, AReloadAskedBeforeTheSwitchCannotUndoItsAnswer)
{
    DetailRig rig;
    rig.answerTest(u"t-1"_s, testJson(u"t-1"_s, {{"canManage", true}}));
    rig.answerAttempts({});
    rig.screen.service().json(
        "PUT", "/api/v1/tests/t-1/availability", 200,
        QJsonDocument(testJson(u"t-1"_s, {{"canManage", true}, {"availability", "CLOSED"}})));
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    ASSERT_TRUE(c->isOpen());

    test::FakeGate reload;
    rig.screen.service().failNext("GET", "/api/v1/tests/t-1", test::Failure::held(reload));
    c->load();
    ASSERT_TRUE(reload.waitForHeld(1));
    rig.run(c, c->setOpen(false));
    EXPECT_FALSE(c->isOpen());
    reload.open();
    ASSERT_TRUE(rig.settled(c));
    EXPECT_FALSE(c->isOpen()) << "the reload's older answer is dropped";
    EXPECT_FALSE(c->error.peek());

    // A reload asked after the switch shows what the server holds then.
    c->load();
    ASSERT_TRUE(rig.settled(c));
    EXPECT_TRUE(c->isOpen());
}

// --- Archive and ways out ----------------------------------------------------------------------

TEST(TestDetailArchive, AClassTestAsksFirst)
{
    DetailRig rig;
    rig.answerAttempts({});
    rig.answerTest(u"t-1"_s, testJson(u"t-1"_s, {{"canArchive", true}, {"audience", "SELF"}}));
    rig.screen.service().route("DELETE", "/api/v1/tests/t-1",
                               [](const test::FakeRequest&) { return test::FakeResponse::noContent(); });
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    rig.run(c, c->archive());
    EXPECT_EQ(rig.record.archiveQuestions, 0);
    EXPECT_EQ(rig.record.backs, 1);

    c->page.setValue(detailOf(testJson(u"t-1"_s, {{"canArchive", true}})));
    rig.record.archiveAnswer = false;
    rig.screen.service().clearRequests();
    rig.run(c, c->archive());
    EXPECT_EQ(rig.record.archiveQuestions, 1);
    EXPECT_TRUE(rig.screen.service().requestsTo("DELETE", "/api/v1/tests/t-1").empty());

    rig.record.archiveAnswer = true;
    rig.screen.service().route("DELETE", "/api/v1/tests/t-1", [](const test::FakeRequest&) {
        return test::FakeResponse::error(403, "FORBIDDEN", "Only the class's tutors can archive it.");
    });
    rig.run(c, c->archive());
    EXPECT_EQ(c->error.peek(), u"Only the class's tutors can archive it."_s);
    EXPECT_EQ(rig.record.backs, 1);
    EXPECT_TRUE(c->test.peek().has_value());

    c->page.setValue(detailOf(testJson(u"t-1"_s, {{"canArchive", false}})));
    rig.run(c, c->archive());
    EXPECT_EQ(rig.record.archiveQuestions, 2);
}

TEST(TestDetailWaysOut, EditQuestionsOutsideTheGroupGoesWithoutACourse)
{
    DetailRig rig;
    rig.answerAttempts({});
    rig.answerTest(u"t-1"_s, dailyJson(u"t-1"_s, u"NEW"_s));
    auto c = rig.controller(u"t-1"_s);
    ASSERT_TRUE(rig.settled(c));
    rig.run(c, c->openEditQuestions()); // the chooser closes without saving
    ASSERT_EQ(rig.record.opened.size(), 1u);
    EXPECT_EQ(rig.record.opened[0].first, Routes::chooseTestQuestions);
    const auto draft = rig.record.opened[0].second.value<CuratedTestDraft>();
    EXPECT_EQ(draft.scopeLabel, u"Whole course"_s);
    EXPECT_FALSE(draft.scopeType.has_value());
    EXPECT_EQ(draft.testId, u"t-1"_s);
    EXPECT_TRUE(draft.daily);
    ASSERT_EQ(draft.chosen.size(), 5u);
    EXPECT_EQ(draft.chosen[3].difficulty, u"HARD"_s);
    EXPECT_EQ(c->test.peek()->questionCount, 5);

    rig.record.chooserAnswer =
        QVariant::fromValue(detailOf(dailyJson(u"t-1"_s, u"NEW"_s, {{"questionCount", 6}})));
    rig.run(c, c->openEditQuestions());
    EXPECT_EQ(c->test.peek()->questionCount, 6);

    c->page.setValue(detailOf(dailyJson(u"t-1"_s, u"ENABLED"_s)));
    rig.run(c, c->openEditQuestions()); // locked once enabled
    EXPECT_EQ(rig.record.opened.size(), 2u);
    c->openResults();
    ASSERT_EQ(rig.record.opened.size(), 3u);
    EXPECT_EQ(rig.record.opened[2].first, u"/home/analytics/class-test/t-1"_s);
    EXPECT_EQ(rig.record.opened[2].second.toMap().value(u"title"_s).toString(), u"Genetics warm-up"_s);
}

} // namespace
} // namespace qm

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(TestDetailLines, AttemptRowsAndClassStandings)
{
    struct Case
    {
        const char* name;
        std::optional<qm::api::AttemptSummaryStatusEnum> status;
        std::optional<double> score;
        std::optional<qint64> unscored;
        const char* line;
    };
    using S = qm::api::AttemptSummaryStatusEnum;
    const Case cases[] = {
        {"scored, halves up", S::SUBMITTED, 84.5, std::nullopt, "85%"},
        {"scored and waiting", S::SUBMITTED, 85.0, 2, "85% · 2 awaiting grading"},
        {"in progress with a score", S::IN_PROGRESS, 70.0, std::nullopt, "In progress"},
        {"not scored", S::SUBMITTED, std::nullopt, 0, "Not auto-graded"},
        {"not scored, waiting", S::SUBMITTED, std::nullopt, 3, "3 awaiting grading"},
    };
    for (const Case& c : cases) {
        qm::api::AttemptSummary attempt;
        attempt.status = c.status;
        attempt.scorePercentage = c.score;
        attempt.unscoredCount = c.unscored;
        EXPECT_EQ(attemptScoreLine(attempt), QString::fromUtf8(c.line)) << c.name;
    }
    qm::api::AttemptSummary dated;
    EXPECT_EQ(attemptDateLine(dated), QString());
    // 00:30 on 7 March in a zone an hour ahead is 23:30 on the 6th in UTC: the UTC date shows.
    dated.startedAt = qm::api::Instant::parseIso(u"2025-03-07T00:30:00+01:00"_s);
    EXPECT_EQ(attemptDateLine(dated), u"2025-03-06"_s);
    dated.submittedAt = qm::api::Instant::parseIso(u"2025-04-01T10:00:00Z"_s);
    EXPECT_EQ(attemptDateLine(dated), u"2025-04-01"_s);

    EXPECT_EQ(grantStanding(u"NOT_STARTED"_s, 3, 90.0), u"Has not started"_s);
    EXPECT_EQ(grantStanding(u"SUBMITTED"_s, 2, 50.0), u"Sat 2 times"_s);
    EXPECT_EQ(grantStanding(u"IN_PROGRESS"_s, 1, std::nullopt), u"Started"_s);
    EXPECT_EQ(grantStanding(u"SUBMITTED"_s, 1, 66.5), u"Sat it · 67%"_s);
}

} // namespace
} // namespace qm
