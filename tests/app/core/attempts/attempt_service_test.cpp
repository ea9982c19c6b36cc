// The answer road of the attempt service: one save in each server situation (a table of
// transitions), the automatic sends, overlapping saves of one question, replay, the hand-ins,
// flash answers, and the reads.
#include "attempt_test_support.h"

#include "app/core/cache/cache_policy.h"
#include "log_capture.h"

#include <QSet>

#include <algorithm>

namespace qm::attempttest {
namespace {

// ---- One save, per server situation ------------------------------------------------------------

enum class Situation {
    online,
    offline,
    timeUp,
    answerFinal,
    answerFinalReadBackFails,
    failingWrite,
    refusedWithSentence, // 400 with the server's message
    refusedBare,         // 404 without a body
    retryLater,          // 429: a later send may go through
};

struct SaveCase
{
    const char* name;
    Situation situation;
    // What the save gives: on the server / not yet / refused for good, or the failure it throws.
    enum class Gives { onServer, notYet, refused, timeUpThrown, notStoredThrown } gives;
    // The row afterwards (none: no row).
    std::optional<Held> rowValue;
    bool rowSynced;
    int unsentWork; // AppDatabase::unsentWorkCount afterwards
    int putsSent;
};

const Held kDevice{QStringLiteral("opt-b"), std::nullopt};
const Held kServerFinal{QStringLiteral("opt-a"), std::nullopt};

const SaveCase kSaveCases[] = {
    {"online", Situation::online, SaveCase::Gives::onServer, kDevice, true, 0, 1},
    {"offline", Situation::offline, SaveCase::Gives::notYet, kDevice, false, 1, 1},
    // The other unsynced row (q9) goes too; the synced one (q8) stays.
    {"timeUp", Situation::timeUp, SaveCase::Gives::timeUpThrown, std::nullopt, false, 0, 1},
    {"answerFinal", Situation::answerFinal, SaveCase::Gives::onServer, kServerFinal, true, 0, 1},
    {"answerFinalReadBackFails", Situation::answerFinalReadBackFails, SaveCase::Gives::notYet, kDevice, false,
     1, 1},
    {"failingWrite", Situation::failingWrite, SaveCase::Gives::notStoredThrown, std::nullopt, false, 0, 0},
    // Refused for good: the value stays on the device, but is no longer unsent work.
    {"refusedWithSentence", Situation::refusedWithSentence, SaveCase::Gives::refused, kDevice, false, 0, 1},
    {"refusedBare", Situation::refusedBare, SaveCase::Gives::refused, kDevice, false, 0, 1},
    {"retryLater", Situation::retryLater, SaveCase::Gives::notYet, kDevice, false, 1, 1},
};

const QString kRefusalSentence = QStringLiteral("Option opt-b is not an option of this question.");

class SaveTransitionTest : public AttemptBench, public ::testing::WithParamInterface<SaveCase>
{};

TEST_P(SaveTransitionTest, OneSave)
{
    const SaveCase& c = GetParam();
    // Another two rows of the attempt: q8 on the server, q9 waiting.
    finish(store.writeAnswer(kAttempt, "q8", "opt-x", std::nullopt, true, clock.now()));
    finish(store.writeAnswer(kAttempt, "q9", std::nullopt, "typed", false, clock.now()));
    const int baseUnsent = 1; // q9
    switch (c.situation) {
    case Situation::online:
        break;
    case Situation::offline:
        offline = true;
        break;
    case Situation::timeUp:
        timeUp = true;
        break;
    case Situation::answerFinal:
        finalQuestions.insert("q1");
        held["q1"] = kServerFinal;
        break;
    case Situation::answerFinalReadBackFails:
        finalQuestions.insert("q1");
        held["q1"] = kServerFinal;
        readBackFails = true;
        break;
    case Situation::failingWrite:
        breakAnswerWrites();
        break;
    case Situation::refusedWithSentence:
        refusals["q1"] = {400, errorBody("VALIDATION_FAILED", kRefusalSentence)};
        break;
    case Situation::refusedBare:
        refusals["q1"] = {404, QByteArray()};
        break;
    case Situation::retryLater:
        refusals["q1"] = {429, errorBody("RATE_LIMITED", "Slow down.")};
        break;
    }
    // The automatic sends must not touch q9 during this check: keep it failing.
    const auto probe = qm::testing::watch(service->saveAnswer(kAttempt, "q1", "opt-b", std::nullopt));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return probe->done; }));
    switch (c.gives) {
    case SaveCase::Gives::onServer:
        ASSERT_TRUE(probe->succeeded());
        EXPECT_EQ(*probe->value, (AnswerSave{true, std::nullopt}));
        break;
    case SaveCase::Gives::notYet:
        ASSERT_TRUE(probe->succeeded());
        EXPECT_EQ(*probe->value, (AnswerSave{false, std::nullopt}));
        break;
    case SaveCase::Gives::refused: {
        ASSERT_TRUE(probe->succeeded());
        // The server's own words, else the client's sentence when it gave none.
        const QString expected = c.situation == Situation::refusedWithSentence
                                     ? kRefusalSentence
                                     : QStringLiteral("The server did not accept this answer.");
        EXPECT_EQ(*probe->value, (AnswerSave{false, expected}));
        EXPECT_EQ(row("q1")->refusal, expected);
        break;
    }
    case SaveCase::Gives::timeUpThrown: {
        const auto error = probe->errorAs<AttemptTimeUpException>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->attemptId(), kAttempt);
        EXPECT_EQ(error->text(), "AttemptTimeUpException(a1)");
        EXPECT_EQ(error->droppedAnswers(), 2); // q1 and q9
        EXPECT_FALSE(row("q9"));
        EXPECT_TRUE(row("q8"));
        break;
    }
    case SaveCase::Gives::notStoredThrown: {
        const auto error = probe->errorAs<AnswerNotStoredError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), "Could not save on this device");
        break;
    }
    }
    const auto q1 = row("q1");
    ASSERT_EQ(q1.has_value(), c.rowValue.has_value());
    if (q1) {
        EXPECT_EQ((Held{q1->selectedOptionId, q1->responseText}), *c.rowValue);
        EXPECT_EQ(q1->synced, c.rowSynced);
    }
    EXPECT_EQ(putsSent(), c.putsSent);
    const int q9Unsent = c.situation == Situation::timeUp ? 0 : baseUnsent;
    EXPECT_EQ(finish(temp.db->unsentWorkCount()), c.unsentWork + q9Unsent);
}

