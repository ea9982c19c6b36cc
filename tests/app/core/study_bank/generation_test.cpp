// Question generation: the requests that start one, the status poll's pace, end and
// cancellation on the fake clock, and the tracker's jobs and notices (also that sign-out stops
// every poll without a word).
#include "app/core/organisation/service_answers.h"
#include "app/core/study_bank/bank_status_poll.h"
#include "app/core/study_bank/generation_tracker_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/clock.h"

#include "bank_fixture.h"
#include "task_probe.h"

#include <QTimeZone>

#include <deque>
#include <mutex>

namespace {

using qm::testing::finish;
using qm::testing::spinUntil;
using Status = qm::api::BankStatusStatusEnum;
using namespace std::chrono_literals;

qm::api::BankStatus statusOf(Status status, std::optional<qint64> count = std::nullopt)
{
    qm::api::BankStatus s;
    s.status = status;
    s.questionCount = count;
    return s;
}

// A poll over a script of answers (the last repeats), counting requests at their clock times.
struct ScriptedFetch
{
    std::deque<qm::api::BankStatus> script;
    std::vector<qint64> askedAtMs;
    bool fail = false;
};

QCoro::Task<qm::api::BankStatus> answerFrom(ScriptedFetch* fetch, qm::FakeClock* clock)
{
    fetch->askedAtMs.push_back(clock->elapsedMs());
    if (fetch->fail) throw std::runtime_error("offline");
    qm::api::BankStatus next = fetch->script.front();
    if (fetch->script.size() > 1) fetch->script.pop_front();
    co_return next;
}

struct Heard
{
    std::vector<Status> statuses;
    int errors = 0;
    int done = 0;
};

class BankStatusPollTest : public ::testing::Test
{
protected:
    std::shared_ptr<qm::BankStatusPoll> start()
    {
        auto poll =
            std::make_shared<qm::BankStatusPoll>([this] { return answerFrom(&fetch, &clock); }, &clock);
        qm::BankStatusPoll::Listener listener;
        listener.onStatus = [this](const qm::api::BankStatus& s) { heard.statuses.push_back(*s.status); };
        listener.onError = [this](std::exception_ptr) { ++heard.errors; };
        listener.onDone = [this] { ++heard.done; };
        poll->listen(std::move(listener));
        return poll;
    }

