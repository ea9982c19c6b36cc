// The result page's controller over the real services and a fake service: loading and its
// failure, the display order and question numbers, rounding and counting, disputes and votes,
// another Flash session (the 422 rule, a double press), the topic test's outcome, the mascot's
// closing pose, sharing with and without an invite, and asking in chat.
#include "result_test_support.h"

#include "app/core/flash/flash_models.h"
#include "app/core/http/api_error_mapper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qm::resulttest {
namespace {

using test::Failure;
using test::FakeRequest;

const QString kAttempt = QStringLiteral("result-test-attempt");
const std::string kResultPath = "/api/v1/attempts/result-test-attempt/result";
const std::string kSessions = "/api/v1/flash/sessions";

QJsonObject answer(const QString& id, std::optional<int> position, std::optional<bool> correct = true,
                   const QString& stimulus = {})
{
    QJsonObject a{{"questionId", id}, {"stem", QString("Stem of " + id)}, {"questionType", "MCQ"}};
    if (position) a.insert("position", *position);
    if (correct) a.insert("isCorrect", *correct);
    if (!stimulus.isEmpty()) {
        a.insert("stimulusId", stimulus);
        a.insert("stimulusContent", "A passage.");
    }
    return a;
}

Job<> markDone(Job<> job, std::shared_ptr<bool> done)
{
    co_await std::move(job);
    *done = true;
}

class ResultControllerTest : public ::testing::Test
{
protected:
    // Serves the attempt's result.
    void serve(QJsonObject score) { bench.service->json("GET", kResultPath, 200, QJsonDocument(score)); }
    void serveAnswers(const QJsonArray& answers, QJsonObject extra = {})
    {
        QJsonObject score{{"attemptId", kAttempt},
                          {"percentage", 50.0},
                          {"gradedCount", answers.size()},
                          {"answers", answers}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            score.insert(it.key(), it.value());
        serve(score);
    }
    QStringList order(const TestResultController& c)
    {
        QStringList ids;
        for (const auto& a : c.orderedAnswers())
            ids << a.questionId.value_or(QString());
        return ids;
    }
    std::vector<QJsonObject> bodiesTo(const std::string& method, const std::string& path)
    {
        std::vector<QJsonObject> out;
        for (const FakeRequest& r : bench.service->requestsTo(method, path))
            out.push_back(r.json.object());
        return out;
    }

    ResultBench bench;
};

TEST_F(ResultControllerTest, LoadsTheResultItsStatusesAndTheOpenDisputes)
{
    auto c = bench.controller(QStringLiteral("demo-attempt-2"));
    ASSERT_TRUE(c->result.peek());
    EXPECT_FALSE(c->error.peek());
    EXPECT_EQ(c->vettingStatuses.peek().value("demo-test-2-q3"), "UNVETTED");
    // A classmate's dispute on the first question and the student's own on the second are open;
    // hers on the gap was upheld and settled, so the gap holds none.
    EXPECT_TRUE(spinUntil([&] { return c->openDisputes.peek().size() == 2; }));
    EXPECT_TRUE(c->openDisputes.peek().contains("demo-test-2-q1"));
    EXPECT_TRUE(c->openDisputes.peek().contains("demo-test-2-q2"));
    EXPECT_FALSE(c->openDisputes.peek().contains("demo-test-2-q4"));
    EXPECT_EQ(TestResultController::roundedPercent(*c->result.peek()), 75);
    EXPECT_EQ(TestResultController::numberRight(*c->result.peek()), 3);
}

TEST_F(ResultControllerTest, AFailedLoadShowsItsMessageAndRetryRecovers)
{
    bench.service->failNext("GET", "/api/v1/attempts/demo-attempt-2/result",
                            Failure::status(500, "INTERNAL_ERROR", "The results are down."));
    auto c = bench.controller(QStringLiteral("demo-attempt-2"));
    EXPECT_FALSE(c->result.peek());
    EXPECT_EQ(c->error.peek(), "The results are down.");
    bench.run(*c, c->load());
    EXPECT_TRUE(c->result.peek());
    EXPECT_FALSE(c->error.peek());
    EXPECT_FALSE(c->loading.peek());
}

TEST_F(ResultControllerTest, DisplayOrderFollowsPositionsOnlyWhenEveryAnswerHasOne)
{
    struct Case
    {
        const char* name;
        QJsonArray answers;
        QStringList order;
        bool numbered;
    };
    const Case cases[] = {
        {"sorted", {answer("q3", 3), answer("q1", 1), answer("q2", 2)}, {"q1", "q2", "q3"}, true},
        {"one without",
         {answer("q3", 3), answer("q1", std::nullopt), answer("q2", 2)},
         {"q3", "q1", "q2"},
         false},
        {"ties keep the server's order",
         {answer("b", 2), answer("a", 1), answer("c", 2)},
         {"a", "b", "c"},
         true},
        {"empty", {}, {}, false},
    };
    for (const Case& k : cases) {
        serveAnswers(k.answers);
        auto c = bench.controller(kAttempt);
        EXPECT_EQ(order(*c), k.order) << k.name;
        EXPECT_EQ(c->numbered(), k.numbered) << k.name;
    }
}

TEST_F(ResultControllerTest, PassageNumbersSpanTheQuestionsThatShareIt)
{
    serveAnswers({answer("q2", 2, true, "solo"), answer("q4", 4, true, "long"), answer("q6", 6, true, "long"),
                  answer("q5", 5, true, "long")});
    auto c = bench.controller(kAttempt);
    EXPECT_EQ(c->passageNumbers("long"), std::make_pair(qint64(4), qint64(6)));
    EXPECT_EQ(c->passageNumbers("solo"), std::make_pair(qint64(2), qint64(2)));
    EXPECT_EQ(c->passageNumbers("none"), std::nullopt);

    serveAnswers({answer("q2", 2, true, "long"), answer("q4", std::nullopt, true, "long")});
    auto unnumbered = bench.controller(kAttempt);
    EXPECT_EQ(unnumbered->passageNumbers("long"), std::nullopt);
}

TEST_F(ResultControllerTest, PercentagesRoundHalvesAwayFromZero)
{
    struct Case
    {
        std::optional<double> percentage;
        std::optional<qint64> shown;
    };
    for (const Case& k : {Case{72.5, 73}, Case{72.49, 72}, Case{0.5, 1}, Case{100.0, 100},
                          Case{std::nullopt, std::nullopt}}) {
        qm::api::ScoreDto score;
        score.percentage = k.percentage;
        EXPECT_EQ(TestResultController::roundedPercent(score), k.shown) << k.percentage.value_or(-1);
    }
}

TEST_F(ResultControllerTest, DisputeOptionsGiveLettersAndTheChosenOne)
{
    auto deps = bench.deps(kAttempt);
    deps.disputeOptionRuling = true;
    serveAnswers({answer("q1", 1)});
    auto c = bench.controller(deps);
    qm::api::AnswerResultDto a;
    a.options = std::vector<qm::api::AnswerResultDtoOptionsInner>(3);
    (*a.options)[0].id = QStringLiteral("o1");
    (*a.options)[0].label = QStringLiteral(" A ");
    (*a.options)[2].id = QStringLiteral("o3");
    (*a.options)[2].label = QStringLiteral("");
    a.selectedOptionId = QStringLiteral("o3");
    const auto options = c->disputeOptionsOf(a);
    ASSERT_TRUE(options);
    EXPECT_EQ(*options, (std::vector<DisputeOption>{{"o1", "A"}, {"o3", "C"}}));
    EXPECT_EQ(c->chosenLetterOf(a), "C");

    // Past the 26th option the letters go on as "AA", "AB", never the characters after "Z".
    qm::api::AnswerResultDto longList;
    longList.options = std::vector<qm::api::AnswerResultDtoOptionsInner>(28);
    for (int i = 0; i < 28; ++i)
        (*longList.options)[size_t(i)].id = QStringLiteral("o%1").arg(i);
    longList.selectedOptionId = QStringLiteral("o27");
    const auto many = c->disputeOptionsOf(longList);
    ASSERT_TRUE(many);
    EXPECT_EQ((*many)[25].letter, "Z");
    EXPECT_EQ((*many)[26].letter, "AA");
    EXPECT_EQ(c->chosenLetterOf(longList), "AB");

    auto plain = bench.controller(kAttempt); // the switch is off
    EXPECT_EQ(plain->disputeOptionsOf(a), std::nullopt);
    EXPECT_EQ(plain->chosenLetterOf(a), std::nullopt);
}

TEST_F(ResultControllerTest, ADisputeIsSentAndTheQuestionsDisputesReload)
{
    for (const bool ruling : {false, true}) {
        bench.service->clearRequests();
        auto deps = bench.deps(QStringLiteral("demo-attempt-2"));
        deps.disputeOptionRuling = ruling;
        auto c = bench.controller(deps);
        const auto failure =
            bench.run(*c, c->dispute(QStringLiteral("demo-test-2-q2"),
                              QStringLiteral("INCORRECT_ANSWER"),
                                             QStringLiteral("The key is wrong."),
                                                            QStringLiteral("demo-test-2-q2-x"), false));
        EXPECT_EQ(failure, std::nullopt);
        const auto bodies = bodiesTo("POST", "/api/v1/questions/demo-test-2-q2/flags");
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0].value("reasonCode").toString(), "INCORRECT_ANSWER");
        EXPECT_EQ(bodies[0].contains("proposedOptionId"), ruling) << ruling;
        EXPECT_FALSE(bodies[0].value("proposedNone").toBool());
        EXPECT_TRUE(c->openDisputes.peek().contains("demo-test-2-q2")); // reloaded: the new one is open
    }
}