INSTANTIATE_TEST_SUITE_P(Situations, SaveTransitionTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Automatic sends ---------------------------------------------------------------------------

TEST_F(AttemptBench, UnsentAnswersGoOutWhenTheNetworkComesBack)
{
    offline = true;
    EXPECT_FALSE(save("q1", "opt-a"));
    EXPECT_FALSE(save("q2", std::nullopt, "forty-two"));
    network->markServedFromStaleCache(1min); // the cache noticed the lost connection
    offline = false;
    network->markOnline(); // the next answer came from the network
    ASSERT_TRUE(qm::testing::spinUntil([&] { return finish(service->unsentCount(kAttempt)) == 0; }));
    EXPECT_EQ(held["q1"], (Held{"opt-a", std::nullopt}));
    EXPECT_EQ(held["q2"], (Held{std::nullopt, "forty-two"}));
}

TEST_F(AttemptBench, UnsentAnswersGoOutOnABackOffTimer)
{
    offline = true;
    EXPECT_FALSE(save("q1", "opt-a"));
    EXPECT_TRUE(service->retryScheduled());
    const int afterSave = putsSent();

    advance(AttemptService::firstRetryDelay - 100ms);
    EXPECT_EQ(putsSent(), afterSave);
    advance(100ms); // the first retry, still offline
    // Its failure comes back through the event loop: wait for it rather than for a fixed time.
    EXPECT_TRUE(
        qm::testing::spinUntil([&] { return putsSent() == afterSave + 1 && service->retryScheduled(); }));
    EXPECT_EQ(putsSent(), afterSave + 1);

    offline = false;
    advance(2 * AttemptService::firstRetryDelay - 100ms); // the wait doubled
    EXPECT_EQ(putsSent(), afterSave + 1);
    advance(100ms);
    EXPECT_TRUE(qm::testing::spinUntil([&] { return row("q1")->synced; }));
    EXPECT_EQ(putsSent(), afterSave + 2);
    EXPECT_FALSE(service->retryScheduled()); // nothing waits any more
}

TEST_F(AttemptBench, NothingIsSentByItselfAfterSignOut)
{
    offline = true;
    EXPECT_FALSE(save("q1", "opt-a"));
    ASSERT_TRUE(service->retryScheduled());
    service->stopAutomaticSends();
    offline = false;
    const int before = putsSent();
    advance(10min);
    network->markServedFromStaleCache(1min);
    network->markOnline();
    settle();
    EXPECT_EQ(putsSent(), before);
    EXPECT_FALSE(row("q1")->synced); // still on the device for the next replay
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 0);
}

