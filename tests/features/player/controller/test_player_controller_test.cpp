// The player's load, countdown, answers and hand-ins over the real attempt service and a
// scripted server, on a fake clock.
#include "player_rig.h"

namespace qm::playertest {
namespace {

using Player = PlayerRig;

TEST_F(Player, TheDeadlineFollowsTheServerClockAndTheTimeUpHandInComesOnTheTickAfterZero)
{
    // The device clock runs 3 minutes fast: the server's deadline is 10 minutes after ITS now.
    timedByServer(10min, 3min);
    open();
    ASSERT_FALSE(player->error.peek());
    EXPECT_EQ(player->remaining.peek(), std::optional(std::chrono::milliseconds(10min)));
    EXPECT_EQ(idleHolders.size(), 1u); // timed: inactivity does not lock the application
    EXPECT_EQ(serverClock->offset(), -std::chrono::milliseconds(3min));

    advance(9min);
    advance(59s);
    EXPECT_EQ(player->remaining.peek(), std::optional(std::chrono::milliseconds(1s)));
    advance(1s); // exactly no time left: zero shows, nothing is handed in yet
    EXPECT_EQ(player->remaining.peek(), std::optional(std::chrono::milliseconds(0)));
    EXPECT_EQ(submitPosts(), 0);
    EXPECT_FALSE(player->timeUp.peek());

    advance(1s);
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_TRUE(player->timeUp.peek());
    EXPECT_TRUE(player->handedInOnTimeUp.peek());
    EXPECT_EQ(notices, std::vector<QString>{TestPlayerController::timeUpNotice});
    EXPECT_EQ(replacedBy, std::vector<QString>{kResultRoute});

    close();
    EXPECT_TRUE(idleHolders.empty());
}

TEST_F(Player, WhereTheTimeComesFromDecidesTheCountdownAndTheHandIn)
{
    struct Case
    {
        const char* name;
        bool serverDeadline;
        bool startAndLimit;
        bool cached;
        std::optional<std::chrono::milliseconds> remaining; // at load
        bool handsIn;                                       // after 20 minutes
        bool notice;
    };
    const Case cases[] = {
        {"server deadline", true, true, false, std::chrono::milliseconds(5min), true, true},
        {"start time and limit", false, true, false, std::chrono::milliseconds(6min), true, false},
        // A saved copy keeps the server's deadline (its server time is old news); one with the
        // deadline alone is still timed.
        {"saved copy", true, true, true, std::chrono::milliseconds(5min), true, true},
        {"saved copy, deadline only", true, false, true, std::chrono::milliseconds(5min), true, true},
        {"saved copy, start time and limit", false, true, true, std::chrono::milliseconds(6min), true, false},
        {"untimed", false, false, false, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        close();
        submitted = false;
        replacedBy.clear();
        notices.clear();
        adapter->setHandler([this](const qm::api::ApiRequest& r) { return answer(r); });
        deadlineAt.reset();
        serverNow.reset();
        startedAt.reset();
        timeLimitSeconds.reset();
        if (c.serverDeadline) timedByServer(5min);
        if (c.startAndLimit) {
            startedAt = clock.now().addSecs(-4 * 60);
            timeLimitSeconds = 10 * 60;
        }
        fromCache = c.cached;
        open();
        EXPECT_EQ(player->remaining.peek(), c.remaining);
        EXPECT_EQ(idleHolders.size(), c.remaining ? 1u : 0u);
        const int before = submitPosts();
        advance(20min);
        settleUntil([this] { return !replacedBy.empty(); });
        EXPECT_EQ(submitPosts() - before, c.handsIn ? 1 : 0);
        EXPECT_EQ(replacedBy.size(), c.handsIn ? 1u : 0u);
        EXPECT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (!c.handsIn) {
            EXPECT_EQ(player->remaining.peek(), std::nullopt);
        }
    }
}

TEST_F(Player, ASavedCopysDeadlineIsPutOnTheDeviceClockByTheLastKnownOffset)
{
    // Opened once from the server while the device runs 3 minutes fast.
    timedByServer(10min, 3min);
    open();
    ASSERT_EQ(serverClock->offset(), -std::chrono::milliseconds(3min));
    advance(1min);
    close();

    // Reopened from the response cache: no start time or limit, a stale server time.
    fromCache = true;
    serverNow = serverNow->addSecs(-3600);
    open();
    ASSERT_FALSE(player->error.peek());
    EXPECT_EQ(player->remaining.peek(), std::optional(std::chrono::milliseconds(9min)));
    EXPECT_EQ(idleHolders.size(), 1u);
    advance(9min);
    advance(1s);
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(notices, std::vector<QString>{TestPlayerController::timeUpNotice});
}

TEST_F(Player, LoadingSendsWhatWasAnsweredOfflineAndShowsEachAnswersState)
{
    answeredOffline("q1", "q1-b");
    answeredOffline("q2", "q2-c");
    failingQuestions = {"q2"};
    sections = QJsonArray{
        QJsonObject{{"position", 0}, {"name", "Part A"}, {"firstPosition", 0}, {"lastPosition", 2}}};
    store(preferences->setFlaggedFor(kAttempt, {QStringLiteral("q3")}));
    open();
    ASSERT_FALSE(player->error.peek());
    EXPECT_EQ(player->questions.peek().size(), 3u);
    EXPECT_EQ(player->questionKeys().size(), 3u);
    EXPECT_EQ(player->sections.peek().size(), 1u);
    EXPECT_EQ(player->flaggedIds.peek(), QSet<QString>{QStringLiteral("q3")});
    EXPECT_EQ(held["q1"].option, QStringLiteral("q1-b")); // sent during the load
    EXPECT_EQ(syncOf("q1"), SyncStatus::synced);
    EXPECT_EQ(syncOf("q2"), SyncStatus::pendingRetry);
    EXPECT_EQ(syncOf("q3"), std::nullopt);
    EXPECT_EQ(player->selectedOptions.peek().value("q2"), QStringLiteral("q2-c"));
    EXPECT_EQ(player->answeredCount.peek(), 2);
    EXPECT_EQ(player->unsavedCount.peek(), 1);
    EXPECT_EQ(player->remaining.peek(), std::nullopt);

    // The retry sends it once the server takes it.
    failingQuestions.clear();
    player->retrySync();
    settleUntil([this] { return syncOf("q2") == SyncStatus::synced; });
    EXPECT_EQ(syncOf("q2"), SyncStatus::synced);
    EXPECT_EQ(held["q2"].option, QStringLiteral("q2-c"));
    EXPECT_EQ(player->unsavedCount.peek(), 0);
}

TEST_F(Player, AnAnswerRefusedForGoodShowsWhyAfterAReloadAndHoldsUpNoHandIn)
{
    answeredOffline("q1", "q1-b");
    answeredOffline("q2", "q2-c");
    refusedQuestions = {"q1"};
    failingQuestions = {"q2"};
    open(); // the load's replay meets the refusal
    const QString why = QStringLiteral("That option is not in this question.");
    EXPECT_EQ(syncOf("q1"), SyncStatus::refused);
    EXPECT_EQ(player->refusals.peek().value("q1"), why);
    EXPECT_EQ(player->selectedOptions.peek().value("q1"), QStringLiteral("q1-b")); // kept
    // Only the answer that waits for the network is counted, and it alone holds the hand-in.
    EXPECT_EQ(player->unsavedCount.peek(), 1);
    player->submit();
    settleUntil([this] { return player->error.peek().has_value(); });
    EXPECT_EQ(player->error.peek(), QStringLiteral("1 answer is not saved yet. Check your connection and try again."));

    // A new answer to the refused question clears the refusal.
    refusedQuestions.clear();
    player->selectOption("q1", "q1-a");
    settleUntil([this] { return syncOf("q1") == SyncStatus::synced; });
    EXPECT_TRUE(player->refusals.peek().isEmpty());
}

TEST_F(Player, AnAnswerTheServerHoldsButTheDeviceNeverWroteShowsAsSaved)
{
    held["q2"] = {QStringLiteral("q2-b"), std::nullopt};
    open();
    EXPECT_EQ(player->selectedOptions.peek().value("q2"), QStringLiteral("q2-b"));
    EXPECT_EQ(syncOf("q2"), SyncStatus::synced);
    EXPECT_EQ(player->statusAt(1), QuestionStatus::attempted);
}

TEST_F(Player, AFailedLoadShowsTheMappedMessageAndStartsNoCountdown)
{
    timedByServer(10min);
    attemptStatus = 500;
    open();
    EXPECT_FALSE(player->loading.peek());
    EXPECT_EQ(player->error.peek(), QStringLiteral("refused"));
    EXPECT_TRUE(player->questions.peek().empty());
    EXPECT_EQ(player->remaining.peek(), std::nullopt);
    EXPECT_TRUE(idleHolders.empty());

    close();
    offline = true;
    attemptStatus = 200;
    open();
    EXPECT_EQ(player->error.peek(), QStringLiteral("Network error. Check your connection and try again."));
}

TEST_F(Player, ChoicesAndTypedAnswersAreSavedAndShowWhetherTheServerHasThem)
{
    questions.append(typed("q4", 3));
    open();
    holdRequestsTo(kAnswersPath);
    player->selectOption("q1", "q1-b");
    settle();
    EXPECT_EQ(player->selectedOptions.peek().value("q1"), QStringLiteral("q1-b"));
    EXPECT_EQ(syncOf("q1"), SyncStatus::syncing);
    release();
    settleUntil([this] { return syncOf("q1") == SyncStatus::synced; });
    EXPECT_EQ(syncOf("q1"), SyncStatus::synced);

    player->setResponseText("q4", "mito");
    player->setResponseText("q4", "mitochondria");
    settleUntil([this] { return syncOf("q4") == SyncStatus::synced; });
    EXPECT_EQ(held["q4"].text, QStringLiteral("mitochondria")); // the latest text is what the server has
    EXPECT_EQ(syncOf("q4"), SyncStatus::synced);

    offline = true;
    player->selectOption("q2", "q2-a");
    settleUntil([this] { return syncOf("q2") == SyncStatus::pendingRetry; });
    EXPECT_EQ(syncOf("q2"), SyncStatus::pendingRetry);
    // Blank text is no answer.
    player->setResponseText("q4", "   ");
    settle();
    EXPECT_EQ(player->statusAt(3), QuestionStatus::unattempted);
}

TEST_F(Player, ASubmitHandsInForgetsTheFlagsCountsTheTestAndOpensTheResult)
{
    pending->count().set(2);
    open();
    player->toggleFlag("q2");
    player->selectOption("q1", "q1-a");
    settleUntil([this] { return syncOf("q1") == SyncStatus::synced; });
    EXPECT_FALSE(preferences->flaggedFor(kAttempt).isEmpty());

    player->submit();
    player->submit(); // a second press while the first runs starts nothing
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(replacedBy, std::vector<QString>{kResultRoute});
    EXPECT_TRUE(preferences->flaggedFor(kAttempt).isEmpty());
    EXPECT_EQ(pending->count().peek(), 1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(Player, AFailedHandInSaysHowManyAnswersAreNotSavedAndTheCountdownGoesOn)
{
    timedByServer(10min);
    open();
    offline = true;
    player->selectOption("q1", "q1-b");
    player->selectOption("q2", "q2-b");
    settleUntil([this] { return syncOf("q2") == SyncStatus::pendingRetry; });

    player->submit();
    settleUntil([this] { return player->error.peek().has_value(); });
    EXPECT_EQ(player->error.peek(),
              QStringLiteral("2 answers are not saved yet. Check your connection and try again."));
    EXPECT_FALSE(player->submitting.peek());
    EXPECT_EQ(submitPosts(), 0);
    EXPECT_TRUE(replacedBy.empty());
    const auto before = player->remaining.peek();
    advance(5s);
    EXPECT_EQ(player->remaining.peek(), std::optional(*before - std::chrono::milliseconds(5s)));

    // Online again, the student's next submit hands in.
    offline = false;
    player->submit();
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(held["q2"].option, QStringLiteral("q2-b"));
}

TEST_F(Player, AHandInGoesThroughPastASaveThatHangsOnACutConnection)
{
    open();
    player->selectOption("q1", "q1-a");
    settleUntil([this] { return syncOf("q1") == SyncStatus::synced; });
    // The next save goes out on a connection that was cut: it hangs until it times out.
    adapter->holdWhen([once = false](const qm::api::ApiRequest& r) mutable {
        if (r.path != kAnswersPath || once) return false;
        once = true;
        return true;
    });
    player->selectOption("q2", "q2-b");
    settle();
    EXPECT_EQ(syncOf("q2"), SyncStatus::syncing);

    player->submit();
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(replacedBy, std::vector<QString>{kResultRoute});
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(held["q2"].option, QStringLiteral("q2-b"));
    EXPECT_FALSE(player->error.peek());
    release();
}

// The next save of an answer goes out on a connection that was cut: it hangs until released.
bool firstSaveOnly(const qm::api::ApiRequest& r, bool& once)
{
    if (r.path != kAnswersPath || once) return false;
    once = true;
    return true;
}

TEST_F(Player, AHandInWaitsForASaveStillOutWhenSendingItAgainFails)
{
    open();
    adapter->holdWhen(
        [once = false](const qm::api::ApiRequest& r) mutable { return firstSaveOnly(r, once); });
    player->selectOption("q2", "q2-b");
    settle();
    ASSERT_EQ(syncOf("q2"), SyncStatus::syncing);
    offline = true; // sending it again fails at once
    player->submit();
    settle();
    EXPECT_TRUE(player->submitting.peek()); // waits, busy, instead of refusing at once
    EXPECT_FALSE(player->error.peek());
    // The first send gets through after all: the hand-in goes on with it.
    offline = false;
    release();
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(replacedBy, std::vector<QString>{kResultRoute});
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(held["q2"].option, QStringLiteral("q2-b"));
}

TEST_F(Player, AHandInStopsWaitingForASaveThatStaysOutAndSaysItIsNotSaved)
{
    open();
    adapter->holdWhen(
        [once = false](const qm::api::ApiRequest& r) mutable { return firstSaveOnly(r, once); });
    player->selectOption("q1", "q1-c");
    ASSERT_TRUE(settleUntil([&] { return adapter->countTo(kAnswersPath) == 1; })); // the save hangs
    offline = true;
    const int timers = clock.pendingTimers();
    player->submit();
    // The hand-in waits on the clock for the save that stays out; the clock moves once it does.
    ASSERT_TRUE(settleUntil([&] { return clock.pendingTimers() > timers; }));
    EXPECT_TRUE(player->submitting.peek());
    advance(AttemptService::handInSaveWait);
    ASSERT_TRUE(settleUntil([this] { return player->error.peek().has_value(); }));
    EXPECT_EQ(player->error.peek(),
              QStringLiteral("1 answer is not saved yet. Check your connection and try again."));
    EXPECT_FALSE(player->submitting.peek());
    EXPECT_TRUE(replacedBy.empty());
    EXPECT_EQ(submitPosts(), 0);
    release();
}

TEST_F(Player, InputsAreLockedWhileTheHandInRuns)
{
    questions.append(typed("q4", 3));
    open();
    holdRequestsTo(kSubmitPath);
    player->submit();
    settle();
    ASSERT_TRUE(player->submitting.peek());
    EXPECT_TRUE(player->inputsLocked.peek());
    const int before = puts();
    player->setResponseText("q4", "typed too late");
    player->selectOption("q1", "q1-c");
    settle();
    EXPECT_EQ(player->responseTexts.peek().value("q4"), std::nullopt);
    EXPECT_EQ(player->selectedOptions.peek().value("q1"), std::nullopt);
    EXPECT_EQ(puts(), before);
    release();
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(replacedBy.size(), 1u);
}

TEST_F(Player, TimeUpFromASaveRacingAVoluntarySubmitHandsInOnceWithOneNotice)
{
    open();
    player->selectOption("q1", "q1-a");
    settleUntil([this] { return syncOf("q1") == SyncStatus::synced; });
    // The next answer meets the end of the time while the student presses submit.
    timeOver = true;
    holdRequestsTo(kAnswersPath);
    player->selectOption("q2", "q2-b");
    settle();
    player->submit();
    settle();
    release();
    settleUntil([this] { return !replacedBy.empty(); });
    settle();
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(replacedBy.size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    // The answer the server refused is not claimed as submitted.
    EXPECT_EQ(notices.front(), TestPlayerController::timeUpNoticeFor(1));
    EXPECT_NE(notices.front(), TestPlayerController::timeUpNotice);
    EXPECT_TRUE(player->handedInOnTimeUp.peek());
}

TEST_F(Player, AVoluntaryHandInWhoseOwnSendMeetsTheEndOfTheTimeSaysWhatWasLost)
{
    open();
    offline = true;
    player->selectOption("q2", "q2-b");
    settleUntil([this] { return syncOf("q2") == SyncStatus::pendingRetry; });
    // Back online after the end of the time: the hand-in carries q2 itself and meets "TIME_UP".
    offline = false;
    timeOver = true;
    player->submit();
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(replacedBy.size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front(), TestPlayerController::timeUpNoticeFor(1));
    EXPECT_TRUE(player->handedInOnTimeUp.peek());
}

TEST_F(Player, TimeUpWhileOfflineLocksTheInputsAndHandsInWhenTheNetworkIsBack)
{
    timedByServer(1min);
    open();
    offline = true;
    player->selectOption("q1", "q1-b"); // never reaches the server
    settleUntil([this] { return syncOf("q1") == SyncStatus::pendingRetry; });
    timeOver = true;

    advance(61s);
    settleUntil([this] { return player->error.peek().has_value(); });
    EXPECT_TRUE(player->timeUp.peek());
    EXPECT_TRUE(player->inputsLocked.peek());
    EXPECT_TRUE(replacedBy.empty());
    EXPECT_TRUE(player->error.peek().has_value());
    const int before = puts();
    player->selectOption("q2", "q2-a");
    settle();
    EXPECT_EQ(puts(), before);

    // Still offline at the first retry: the state lasts.
    advance(TestPlayerController::firstHandInRetry);
    settleUntil([this] { return !player->submitting.peek(); }); // that retry has failed
    EXPECT_TRUE(player->timeUp.peek());
    EXPECT_TRUE(replacedBy.empty());

    // The network is back: the hand-in goes through at once, and says what was lost.
    offline = false;
    network->markServedFromStaleCache(std::chrono::minutes(1));
    network->markOnline();
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(handIns, 1);
    EXPECT_EQ(replacedBy, std::vector<QString>{kResultRoute});
    EXPECT_EQ(notices, std::vector<QString>{TestPlayerController::timeUpNoticeFor(1)});
}

TEST_F(Player, TheNetworkBackWhileAHandInRetryIsFailingTriesAgainAtOnce)
{
    timedByServer(1min);
    open();
    offline = true;
    player->selectOption("q1", "q1-b");
    settleUntil([this] { return syncOf("q1") == SyncStatus::pendingRetry; });
    timeOver = true;
    advance(61s);
    settleUntil([this] { return player->error.peek().has_value(); });

    // The network returns while the first retry is on its way, and that retry still fails.
    offline = false;
    submitFails = 1;
    holdRequestsTo(kSubmitPath);
    advance(TestPlayerController::firstHandInRetry);
    ASSERT_TRUE(player->submitting.peek());
    network->markServedFromStaleCache(std::chrono::minutes(1));
    network->markOnline();
    settle();
    release();
    // The next try goes at once, not after the next step of the back-off (the clock stands).
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(handIns, 1);
    EXPECT_EQ(replacedBy, std::vector<QString>{kResultRoute});
}

TEST_F(Player, AFailedTimeUpHandInIsTriedAgainOnATimer)
{
    timedByServer(30s);
    submitFails = 2;
    open();
    advance(31s);
    settleUntil([this] { return player->error.peek().has_value(); });
    EXPECT_TRUE(replacedBy.empty());
    advance(TestPlayerController::firstHandInRetry);
    settleUntil([this] { return player->error.peek().has_value() && !player->submitting.peek(); });
    EXPECT_TRUE(replacedBy.empty());
    advance(2 * TestPlayerController::firstHandInRetry);
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(replacedBy.size(), 1u);
    EXPECT_EQ(notices, std::vector<QString>{TestPlayerController::timeUpNotice});
}

TEST_F(Player, TheDeadlinePassingDuringAHandInStartsNoSecondOne)
{
    timedByServer(10s);
    open();
    holdRequestsTo(kSubmitPath);
    player->submit();
    settle();
    advance(20s);
    EXPECT_EQ(submitPosts(), 1);
    release();
    settleUntil([this] { return !replacedBy.empty(); });
    settle();
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(replacedBy.size(), 1u);
}

TEST_F(Player, TheTimeUpNoticeNamesTheDiscardedAnswers)
{
    EXPECT_EQ(TestPlayerController::timeUpNoticeFor(0),
              QStringLiteral("Time is up; your answers were submitted."));
    EXPECT_EQ(
        TestPlayerController::timeUpNoticeFor(1),
        QStringLiteral("Time is up; your attempt was submitted. 1 answer did not reach the server in time "
                             "and was discarded."));
    EXPECT_EQ(
        TestPlayerController::timeUpNoticeFor(3),
        QStringLiteral("Time is up; your attempt was submitted. 3 answers did not reach the server in time "
                             "and were discarded."));
}

TEST(OptionLetter, TrimsTheLabelOrCountsFromA)
{
    struct Case
    {
        std::optional<QString> label;
        int index;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("  B) "), 0, QStringLiteral("B)")},
         {QStringLiteral(""), 2, QStringLiteral("C")},
          {std::nullopt, 2, QStringLiteral("C")},
           {QStringLiteral("   "), 0, QStringLiteral("A")},
            {std::nullopt, 26, QStringLiteral("AA")},
           };
    for (const Case& c : cases)
        EXPECT_EQ(optionLetter(c.label, c.index), c.expected) << c.index;
}

} // namespace
} // namespace qm::playertest