TEST_F(ResultControllerTest, SettledDisputesLeaveTheMapAndAFailedListChangesNothing)
{
    serveAnswers({answer("q1", 1), answer("q2", 2)});
    bench.service->json("GET", "/api/v1/questions/q1/flags", 200,
                        R"({"items":[{"id":"f1","status":"OPEN"},{"id":"f2","status":"ESCALATED"},)"
                        R"({"id":"f3","status":"RESOLVED"}],"page":0,"totalElements":3,"totalPages":1})");
    bench.service->json(
        "GET", "/api/v1/questions/q2/flags", 200,
        R"({"items":[{"id":"f4","status":"OPEN"}],"page":0,"totalElements":1,"totalPages":1})");
    auto c = bench.controller(kAttempt);
    ASSERT_TRUE(spinUntil([&] { return c->openDisputes.peek().size() == 2; }));
    EXPECT_EQ(c->openDisputes.peek().value("q1").size(), 2u);

    bench.service->json("GET", "/api/v1/questions/q2/flags", 200,
                        R"({"items":[{"id":"f4","status":"RESOLVED"},{"id":"f5","status":"DISMISSED"}],)"
                        R"("page":0,"totalElements":2,"totalPages":1})");
    bench.run(*c, c->loadDisputes(QStringLiteral("q2")));
    EXPECT_FALSE(c->openDisputes.peek().contains("q2"));

    bench.service->failNext("GET", "/api/v1/questions/q1/flags", Failure::status(500));
    bench.run(*c, c->loadDisputes(QStringLiteral("q1")));
    EXPECT_EQ(c->openDisputes.peek().value("q1").size(), 2u);
}