TEST_F(AttemptBench, ASaveAReplayAndAHandInCountAsUnderWayFromTheirCall)
{
    // Each one starts on the device (a write or a read on the database's thread) before any
    // request goes: whoever waits for the sends to end (a sign-out, a page closing) must not see
    // "nothing under way" then and go on while the send is still to come.
    using Done = std::function<bool()>;
    const std::pair<const char*, std::function<Done()>> calls[] = {
        {"save",
         [&] {
             const auto probe =
                 qm::testing::watch(service->saveAnswer(kAttempt, "q1", "opt-a", std::nullopt));
             return Done([probe] { return probe->done; });
         }},
        {"replay",
         [&] {
             const auto probe = qm::testing::watch(service->replayUnsyncedAnswers(kAttempt));
             return Done([probe] { return probe->done; });
         }},
        {"hand-in",
         [&] {
             const auto probe = qm::testing::watch(service->submitAttempt(kAttempt));
             return Done([probe] { return probe->done; });
         }},
    };
    for (const auto& [name, start] : calls) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(service->sendsUnderWay());
        const Done done = start();
        EXPECT_FALSE(done());
        EXPECT_TRUE(service->sendsUnderWay());
        ASSERT_TRUE(qm::testing::spinUntil([&] { return done() && !service->sendsUnderWay(); }));
    }
    EXPECT_EQ(held["q1"], (Held{"opt-a", std::nullopt}));
    EXPECT_EQ(submits, 1);
}

TEST_F(AttemptBench, ASuccessfulSendTakesTheWaitingAnswersAlong)
{
    failPuts = 1;
    EXPECT_FALSE(save("q1", "opt-a"));
    EXPECT_TRUE(save("q2", "opt-c"));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return row("q1")->synced; }, 2000));
    EXPECT_EQ(held["q1"], (Held{"opt-a", std::nullopt}));
}

// ---- Overlapping saves of one question ---------------------------------------------------------

TEST_F(AttemptBench, ALateAnswerNeverMarksANewerOneAsSent)
{
    adapter->holdWhen([](const qm::api::ApiRequest& r) { return r.path == kAnswersPath; });
    const auto first = qm::testing::watch(service->saveAnswerLocally(kAttempt, "q1", std::nullopt, "Paris"));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return putsSent() == 1; }));
    const auto second =
        qm::testing::watch(service->saveAnswerLocally(kAttempt, "q1", std::nullopt, "Paris, Fr"));
    const auto third =
        qm::testing::watch(service->saveAnswerLocally(kAttempt, "q1", std::nullopt, "Paris, France"));
    settle();
    EXPECT_EQ(putsSent(), 1); // one send at a time per question
    EXPECT_EQ(row("q1")->responseText, "Paris, France");
    EXPECT_FALSE(row("q1")->synced);

    adapter->release(); // the first send's answer arrives after the newer writes
    ASSERT_TRUE(qm::testing::spinUntil([&] { return first->done && second->done && third->done; }));
    EXPECT_EQ(putsSent(), 2); // the first value, then only the newest
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].value("responseText").toString(), "Paris");
    EXPECT_EQ(bodies[1].value("responseText").toString(), "Paris, France");
    EXPECT_EQ(held["q1"].text, "Paris, France");
    EXPECT_TRUE(row("q1")->synced);
    EXPECT_EQ(row("q1")->responseText, "Paris, France");
    EXPECT_TRUE(*third->value);
}