    qm::FakeClock clock;
    ScriptedFetch fetch;
    Heard heard;
};

TEST_F(BankStatusPollTest, AFirstFinalStatusIsOneRequestAndTheEnd)
{
    fetch.script = {statusOf(Status::READY, 12)};
    auto poll = start();
    clock.advance(60s);
    EXPECT_EQ(fetch.askedAtMs.size(), 1u);
    EXPECT_EQ(heard.statuses, std::vector<Status>{Status::READY});
    EXPECT_EQ(heard.done, 1);
    EXPECT_TRUE(poll->finished());
}

TEST_F(BankStatusPollTest, ABuildingBankIsAskedAtAWideningPaceUpToTenSeconds)
{
    fetch.script = {statusOf(Status::PENDING), statusOf(Status::BUILDING)};
    auto poll = start();
    clock.advance(40s);
    EXPECT_EQ(fetch.askedAtMs, (std::vector<qint64>{0, 1400, 4200, 9800, 19800, 29800, 39800}));
    EXPECT_EQ(heard.done, 0);
}

TEST_F(BankStatusPollTest, ItGivesUpQuietlyAtTheFirstAnswerAfterTwentyMinutes)
{
    fetch.script = {statusOf(Status::BUILDING)};
    auto poll = start();
    clock.advance(qm::BankStatusPoll::kDeadline - 1s);
    EXPECT_EQ(heard.done, 0);
    clock.advance(11s);
    EXPECT_EQ(heard.done, 1);
    EXPECT_EQ(heard.errors, 0);
    const auto asked = fetch.askedAtMs.size();
    clock.advance(60s);
    EXPECT_EQ(fetch.askedAtMs.size(), asked);
}

TEST_F(BankStatusPollTest, AFailureEndsThePollWithTheError)
{
    fetch.script = {statusOf(Status::BUILDING)};
    auto poll = start();
    fetch.fail = true;
    clock.advance(2s);
    EXPECT_EQ(heard.errors, 1);
    EXPECT_EQ(heard.done, 0);
    clock.advance(60s);
    EXPECT_EQ(fetch.askedAtMs.size(), 2u);
}

TEST_F(BankStatusPollTest, ACancelledPollNeverSpeaksAgain)
{
    fetch.script = {statusOf(Status::BUILDING)};
    auto poll = start();
    poll->cancel();
    clock.advance(60s);
    EXPECT_EQ(fetch.askedAtMs.size(), 1u);
    EXPECT_EQ(heard.statuses.size(), 1u);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// The generation requests and the bank operations over the fake service.
class GenerationRequestsTest : public qm::test::QuestionBankTest
{
protected:
    void SetUp() override
    {
        QuestionBankTest::SetUp();
        bank = makeBank(&clock);
    }

    qm::FakeClock clock;
    std::shared_ptr<qm::QuestionBankService> bank;
};

TEST_F(GenerationRequestsTest, TheRequestsSendWhatWasAskedAndNothingElse)
{
    auto* b = bank.get();
    qm::QuestionBankService::BankRequest material;
    material.questionTypes = {QStringLiteral("MCQ"), QStringLiteral("THEORY")};
    material.count = 30;
    material.contentLanguage = QStringLiteral("en");
    qm::QuestionBankService::TopicRequest topic;
    topic.questionTypes = {QStringLiteral("SHORT_ANSWER")};
    topic.count = 10;
    qm::QuestionBankService::TopicRequest shared = topic;
    shared.difficulty = QStringLiteral("HARD");
    shared.subtopicShares = {{QStringLiteral("st2"), 6}, {QStringLiteral("st1"), 4}};
    expectShapes({
        {"a material's bank: no difficulty, no knowledge points, the model's defaults",
         [b, material] { return qm::test::dropValue(b->ensureBank(QStringLiteral("r1"), material)); },
         "POST",
         "/api/v1/resources/:id/question-generations",
         "/api/v1/resources/r1/question-generations",
         {},
         {},
         R"({"questionTypes":["MCQ","THEORY"],"count":30,"knowledgePointIds":[],"contentLanguage":"en",
             "generationMode":"STANDARD"})",
         202,
         R"({"status":"PENDING","jobId":"j1"})"},
        {"a topic without a difficulty or shares",
         [b, topic] { return qm::test::dropValue(b->generateTopicQuestions(QStringLiteral("m1"), topic)); },
         "POST",
         "/api/v1/modules/:id/question-generations",
         "/api/v1/modules/m1/question-generations",
         {},
         {},
         R"({"questionTypes":["SHORT_ANSWER"],"count":10,"subtopicShares":[],"diagramBased":false,
             "avoidExistingQuestions":false})",
         202,
         "{}"},
        {"a topic with a difficulty and shares in order",
         [b, shared] { return qm::test::dropValue(b->generateTopicQuestions(QStringLiteral("m1"), shared)); },
         "POST",
         "/api/v1/modules/:id/question-generations",
         "/api/v1/modules/m1/question-generations",
         {},
         {},
         R"({"questionTypes":["SHORT_ANSWER"],"difficulty":"HARD","count":10,
             "subtopicShares":[{"subtopicId":"st2","count":6},{"subtopicId":"st1","count":4}],
             "diagramBased":false,"avoidExistingQuestions":false})",
         202,
         "{}"},
    });
}

TEST_F(GenerationRequestsTest, TheAnswerTellsWhetherTheRequestAwaitsApproval)
{
    qm::QuestionBankService::BankRequest material;
    material.questionTypes = {QStringLiteral("MCQ")};
    material.count = 5;
    const std::string route = "/api/v1/resources/:id/question-generations";
    const std::vector<std::pair<std::string, bool>> cases{{R"({"status":"PENDING_APPROVAL"})", true},
                                                          {R"({"status":"PENDING","jobId":"j2"})", false},
                                                          {"", false}};
    for (const auto& [body, awaiting] : cases) {
        SCOPED_TRACE(body);
        answer("POST", route, body.empty() ? 204 : 202, body);
        const auto started = finish(bank->ensureBank(QStringLiteral("r1"), material));
        ASSERT_TRUE(started->succeeded());
        EXPECT_EQ(started->value->awaitingApproval(), awaiting);
    }
    answer("POST", route, 202, R"({"status":"PENDING","jobId":42})");
    EXPECT_TRUE(finish(bank->ensureBank(QStringLiteral("r1"), material))->failed());
}