TEST_F(ResultControllerTest, AnOlderDisputeListLandingLateDoesNotUndoANewerOne)
{
    const std::string flags = "/api/v1/questions/q1/flags";
    serveAnswers({answer("q1", 1)});
    bench.service->json(
        "GET", flags, 200,
        R"({"items":[{"id":"f1","status":"OPEN"}],"page":0,"totalElements":1,"totalPages":1})");
    auto c = bench.controller(kAttempt);
    ASSERT_TRUE(spinUntil([&] { return c->openDisputes.peek().contains("q1"); }));

    // A load from before the student filed a dispute answers last, with the list as it was then.
    test::FakeGate stale;
    bench.service->failNext(
        "GET", flags,
        Failure::answer(
            test::FakeResponse::json(200, R"({"items":[],"page":0,"totalElements":0,"totalPages":0})"))
            .until(stale));
    auto staleDone = std::make_shared<bool>(false);
    c->launch(markDone(c->loadDisputes(QStringLiteral("q1")), staleDone));
    ASSERT_TRUE(stale.waitForHeld());
    bench.run(*c, c->loadDisputes(QStringLiteral("q1")));
    EXPECT_EQ(c->openDisputes.peek().value("q1").size(), 1u);
    stale.open();
    ASSERT_TRUE(spinUntil([&] { return *staleDone; }));
    EXPECT_EQ(c->openDisputes.peek().value("q1").size(), 1u) << "the older list replaced the newer one";
}