TEST_F(AttemptBench, AConfirmationOfAnOlderValueLeavesTheRowUnsynced)
{
    // The compare-and-set itself: the row changed after the value was sent.
    finish(store.writeAnswer(kAttempt, "q1", "opt-b", std::nullopt, false, clock.now()));
    EXPECT_FALSE(finish(store.markSyncedIf(kAttempt, "q1", "opt-a", std::nullopt)));
    EXPECT_FALSE(row("q1")->synced);
    EXPECT_FALSE(finish(store.markSyncedIf(kAttempt, "q1", "opt-b", "")));
    EXPECT_TRUE(finish(store.markSyncedIf(kAttempt, "q1", "opt-b", std::nullopt)));
    EXPECT_TRUE(row("q1")->synced);
}

// ---- Replay ------------------------------------------------------------------------------------

TEST_F(AttemptBench, ReplaySendsEachRowAsItIsNowAndSkipsASaveUnderWay)
{
    offline = true;
    EXPECT_FALSE(save("q1", "opt-a"));
    EXPECT_FALSE(save("q2", "opt-b"));
    offline = false;
    bodies.clear();
    adapter->holdWhen([](const qm::api::ApiRequest& r) {
        return r.path == kAnswersPath && r.body && r.body->contains("\"q2\"");
    });
    const auto underWay =
        qm::testing::watch(service->saveAnswerLocally(kAttempt, "q2", "opt-c", std::nullopt));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return adapter->requests().size() >= 3; }));

    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 1); // q2 is still out
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return underWay->done; }));
    EXPECT_TRUE(*underWay->value);
    std::vector<QString> sent;
    for (const auto& b : bodies)
        sent.push_back(b.value("questionId").toString() + "=" + b.value("selectedOptionId").toString());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "q2=opt-b"), 0) << "replay sent the old q2";
    EXPECT_EQ(held["q2"], (Held{"opt-c", std::nullopt}));
    EXPECT_EQ(held["q1"], (Held{"opt-a", std::nullopt}));
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 0);
}

TEST_F(AttemptBench, ReplayMeetingTimeUpDropsTheRestUnsent)
{
    offline = true;
    for (const char* q : {"q1", "q2", "q3"})
        save(q, "opt-a");
    finish(store.writeAnswer(kAttempt, "q4", "opt-d", std::nullopt, true, clock.now()));
    offline = false;
    timeUp = true;
    const int before = putsSent();
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 0);
    EXPECT_EQ(putsSent(), before + 1); // the rows after the first were not sent
    EXPECT_FALSE(row("q2"));
    EXPECT_TRUE(row("q4"));
}

TEST_F(AttemptBench, AnAnswerTheServerMadeFinalTakesTheServersCopyOnReplay)
{
    offline = true;
    save("q1", "opt-b");
    offline = false;
    finalQuestions.insert("q1");
    held["q1"] = Held{"opt-a", std::nullopt};
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 0);
    EXPECT_EQ(row("q1")->selectedOptionId, "opt-a");
    EXPECT_TRUE(row("q1")->synced);
}

