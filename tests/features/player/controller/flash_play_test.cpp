// Flash sessions in the player: tap mode (each tap saved and judged) and the go flow (pick, Go,
// one second of verdict, on to the next; the hand-in after the last).
#include "player_rig.h"

namespace qm::playertest {
namespace {

class FlashPlay : public PlayerRig
{
protected:
    void SetUp() override
    {
        PlayerRig::SetUp();
        questions = QJsonArray{};
        for (int i = 1; i <= 5; ++i)
            questions.append(choice(QStringLiteral("q%1").arg(i), i - 1));
    }
    void openTapMode() { open(/*flash=*/true, /*goFlow=*/false); }
    void openGoFlow() { open(/*flash=*/true, /*goFlow=*/true); }
    std::optional<std::optional<bool>> markOf(const QString& question) const
    {
        const auto marks = player->marks.peek();
        if (!marks.contains(question)) return std::nullopt;
        return marks.value(question);
    }
    // Picks the right option (or a wrong one) of the current question and presses Go.
    void pickAndGo(bool right)
    {
        const QString id = player->currentQuestion.peek()->questionId.value_or(QString());
        player->selectOption(id, id + (right ? "-a" : "-b"));
        player->go();
        settleUntil([this] { return !player->going.peek(); });
    }
};

TEST_F(FlashPlay, TapModeSavesEachTapOnceAndSettlesTheQuestionOnAVerdict)
{
    openTapMode();
    holdRequestsTo(kAnswersPath);
    player->selectOption("q1", "q1-b");
    settle();
    player->selectOption("q1", "q1-c"); // its save is still running: ignored
    settle();
    EXPECT_EQ(player->selectedOptions.peek().value("q1"), QStringLiteral("q1-b"));
    EXPECT_EQ(syncOf("q1"), SyncStatus::syncing);
    release();
    settleUntil([this] { return markOf("q1").has_value(); });
    EXPECT_EQ(puts(), 1);
    EXPECT_EQ(markOf("q1"), std::optional<std::optional<bool>>(false));
    EXPECT_EQ(syncOf("q1"), SyncStatus::synced);
    EXPECT_TRUE(player->isMarked("q1"));

    player->selectOption("q1", "q1-a"); // settled: no more taps
    settle();
    EXPECT_EQ(puts(), 1);
    EXPECT_EQ(player->selectedOptions.peek().value("q1"), QStringLiteral("q1-b"));
}

TEST_F(FlashPlay, TapModeWithoutAVerdictStaysOpen)
{
    noVerdict = {"q2"};
    openTapMode();
    player->selectOption("q2", "q2-b");
    settleUntil([this] { return syncOf("q2") == SyncStatus::synced; });
    EXPECT_FALSE(player->isMarked("q2"));
    player->selectOption("q2", "q2-c");
    settleUntil([this] { return held["q2"].option == QStringLiteral("q2-c"); });
    EXPECT_EQ(held["q2"].option, QStringLiteral("q2-c"));
}

TEST_F(FlashPlay, AnAnswerTheServerKeptShowsTheServersChoiceWithoutAVerdict)
{
    held["q3"] = {QStringLiteral("q3-c"), std::nullopt};
    finalQuestions = {"q3"};
    openTapMode();
    player->selectOption("q3", "q3-a");
    settleUntil([this] { return player->isMarked("q3"); });
    EXPECT_EQ(markOf("q3"), std::optional<std::optional<bool>>(std::in_place, std::nullopt)); // kept
    EXPECT_EQ(player->selectedOptions.peek().value("q3"), QStringLiteral("q3-c"));
    EXPECT_EQ(syncOf("q3"), SyncStatus::synced);
}

TEST_F(FlashPlay, AFlashAnswerThatCouldNotBeSavedWaitsForTheRetry)
{
    openTapMode();
    offline = true;
    player->selectOption("q1", "q1-a");
    settleUntil([this] { return syncOf("q1") == SyncStatus::pendingRetry; });
    EXPECT_FALSE(player->isMarked("q1"));
    offline = false;
    player->retrySync();
    settleUntil([this] { return syncOf("q1") == SyncStatus::synced; });
    EXPECT_EQ(held["q1"].option, QStringLiteral("q1-a"));
    EXPECT_EQ(player->selectedOptions.peek().value("q1"), QStringLiteral("q1-a"));
}

TEST_F(FlashPlay, GoShowsTheVerdictForOneSecondThenMovesOnAndHandsInAfterTheLast)
{
    openGoFlow();
    EXPECT_FALSE(player->canGo.peek()); // nothing picked yet
    pickAndGo(true);
    EXPECT_EQ(player->verdict.peek(), std::optional(true));
    advance(TestPlayerController::verdictShownFor);
    ASSERT_EQ(player->currentIndex.peek(), 1);

    // Question 2 of 5: right, one second of verdict, then question 3.
    pickAndGo(true);
    EXPECT_EQ(player->verdict.peek(), std::optional(true));
    EXPECT_TRUE(player->answerLocked.peek());
    EXPECT_EQ(player->reactions()->reaction.peek()->pose, MascotPose::correct);
    advance(TestPlayerController::verdictShownFor - 1ms);
    EXPECT_EQ(player->currentIndex.peek(), 1);
    advance(1ms);
    EXPECT_EQ(player->currentIndex.peek(), 2);
    EXPECT_EQ(player->verdict.peek(), std::nullopt);
    EXPECT_EQ(player->reactions()->reaction.peek()->pose, MascotPose::serve);

    pickAndGo(false);
    EXPECT_EQ(player->verdict.peek(), std::optional(false));
    EXPECT_EQ(player->reactions()->reaction.peek()->pose, MascotPose::wrong);
    advance(TestPlayerController::verdictShownFor);
    pickAndGo(true);
    advance(TestPlayerController::verdictShownFor);
    ASSERT_EQ(player->currentIndex.peek(), 4);
    pickAndGo(true);
    EXPECT_TRUE(replacedBy.empty());
    advance(TestPlayerController::verdictShownFor);
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_TRUE(player->finishing.peek());
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(replacedBy, std::vector<QString>{kResultRoute});
    EXPECT_EQ(puts(), 5);
}

TEST_F(FlashPlay, PressingGoTwiceQuicklySavesOnce)
{
    openGoFlow();
    holdRequestsTo(kAnswersPath);
    player->selectOption("q1", "q1-a");
    player->go();
    player->go();
    EXPECT_TRUE(player->going.peek());
    EXPECT_FALSE(player->canGo.peek());
    settle();
    release();
    settleUntil([this] { return !player->going.peek(); });
    EXPECT_EQ(puts(), 1);
    player->go(); // the verdict is on screen
    settle();
    EXPECT_EQ(puts(), 1);
}

TEST_F(FlashPlay, GoOnAChoiceQuestionWithoutOptionsIsASkip)
{
    QJsonObject bare = choice("q1", 0);
    bare.remove("options");
    questions.replace(0, bare);
    openGoFlow();
    EXPECT_TRUE(player->currentHasNoOptions.peek());
    EXPECT_TRUE(player->canGo.peek());
    player->go();
    EXPECT_EQ(player->currentIndex.peek(), 1);
    EXPECT_FALSE(player->currentHasNoOptions.peek());
    settle();
    EXPECT_EQ(puts(), 0);
}

TEST_F(FlashPlay, TheGoFlowLocksChoicesWhileAVerdictShowsAndAfterAFailedHandIn)
{
    openGoFlow();
    pickAndGo(true);
    player->selectOption("q1", "q1-b");
    EXPECT_EQ(player->selectedOptions.peek().value("q1"), QStringLiteral("q1-a"));
    advance(TestPlayerController::verdictShownFor);

    for (int i = 1; i < 4; ++i) {
        pickAndGo(true);
        advance(TestPlayerController::verdictShownFor);
    }
    submitFails = 1;
    pickAndGo(true);
    advance(TestPlayerController::verdictShownFor);
    settleUntil([this] { return player->error.peek().has_value(); });
    EXPECT_TRUE(player->finishing.peek());
    EXPECT_TRUE(player->answerLocked.peek());
    EXPECT_TRUE(replacedBy.empty());

    // Leaving after the failed hand-in goes back without another one.
    player->leave();
    EXPECT_EQ(wentBack, std::vector<QString>{QStringLiteral("/home/flash")});
    EXPECT_EQ(submitPosts(), 1);
}

TEST_F(FlashPlay, ReopeningASessionWhoseEveryQuestionIsAnsweredHandsItIn)
{
    for (int i = 1; i <= 5; ++i)
        finish(attempts->saveFlashAnswer(kAttempt, std::nullopt,
                                         QStringLiteral("q%1").arg(i), QStringLiteral("q%1-a").arg(i)));
    openGoFlow();
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(player->currentIndex.peek(), 4);
    EXPECT_TRUE(player->finishing.peek());
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(replacedBy.size(), 1u);
}

TEST_F(FlashPlay, ReopeningWithAnAnswerStillOffTheServerHandsInOnlyOnceItGotThere)
{
    for (int i = 1; i <= 4; ++i)
        finish(attempts->saveFlashAnswer(kAttempt, std::nullopt,
                                         QStringLiteral("q%1").arg(i), QStringLiteral("q%1-a").arg(i)));
    failingQuestions = {"q5"};
    finish(attempts->saveFlashAnswer(kAttempt, std::nullopt, "q5", "q5-b"));
    openGoFlow();
    settleUntil([this] { return player->error.peek().has_value(); });
    EXPECT_EQ(submitPosts(), 0); // the replay first: the answer did not get through
    EXPECT_EQ(player->error.peek(),
              QStringLiteral("1 answer is not saved yet. Check your connection and try again."));
    EXPECT_EQ(syncOf("q5"), SyncStatus::pendingRetry);

    failingQuestions.clear();
    player->submit();
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(held["q5"].option, QStringLiteral("q5-b"));
    EXPECT_EQ(submitPosts(), 1);
}

TEST_F(FlashPlay, ReopeningResumesAtTheFirstUnansweredQuestion)
{
    finish(attempts->saveFlashAnswer(kAttempt, std::nullopt, "q1", "q1-a"));
    finish(attempts->saveFlashAnswer(kAttempt, std::nullopt, "q2", "q2-b"));
    openGoFlow();
    EXPECT_EQ(player->currentIndex.peek(), 2);
    EXPECT_EQ(player->savedOptions().value("q2"), QStringLiteral("q2-b"));
    EXPECT_FALSE(player->finishing.peek());
    EXPECT_EQ(submitPosts(), 0);
}

TEST_F(FlashPlay, LeavingBeforeAnyAnswerGoesBackAndAfterOneHandsIn)
{
    openGoFlow();
    player->leave();
    EXPECT_EQ(wentBack, std::vector<QString>{QStringLiteral("/home/flash")});
    EXPECT_EQ(submitPosts(), 0);

    pickAndGo(true);
    player->leave(); // the verdict goes away, the session is handed in
    EXPECT_EQ(player->verdict.peek(), std::nullopt);
    settleUntil([this] { return !replacedBy.empty(); });
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_EQ(replacedBy.size(), 1u);
    advance(TestPlayerController::verdictShownFor); // the cancelled verdict does not move on
    EXPECT_EQ(player->currentIndex.peek(), 0);
}

TEST_F(FlashPlay, ClosingDuringTheLastVerdictHandsInInTheBackground)
{
    openGoFlow();
    for (int i = 0; i < 4; ++i) {
        pickAndGo(true);
        advance(TestPlayerController::verdictShownFor);
    }
    pickAndGo(false);
    ASSERT_TRUE(player->verdict.peek().has_value());
    pending->count().set(3);
    close();
    settleUntil([this] { return submitted; });
    EXPECT_EQ(submitPosts(), 1);
    EXPECT_TRUE(replacedBy.empty());
    EXPECT_EQ(pending->count().peek(), 3); // only the service's hand-in
}

TEST_F(FlashPlay, TheMascotHidesWhenTheStudentHidThem)
{
    openGoFlow();
    ASSERT_TRUE(player->vaskerReaction.peek().has_value());
    store(vaskerPreferences->setHidden(true));
    EXPECT_EQ(player->vaskerReaction.peek(), std::nullopt);
    store(vaskerPreferences->setHidden(false));
    EXPECT_TRUE(player->vaskerReaction.peek().has_value());

    close();
    openTapMode(); // no go flow, no mascot
    EXPECT_EQ(player->reactions(), nullptr);
    EXPECT_EQ(player->vaskerReaction.peek(), std::nullopt);
}

} // namespace
} // namespace qm::playertest