TEST_F(ResultControllerTest, VotesNeedADisputeIdAndReloadTheQuestion)
{
    auto c = bench.controller(QStringLiteral("demo-attempt-2"));
    EXPECT_EQ(bench.run(*c, c->voteOnDispute(QStringLiteral("demo-test-2-q1"), qm::api::FlagSummary{}, true)),
                        TestResultController::noVoteMessage);
    qm::api::FlagSummary flag;
    flag.id = QStringLiteral("demo-classmate-dispute-1");
    EXPECT_EQ(bench.run(*c, c->voteOnDispute(QStringLiteral("demo-test-2-q1"), flag, true)), std::nullopt);
    EXPECT_EQ(c->openDisputes.peek().value("demo-test-2-q1").front().agrees, 5);
    // A second vote is refused by the server; its sentence comes back.
    EXPECT_EQ(bench.run(*c, c->voteOnDispute(QStringLiteral("demo-test-2-q1"), flag, true)),
                        "You cannot vote on this dispute.");
}

class AnotherFlashTest : public ResultControllerTest
{
protected:
    void SetUp() override
    {
        serve(QJsonObject{{"attemptId", kAttempt},
                          {"percentage", 80.0},
                          {"gradedCount", 5},
                          {"answers", QJsonArray{}},
                          {"flash", QJsonObject{{"spaceId", "space-phy-ss2"}, {"courseId", "course-mech"}}}});
    }
    std::shared_ptr<TestResultController> flashController()
    {
        auto deps = bench.deps(kAttempt);
        return bench.controller(deps);
    }
};

TEST_F(AnotherFlashTest, ARefusedRememberedTopicIsForgottenAndTheStartRetriedWithoutIt)
{
    complete(bench.flash->rememberTopic("space-phy-ss2", "course-mech", QStringLiteral("topic-gone")));
    bench.service->failNext("POST", kSessions,
                            Failure::status(422, "TOPIC_NOT_OFFERED", "That topic is not offered."));
    auto c = flashController();
    bench.service->clearRequests();
    bench.run(*c, c->anotherFlash());
    const auto bodies = bodiesTo("POST", kSessions);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].value("topicId").toString(), "topic-gone");
    EXPECT_FALSE(bodies[1].contains("topicId"));
    EXPECT_EQ(bench.flash->topicFor("space-phy-ss2", "course-mech"), std::nullopt);
    EXPECT_TRUE(bench.errors.empty());
    EXPECT_FALSE(c->startingAnother.peek());
}

TEST_F(AnotherFlashTest, OtherFailuresAreNotRetriedAndShowAnError)
{
    complete(bench.flash->rememberTopic("space-phy-ss2", "course-mech", QStringLiteral("topic-forces")));
    bench.service->failNext("POST", kSessions, Failure::status(500, "INTERNAL_ERROR", "Flash is resting."));
    auto c = flashController();
    bench.service->clearRequests();
    bench.run(*c, c->anotherFlash());
    EXPECT_EQ(bodiesTo("POST", kSessions).size(), 1u);
    EXPECT_EQ(bench.errors, std::vector<QString>{"Flash is resting."});
    EXPECT_EQ(bench.flash->topicFor("space-phy-ss2", "course-mech"), "topic-forces");
    EXPECT_FALSE(c->startingAnother.peek());
}

TEST_F(AnotherFlashTest, ASecondPressWhileStartingStartsNothing)
{
    test::FakeGate started;
    bench.service->failAlways("POST", kSessions, Failure::held(started));
    auto c = flashController();
    bench.service->clearRequests();
    c->launch(c->anotherFlash());
    ASSERT_TRUE(c->startingAnother.peek());
    ASSERT_TRUE(started.waitForHeld());
    bench.run(*c, c->anotherFlash()); // returns at once
    started.open();
    EXPECT_TRUE(spinUntil([&] { return !c->startingAnother.peek(); }));
    EXPECT_EQ(bodiesTo("POST", kSessions).size(), 1u);
}