// Several answers the server made final are read back together: one read of the attempt, not
// one per answer; one the server's copy does not list stays unsent.
TEST_F(AttemptBench, AReplayReadsTheServersCopyBackOnceForEveryFinalAnswer)
{
    offline = true;
    for (const char* q : {"q1", "q2", "q3", "q4"})
        save(q, "opt-b");
    offline = false;
    for (const char* q : {"q1", "q2", "q3", "q4"})
        finalQuestions.insert(q);
    held["q1"] = Held{"opt-a", std::nullopt};
    held["q2"] = Held{"opt-c", std::nullopt};
    held["q3"] = Held{"opt-d", std::nullopt}; // q4: the server's copy does not list it
    const auto reads = [&] {
        return std::count_if(requests.begin(), requests.end(), [](const qm::api::ApiRequest& r) {
            return QString::fromLatin1(r.method) == "GET" && r.path == kAttemptPath;
        });
    };
    const auto before = reads();
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 1);
    EXPECT_EQ(reads(), before + 1);
    EXPECT_EQ(row("q1")->selectedOptionId, "opt-a");
    EXPECT_EQ(row("q3")->selectedOptionId, "opt-d");
    EXPECT_TRUE(row("q2")->synced);
    EXPECT_FALSE(row("q4")->synced);

    // The read-back fails: every answer it was to settle stays unsent for the next replay.
    offline = true;
    for (const char* q : {"q1", "q2", "q3"})
        save(q, "opt-b");
    offline = false;
    readBackFails = true;
    qm::testing::LogCapture log;
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 4);
    EXPECT_EQ(log.texts(QtWarningMsg, QStringLiteral("AttemptService")).filter("Could not read back the answers").size(),
              1);
}

// ---- Hand-in -----------------------------------------------------------------------------------

TEST_F(AttemptBench, AVoluntaryHandInWithUnsentAnswersIsRefusedAndThenGoesThrough)
{
    finish(service->startOrResumeAttempt(kTest));
    offline = true;
    save("q1", "opt-a");
    save("q2", "opt-b");
    const auto refused = qm::testing::watch(service->submitAttempt(kAttempt));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return refused->done; }));
    const auto error = refused->errorAs<UnsentAnswersError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->count(), 2);
    EXPECT_EQ(error->message(), "2 answers are not saved yet. Check your connection and try again.");
    EXPECT_EQ(UnsentAnswersError(1).message(),
              "1 answer is not saved yet. Check your connection and try again.");
    // The log line agrees in number too.
    EXPECT_STREQ(UnsentAnswersError(1).what(), "1 answer is not saved yet");
    EXPECT_STREQ(error->what(), "2 answers are not saved yet");
    EXPECT_EQ(submits, 0);
    EXPECT_EQ(finish(store.attempt(kAttempt))->status, "IN_PROGRESS");

    offline = false;
    const qm::api::ScoreDto score = finish(service->submitAttempt(kAttempt));
    EXPECT_EQ(score.pointsAwarded, 3);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(held["q1"], (Held{"opt-a", std::nullopt}));
    EXPECT_EQ(finish(store.attempt(kAttempt))->status, "SUBMITTED");
    EXPECT_EQ(finish(service->localAnswersFor(kAttempt)).size(), 2u); // rows stay after the hand-in
}

int putsFor(const std::vector<QJsonObject>& bodies, const QString& question)
{
    return int(std::count_if(bodies.begin(), bodies.end(),
                             [&](const QJsonObject& body) { return body.value("questionId") == question; }));
}

TEST_F(AttemptBench, AnswersTheServerRefusedForGoodNoLongerHoldUpTheHandIn)
{
    finish(service->startOrResumeAttempt(kTest));
    refusals["q1"] = {400, errorBody("VALIDATION_FAILED", kRefusalSentence)};
    refusals["q2"] = {404, QByteArray()};
    EXPECT_EQ(finish(service->saveAnswer(kAttempt, "q1", "opt-b", std::nullopt)).refusal, kRefusalSentence);
    EXPECT_TRUE(finish(service->saveAnswer(kAttempt, "q2", "opt-c", std::nullopt)).refusal);
    offline = true;
    save("q3", "opt-d");

    // Only the answer that waits for the network holds the hand-in up, and only it is counted.
    const auto waiting = qm::testing::watch(service->submitAttempt(kAttempt));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return waiting->done; }));
    const auto error = waiting->errorAs<UnsentAnswersError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->count(), 1);
    EXPECT_EQ(submits, 0);

    offline = false;
    const qm::api::ScoreDto score = finish(service->submitAttempt(kAttempt));
    EXPECT_EQ(score.pointsAwarded, 3);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(held["q3"], (Held{"opt-d", std::nullopt}));
    // The refused answers were sent once each, never again, and keep the student's value.
    EXPECT_EQ(putsFor(bodies, "q1"), 1);
    EXPECT_EQ(putsFor(bodies, "q2"), 1);
    EXPECT_EQ(row("q1")->selectedOptionId, "opt-b");
    EXPECT_FALSE(row("q1")->synced);
    EXPECT_EQ(row("q1")->refusal, kRefusalSentence);
    EXPECT_EQ(row("q2")->refusal, "The server did not accept this answer.");
}