TEST_F(GenerationRequestsTest, UnknownWordsFailBeforeAnythingIsSent)
{
    service().clearRequests();
    qm::QuestionBankService::BankRequest material;
    material.questionTypes = {QStringLiteral("ESSAY")};
    EXPECT_TRUE(
        finish(bank->ensureBank(QStringLiteral("r1"), material))->errorAs<qm::ServiceArgumentError>());
    material.questionTypes = {QStringLiteral("MCQ")};
    material.generationMode = QStringLiteral("FAST");
    EXPECT_TRUE(
        finish(bank->ensureBank(QStringLiteral("r1"), material))->errorAs<qm::ServiceArgumentError>());
    qm::QuestionBankService::TopicRequest topic;
    topic.questionTypes = {QStringLiteral("MCQ")};
    topic.difficulty = QStringLiteral("TRICKY");
    EXPECT_TRUE(finish(
        bank->generateTopicQuestions(QStringLiteral("m1"), topic))->errorAs<qm::ServiceArgumentError>());
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(GenerationRequestsTest, DeletingABankTellsHowManyQuestionsWent)
{
    answer("DELETE", "/api/v1/question-banks/:id", 200, R"({"deleted":14})");
    EXPECT_EQ(*finish(bank->deleteBank(QStringLiteral("b1")))->value, 14);
    answer("DELETE", "/api/v1/question-banks/:id", 200, "{}");
    EXPECT_EQ(*finish(bank->deleteBank(QStringLiteral("b1")))->value, 0);
}

// The tracker over the real bank service, its material's bank answered from a script.
class GenerationTrackerTest : public GenerationRequestsTest
{
protected:
    void SetUp() override
    {
        GenerationRequestsTest::SetUp();
        service().route("GET", "/api/v1/resources/:id/bank", [this](const qm::test::FakeRequest& request) {
            std::lock_guard lock(mutex);
            auto& script = scripts[request.pathParam("id")];
            const std::string next = script.empty() ? R"({"status":"BUILDING"})" : script.front();
            if (script.size() > 1) script.pop_front();
            return qm::test::FakeResponse::json(200, next);
        });
        qm::GenerationTrackerService::Notices notices;
        notices.success = [this](const QString& text) { successes << text; };
        notices.error = [this](const QString& text) { errors << text; };
        tracker = std::make_unique<qm::GenerationTrackerService>(bank, notices);
    }

    void script(const std::string& resourceId, std::deque<std::string> answers)
    {
        std::lock_guard lock(mutex);
        scripts[resourceId] = std::move(answers);
    }

    size_t asked(const std::string& resourceId)
    {
        size_t n = 0;
        for (const auto& request : service().requestsTo("GET", "/api/v1/resources/:id/bank"))
            n += request.pathParam("id") == resourceId ? 1 : 0;
        return n;
    }

    // Moves the clock on and waits until the poll's next request was answered and handled (its
    // next wait started, or the material is no longer followed).
    void advanceTo(const std::string& resourceId, size_t requests, std::chrono::milliseconds by)
    {
        clock.advance(by);
        ASSERT_TRUE(spinUntil([&] { return asked(resourceId) >= requests; }));
        ASSERT_TRUE(spinUntil([&] {
            return clock.pendingTimers() > 0 || !tracker->isTracking(QString::fromStdString(resourceId));
        }));
    }

    std::mutex mutex;
    std::map<std::string, std::deque<std::string>> scripts;
    QStringList successes;
    QStringList errors;
    std::unique_ptr<qm::GenerationTrackerService> tracker;
};

TEST_F(GenerationTrackerTest, AJobIsQueuedThenGeneratingThenGoneWithItsNotice)
{
    script("r1", {R"({"status":"PENDING"})", R"({"status":"BUILDING"})", R"({"status":"BUILDING"})",
                  R"({"status":"READY","questionCount":1})"});
    tracker->track(QStringLiteral("r1"), QStringLiteral("  Forces and motion  "));
    tracker->track(QStringLiteral("r1"), QStringLiteral("again"));
    ASSERT_EQ(tracker->jobs().peek().size(), 1u);
    EXPECT_EQ(tracker->jobs().peek().front().title, QStringLiteral("Forces and motion"));
    advanceTo("r1", 1, 0ms);
    EXPECT_FALSE(tracker->jobs().peek().front().building);

    advanceTo("r1", 2, 1400ms);
    ASSERT_EQ(tracker->jobs().peek().size(), 1u);
    EXPECT_TRUE(tracker->jobs().peek().front().building);
    int changes = 0;
    qm::Lifetime lifetime;
    tracker->jobs().changes(lifetime, [&](const std::vector<qm::GenerationJob>&) { ++changes; });
    advanceTo("r1", 3, 2800ms);
    EXPECT_EQ(changes, 0); // a second BUILDING changes nothing

    advanceTo("r1", 4, 5600ms);
    EXPECT_TRUE(tracker->jobs().peek().empty());
    EXPECT_FALSE(tracker->isTracking(QStringLiteral("r1")));
    EXPECT_EQ(successes, QStringList{QStringLiteral("Generated — 1 question")});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GenerationTrackerTest, EveryEndHasItsOwnNotice)
{
    script("ready", {R"({"status":"READY"})"});
    script("failed", {R"({"status":"FAILED"})"});
    tracker->track(QStringLiteral("ready"), std::nullopt);
    tracker->track(QStringLiteral("failed"), QStringLiteral("   "));
    ASSERT_TRUE(spinUntil([&] { return successes.size() + errors.size() == 2; }));
    EXPECT_EQ(successes, QStringList{QStringLiteral("Generated — 0 questions")});
    EXPECT_EQ(errors, QStringList{QStringLiteral("Couldn’t generate questions for “this material”.")});

    service().json("GET", "/api/v1/resources/:id/bank", 500, R"({"code":"BOOM","message":"down"})");
    tracker->track(QStringLiteral("broken"), QStringLiteral("Waves"));
    ASSERT_TRUE(spinUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors.back(), QStringLiteral("Couldn’t generate questions for “Waves”."));
    EXPECT_TRUE(tracker->jobs().peek().empty());
}

TEST_F(GenerationTrackerTest, TwentyMinutesOfBuildingEndsWithStillWorking)
{
    tracker->track(QStringLiteral("slow"), QStringLiteral("Optics"));
    advanceTo("slow", 1, 0ms);
    size_t requests = 1;
    for (int i = 0; i < 130 && tracker->isTracking(QStringLiteral("slow")); ++i)
        advanceTo("slow", ++requests, 10s);
    EXPECT_FALSE(tracker->isTracking(QStringLiteral("slow")));
    EXPECT_EQ(errors, QStringList{QStringLiteral("Still working on “Optics” — check back in a bit.")});
}

TEST_F(GenerationTrackerTest, SignOutStopsEveryPollWithoutAWord)
{
    tracker->track(QStringLiteral("r1"), QStringLiteral("Mechanics"));
    tracker->track(QStringLiteral("r2"), QStringLiteral("Optics"));
    // Both first reads answered ("BUILDING"): no read is on its way when the session ends.
    ASSERT_TRUE(spinUntil([&] {
        const auto& jobs = tracker->jobs().peek();
        return jobs.size() == 2 && jobs[0].building && jobs[1].building;
    }));
    tracker->forgetSession();
    EXPECT_TRUE(tracker->jobs().peek().empty());
    EXPECT_EQ(clock.pendingTimers(), 0) << "no poll waits to read again";
    const size_t before = service().requestsTo("GET", "/api/v1/resources/:id/bank").size();
    script("r1", {R"({"status":"READY"})"});
    clock.advance(60s);
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/resources/:id/bank").size(), before);
    EXPECT_TRUE(successes.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

} // namespace