TEST_F(ResultControllerTest, TheMascotsClosingPoseFollowsTheShareRight)
{
    struct Case
    {
        int right, graded;
        bool review;
        int points;
        MascotPose pose;
    };
    const Case cases[] = {
        {0, 0, true, 0, MascotPose::sessionEnd},  {10, 10, true, 10, MascotPose::perfect},
        {5, 10, true, 5, MascotPose::sessionEnd}, {4, 10, true, 4, MascotPose::lowScore},
        {0, 5, false, 7, MascotPose::perfect}, // no review: the points, at most the graded count
    };
    for (const Case& k : cases) {
        QJsonArray answers;
        if (k.review)
            for (int i = 0; i < k.graded; ++i)
                answers.append(answer(QStringLiteral("q%1").arg(i), i + 1, i < k.right));
        serve(QJsonObject{{"attemptId", kAttempt},
                          {"percentage", 50.0},
                          {"gradedCount", k.graded},
                          {"pointsAwarded", k.points},
                          {"reviewAvailable", k.review},
                          {"answers", answers},
                          {"flash", QJsonObject{{"spaceId", "s"}, {"courseId", "c"}}}});
        auto deps = bench.deps(kAttempt);
        deps.reactions = std::make_shared<VaskerReactions>();
        auto c = bench.controller(deps);
        ASSERT_TRUE(c->vaskerReaction()) << k.right << "/" << k.graded;
        EXPECT_EQ(c->vaskerReaction()->pose, k.pose) << k.right << "/" << k.graded;
    }
}

TEST_F(ResultControllerTest, ATopicTestShowsItsOutcomeFromTheTopicsState)
{
    TopicTestOrigin origin;
    origin.spaceId = QStringLiteral("space-phy-ss2");
    origin.courseId = QStringLiteral("course-mech");
    origin.topicId = QStringLiteral("topic-motion");
    origin.topicName = QStringLiteral("Motion in a straight line");
    origin.subjectName = QStringLiteral("Physics");
    complete(bench.flash->rememberTopicTest(QStringLiteral("test-tt-motion"), origin));
    auto deps = bench.deps(QStringLiteral("attempt-tt-motion"), QStringLiteral("test-tt-motion"));
    deps.flashTopicStates = true;
    auto c = bench.controller(deps);
    ASSERT_TRUE(c->topicOutcome.peek());
    EXPECT_TRUE(c->topicOutcome.peek()->passed);
    EXPECT_EQ(c->topicOutcome.peek()->title, "Passed: Motion in a straight line is done.");
    EXPECT_TRUE(c->topicOutcome.peek()->body.startsWith("Next reminder ")); // the latest sitting, a 7-day gap

    // Without the switch there is no origin and no outcome.
    auto off =
        bench.controller(bench.deps(QStringLiteral("attempt-tt-motion"), QStringLiteral("test-tt-motion")));
    EXPECT_FALSE(off->topicTestOrigin());
    EXPECT_FALSE(off->topicOutcome.peek());
}

class ShareTest : public ResultControllerTest
{
protected:
    void serveScore(std::optional<double> percent, int right, int graded, bool review = true, int points = 0)
    {
        QJsonArray answers;
        for (int i = 0; i < graded; ++i)
            answers.append(answer(QStringLiteral("q%1").arg(i), i + 1,
                                                 review ? std::optional<bool>(i < right) : std::nullopt));
        QJsonObject score{{"attemptId", kAttempt},
                          {"gradedCount", graded},
                          {"answers", answers},
                          {"reviewAvailable", review},
                          {"pointsAwarded", points}};
        if (percent) score.insert("percentage", *percent);
        serve(score);
    }
    void serveContext(QJsonObject context)
    {
        bench.service->json("GET", "/api/v1/attempts/result-test-attempt/share-context", 200,
                            QJsonDocument(context));
    }
};