TEST_F(AttemptBench, ARefusedAnswerStaysOnTheDeviceUntilTheStudentChangesIt)
{
    // Given offline, refused when the replay sends it: the replay counts it as nothing unsent.
    offline = true;
    save("q1", "opt-b");
    offline = false;
    refusals["q1"] = {422, errorBody("VALIDATION_FAILED", kRefusalSentence)};
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 0);
    EXPECT_EQ(row("q1")->refusal, kRefusalSentence);
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 0);
    EXPECT_EQ(finish(service->replayEveryAttempt()), 0);
    EXPECT_EQ(putsFor(bodies, "q1"), 1);
    EXPECT_FALSE(service->retryScheduled(kAttempt));

    // A flash answer refused for good is kept the same way.
    refusals["q5"] = {403, errorBody("FORBIDDEN", "Not your attempt.")};
    EXPECT_EQ(finish(service->saveFlashAnswer(kAttempt, std::nullopt, "q5", "opt-a")),
              (FlashAnswer{false, std::nullopt, false, QStringLiteral("Not your attempt.")}));
    EXPECT_EQ(row("q5")->refusal, "Not your attempt.");

    // The end of the time drops what waits, not what the server refused.
    timeUp = true;
    EXPECT_THROW(save("q2", "opt-a"), AttemptTimeUpException);
    EXPECT_FALSE(row("q2"));
    EXPECT_EQ(row("q1")->selectedOptionId, "opt-b");
    timeUp = false;

    // A new answer clears the refusal and goes out as any other.
    refusals.erase("q1");
    EXPECT_TRUE(save("q1", "opt-a"));
    EXPECT_TRUE(row("q1")->synced);
    EXPECT_FALSE(row("q1")->refusal);
}

TEST_F(AttemptBench, AHandInThatMeetsAlreadySubmittedReadsTheResult)
{
    finish(service->startOrResumeAttempt(kTest));
    submitted = true; // handed in elsewhere (or an earlier hand-in whose answer got lost)
    const qm::api::ScoreDto score = finish(service->submitAttempt(kAttempt));
    EXPECT_EQ(score.percentage, 75.0);
    EXPECT_EQ(finish(store.attempt(kAttempt))->status, "SUBMITTED");
}

TEST_F(AttemptBench, AHandInNeverRunsTwiceAtOnce)
{
    adapter->holdWhen([](const qm::api::ApiRequest& r) { return r.path == kSubmitPath; });
    const auto one = qm::testing::watch(service->submitAttempt(kAttempt));
    const auto two = qm::testing::watch(service->submitAttempt(kAttempt));
    const auto atTimeUp = qm::testing::watch(service->submitAtTimeUp(kAttempt));
    settle();
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return one->done && two->done && atTimeUp->done; }));
    EXPECT_TRUE(one->succeeded());
    EXPECT_TRUE(two->succeeded());
    EXPECT_TRUE(atTimeUp->succeeded());
    EXPECT_EQ(adapter->countTo(kSubmitPath), 1);
}

TEST_F(AttemptBench, TimeUpWhileOfflineHandsInAndCountsTheLostAnswers)
{
    finish(service->startOrResumeAttempt(kTest));
    EXPECT_TRUE(save("q1", "opt-a"));
    offline = true;
    EXPECT_FALSE(save("q2", "opt-b"));
    EXPECT_FALSE(save("q3", std::nullopt, "late"));
    // Back online after the deadline: the server takes no answer any more.
    offline = false;
    timeUp = true;
    const TimeUpHandIn handIn = finish(service->submitAtTimeUp(kAttempt));
    EXPECT_EQ(handIn.answersNotSaved, 2);
    EXPECT_EQ(handIn.score.pointsAwarded, 3);
    EXPECT_TRUE(row("q1"));
    EXPECT_FALSE(row("q2"));
    EXPECT_EQ(finish(temp.db->unsentWorkCount()), 0);
}

TEST_F(AttemptBench, AnswersLeftUnsentByATimeUpHandInNoLongerCountAsUnsentWork)
{
    finish(service->startOrResumeAttempt(kTest));
    failPuts = 1000; // the server takes the hand-in but none of these answers
    EXPECT_FALSE(save("q1", "opt-a"));
    EXPECT_EQ(finish(temp.db->unsentWorkCount()), 1);
    const TimeUpHandIn handIn = finish(service->submitAtTimeUp(kAttempt));
    EXPECT_EQ(handIn.answersNotSaved, 1);
    EXPECT_TRUE(row("q1")); // kept on the device
    EXPECT_EQ(finish(temp.db->unsentWorkCount()), 0);
    const int afterHandIn = putsSent();
    advance(10min); // a handed-in attempt's answers are not retried any more
    EXPECT_EQ(putsSent(), afterHandIn);
}

// ---- Flash answers -----------------------------------------------------------------------------

TEST_F(AttemptBench, AFlashAnswerGivesTheVerdict)
{
    const FlashAnswer answer = finish(service->saveFlashAnswer(kAttempt, std::nullopt, "q1", "opt-a"));
    EXPECT_EQ(answer, (FlashAnswer{true, true, false, std::nullopt}));
    EXPECT_TRUE(row("q1")->synced);
    ASSERT_FALSE(requests.empty());
    bool verdictHeader = false;
    for (const auto& [name, value] : requests.back().headers)
        verdictHeader |= name.compare("X-Flash-Verdict", Qt::CaseInsensitive) == 0 && value == "true";
    EXPECT_TRUE(verdictHeader);
}

TEST_F(AttemptBench, AFinalFlashAnswerTakesTheServersAnswerNotTheFallback)
{
    finalQuestions.insert("q1");
    held["q1"] = Held{"opt-server", std::nullopt};
    const FlashAnswer answer = finish(service->saveFlashAnswer(kAttempt, "opt-fallback", "q1", "opt-new"));
    EXPECT_EQ(answer, (FlashAnswer{true, std::nullopt, true, std::nullopt}));
    EXPECT_EQ(row("q1")->selectedOptionId, "opt-server");
    EXPECT_TRUE(row("q1")->synced);
}

TEST_F(AttemptBench, AFlashAnswerUnderWayIsNotSentAgainByAReplay)
{
    adapter->holdWhen([](const qm::api::ApiRequest& r) { return r.path == kAnswersPath; });
    const auto flash = qm::testing::watch(service->saveFlashAnswer(kAttempt, std::nullopt, "q1", "opt-a"));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return putsSent() == 1; }));
    EXPECT_EQ(finish(service->replayUnsyncedAnswers(kAttempt)), 1);
    adapter->release();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return flash->done; }));
    EXPECT_EQ(putsSent(), 1);
    EXPECT_TRUE(flash->value->saved);
}