TEST_F(ShareTest, TheShareTextSaysTheScoreAndWhereToMakeTests)
{
    serveScore(80.0, 8, 10);
    serveContext(QJsonObject{{"canInvite", false}, {"appUrl", ""}});
    auto c = bench.controller(kAttempt);
    bench.run(*c, c->loadShareContext());
    EXPECT_EQ(c->shareText(),
              "I scored 80% (8 of 10 correct) on Quillmere 🎯\nMake your own tests from any material.");

    serveContext(QJsonObject{
        {"canInvite", true}, {"groupName", "Biology circle"}, {"appUrl", "https://quillmere.test/app"}});
    serveScore(std::nullopt, 0, 0);
    auto open = bench.controller(kAttempt);
    bench.run(*open, open->loadShareContext());
    EXPECT_EQ(open->shareText(),
              "I just finished a practice test on Quillmere 🎯\nMake your own tests from any "
              "material. https://quillmere.test/app");
    EXPECT_EQ(open->shareText(
        QStringLiteral("https://q.test/j/1")),
        "I just finished a practice test on Quillmere 🎯\nJoin Biology circle: https://q.test/j/1");
    EXPECT_FALSE(open->includeInvite.peek()); // no approval asked: off at first
}

TEST_F(ShareTest, WithTheReviewClosedTheTextCountsAsTheCardDoes)
{
    serveScore(72.5, 0, 4, /*review=*/false, /*points=*/3);
    auto c = bench.controller(kAttempt);
    const auto& score = *c->result.peek();
    EXPECT_EQ(TestResultController::numberRight(score), 3);
    EXPECT_TRUE(c->shareText().startsWith("I scored 73% (3 of 4 correct)")) << c->shareText().toStdString();
}

TEST_F(ShareTest, AnInviteIsMadeOnlyWhenAskedAndAllowed)
{
    serveScore(50.0, 1, 2);
    serveContext(QJsonObject{
        {"canInvite", true}, {"requireJoinApproval", true}, {"groupId", "g1"}, {"groupName", "Circle"}});
    bench.service->route("POST", "/api/v1/groups/g1/invites", [](const FakeRequest&) {
        return test::FakeResponse::json(201, QJsonObject{{"id", "i1"}, {"inviteUrl", "https://q.test/j/i1"}});
    });
    auto c = bench.controller(kAttempt);
    bench.run(*c, c->loadShareContext());
    EXPECT_TRUE(c->includeInvite.peek()); // approval asked: on at first
    EXPECT_EQ(bench.run(*c, c->shareResultCard(nullptr)), std::nullopt);
    ASSERT_EQ(bench.share->images.size(), 1u);
    EXPECT_TRUE(bench.share->images[0].endsWith("\nJoin Circle: https://q.test/j/i1"));
    const auto invites = bodiesTo("POST", "/api/v1/groups/g1/invites");
    ASSERT_EQ(invites.size(), 1u);
    EXPECT_EQ(invites[0].value("roleOnJoin").toString(), "MEMBER");
    EXPECT_FALSE(invites[0].contains("maxUses"));
    const QDateTime expires = QDateTime::fromString(invites[0].value("expiresAt").toString(), Qt::ISODate);
    EXPECT_EQ(bench.clock.now().secsTo(expires), TestResultController::inviteLifetimeSeconds);

    // Switched off: no invite, the plain text.
    c->includeInvite.set(false);
    EXPECT_EQ(bench.run(*c, c->shareResultCard(nullptr)), std::nullopt);
    EXPECT_EQ(bodiesTo("POST", "/api/v1/groups/g1/invites").size(), 1u);
    EXPECT_EQ(bench.share->images.back(), c->shareText());
}

TEST_F(ShareTest, AnInviteWithoutAnAddressStopsTheShare)
{
    serveScore(50.0, 1, 2);
    serveContext(QJsonObject{{"canInvite", true}, {"requireJoinApproval", true}, {"groupId", "g1"}});
    bench.service->json("POST", "/api/v1/groups/g1/invites", 201, R"({"id":"i1"})");
    auto c = bench.controller(kAttempt);
    bench.run(*c, c->loadShareContext());
    EXPECT_EQ(bench.run(*c, c->shareResultCard(nullptr)), TestResultController::inviteFailedMessage);
    EXPECT_TRUE(bench.share->images.empty());
}