TEST_F(AttemptBench, AFlashSaveAtTimeUpReportsAnUnsavedAnswerWithoutThrowing)
{
    timeUp = true;
    qm::testing::LogCapture log;
    const FlashAnswer answer = finish(service->saveFlashAnswer(kAttempt, std::nullopt, "q1", "opt-a"));
    EXPECT_EQ(answer, (FlashAnswer{false, std::nullopt, false, std::nullopt}));
    const QStringList warnings = log.texts(QtWarningMsg, QStringLiteral("AttemptService"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith("Autosave failed for attempt=a1 question=q1; will retry."));
}

// ---- Starting and reading ----------------------------------------------------------------------

TEST_F(AttemptBench, ResumingKeepsTheDevicesNewerAnswersAndSkipsBlankOnes)
{
    held["q1"] = Held{"opt-server", std::nullopt};
    held["q2"] = Held{"opt-two", std::nullopt};
    blankQuestions.push_back("q3");
    finish(store.writeAnswer(kAttempt, "q1", "opt-device", std::nullopt, false, clock.now()));
    const qm::api::AttemptDetail detail = finish(service->startOrResumeAttempt(kTest));
    EXPECT_EQ(detail.id, kAttempt);
    EXPECT_EQ(row("q1")->selectedOptionId, "opt-device");
    EXPECT_FALSE(row("q1")->synced);
    EXPECT_EQ(row("q2")->selectedOptionId, "opt-two");
    EXPECT_TRUE(row("q2")->synced);
    EXPECT_FALSE(row("q3"));
    const auto mirrored = finish(store.attempt(kAttempt));
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->testId, kTest);
    EXPECT_EQ(mirrored->status, "IN_PROGRESS");
    EXPECT_EQ(mirrored->timeLimitSeconds, 600);
}

TEST_F(AttemptBench, ThePlayersReadAsksTheServerAndOnlyItsAnswerTeachesTheClock)
{
    serverNow = QStringLiteral("2030-01-01T00:00:00Z");
    const auto read = finish(service->readAttempt(kAttempt));
    EXPECT_TRUE(read.fromServer);
    EXPECT_EQ(cachePolicyOf(requests.back().options), CachePolicy::refresh);
    EXPECT_EQ(serverClock->serverNow(), QDateTime::fromString("2030-01-01T00:00:00Z", Qt::ISODate));

    serverClock->learn(clock.now()); // back to no offset
    answerFromCache = true;
    serverNow = QStringLiteral("2040-01-01T00:00:00Z");
    submitted = true;
    const auto cached = finish(service->readAttempt(kAttempt, CachePolicy::standard));
    EXPECT_FALSE(cached.fromServer);
    EXPECT_EQ(serverClock->offset(), 0ms);
    EXPECT_EQ(finish(store.attempt(kAttempt))->status, "IN_PROGRESS"); // a saved copy is not mirrored
}

TEST_F(AttemptBench, TheResultCarriesTheVettingStatusOfEachQuestion)
{
    const AttemptResult result = finish(service->getResult(kAttempt));
    EXPECT_EQ(result.score.pointsPossible, 4);
    EXPECT_EQ(result.vettingStatusByQuestion.size(), 1);
    EXPECT_EQ(result.vettingStatusByQuestion.value("q1"), "SME_APPROVED");
}

TEST_F(AttemptBench, AResultWithoutAnswersOrWithAWrongEntry)
{
    adapter->setHandler([](const qm::api::ApiRequest& r) {
        if (r.path == kResultPath) return FakeSendAdapter::answer(200, R"({"pointsAwarded":1})");
        return FakeSendAdapter::answer(200,
                                       R"({"answers":[{"questionId":7,"vettingStatus":"SME_APPROVED"}]})");
    });
    EXPECT_TRUE(finish(service->getResult(kAttempt)).vettingStatusByQuestion.isEmpty());
    EXPECT_THROW(finish(service->getResult("a2")), qm::api::ApiException);
}

TEST_F(AttemptBench, TheAttemptListAsksPageZeroWithTheFilters)
{
    adapter->setHandler([](const qm::api::ApiRequest&) {
        return FakeSendAdapter::answer(200, R"({"items":[{"id":"x1"},{"id":"x2"}],"totalElements":7})");
    });
    const auto page = finish(service->listAttempts(QStringLiteral("t1"), QStringLiteral("SUBMITTED"), 50));
    EXPECT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.total, 7);
    const auto& query = adapter->requests().back().query;
    EXPECT_TRUE(query.contains({"testId", "t1"}));
    EXPECT_TRUE(query.contains({"status", "SUBMITTED"}));
    EXPECT_TRUE(query.contains({"page", "0"}));
    EXPECT_TRUE(query.contains({"size", "50"}));
}

} // namespace
} // namespace qm::attempttest