TEST_F(ShareTest, NoInviteIsEverMadeWhereTheContextMayNotInvite)
{
    serveScore(50.0, 1, 2);
    serveContext(QJsonObject{{"canInvite", false}, {"requireJoinApproval", true}, {"groupId", "g1"}});
    auto c = bench.controller(kAttempt);
    bench.run(*c, c->loadShareContext());
    c->includeInvite.set(true);
    EXPECT_EQ(bench.run(*c, c->shareResultCard(nullptr)), std::nullopt);
    EXPECT_TRUE(bodiesTo("POST", "/api/v1/groups/g1/invites").empty());
}

TEST_F(ShareTest, APictureThatCannotBeSharedFallsBackToText)
{
    serveScore(50.0, 1, 2);
    auto c = bench.controller(kAttempt);
    bench.share->imageWorks = false;
    EXPECT_EQ(bench.run(*c, c->shareResultCard(nullptr)), std::nullopt);
    EXPECT_EQ(bench.share->texts.size(), 1u);
    bench.share->textWorks = false;
    EXPECT_EQ(bench.run(*c, c->shareResultCard(nullptr)), TestResultController::noShareMessage);
}

TEST_F(ShareTest, TheShareContextIsFetchedOnceAndAgainOnlyAfterAFailure)
{
    serveScore(50.0, 1, 2);
    bench.service->failNext("GET", "/api/v1/attempts/result-test-attempt/share-context",
                            Failure::status(500));
    serveContext(QJsonObject{{"canInvite", false}});
    auto c = bench.controller(kAttempt);
    bench.run(*c, c->loadShareContext());
    EXPECT_FALSE(c->shareContext.peek());
    bench.run(*c, c->loadShareContext());
    bench.run(*c, c->loadShareContext());
    EXPECT_TRUE(c->shareContext.peek());
    EXPECT_EQ(bench.service->requestsTo("GET", "/api/v1/attempts/result-test-attempt/share-context").size(),
              2u);
}

TEST_F(ResultControllerTest, AskingInChatNamesTheSpaceOrTheChannel)
{
    auto deps = bench.deps(QStringLiteral("demo-attempt-2"));
    deps.chat = bench.recordingChat();
    deps.chatShareQuestion = true;
    auto c = bench.controller(deps);
    qm::api::ShareTargetDto vask;
    vask.kind = qm::api::ShareTargetDtoKindEnum::VASK;
    vask.spaceId = QStringLiteral("space-1");
    vask.channelId = QStringLiteral("ignored");
    vask.title = QStringLiteral("Biology SS2");
    qm::api::ShareTargetDto direct;
    direct.kind = qm::api::ShareTargetDtoKindEnum::DIRECT;
    direct.spaceId = QStringLiteral("ignored");
    direct.channelId = QStringLiteral("channel-7");

    EXPECT_EQ(bench.run(*c, c->askInChat(QStringLiteral("q1"), vask, QStringLiteral("  Help me  "))),
                            std::nullopt);
    EXPECT_EQ(bench.run(*c, c->askInChat(QStringLiteral("q1"), direct, QStringLiteral("   "))), std::nullopt);
    ASSERT_EQ(bench.sent.size(), 2u);
    EXPECT_EQ(bench.sent[0].spaceId, "space-1");
    EXPECT_EQ(bench.sent[0].channelId, std::nullopt);
    EXPECT_EQ(bench.sent[0].note, "Help me");
    EXPECT_EQ(bench.sent[1].spaceId, std::nullopt);
    EXPECT_EQ(bench.sent[1].channelId, "channel-7");
    EXPECT_EQ(bench.sent[1].note, std::nullopt); // blanks only: sent without a body
    EXPECT_EQ(bench.successes, (std::vector<QString>{"Sent to Biology SS2.", "Sent to the conversation."}));

    bench.chatSendFails = true;
    EXPECT_EQ(bench.run(*c, c->askInChat(QStringLiteral("q1"), vask, QString())), ApiError::genericMessage);

    auto noChat = bench.controller(QStringLiteral("demo-attempt-2"));
    EXPECT_FALSE(noChat->chatShareQuestion());
    EXPECT_EQ(bench.run(*noChat, noChat->askInChat(QStringLiteral("q1"), vask, QString())),
                        TestResultController::noChatMessage);
    EXPECT_EQ(bench.run(*noChat, noChat->askInChatTargets(QStringLiteral("q1"))).error,
                        TestResultController::noChatMessage);
}

} // namespace
} // namespace qm::resulttest
