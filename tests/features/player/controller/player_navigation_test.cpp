// Moving through the questions, their statuses, flags, the layouts, sections and passages.
#include "player_rig.h"

namespace qm::playertest {
namespace {

using PlayerNavigation = PlayerRig;

QJsonObject inPassage(QJsonObject question, const QString& stimulus, std::optional<int> gap = std::nullopt)
{
    question.insert("stimulusId", stimulus);
    question.insert("stimulusTitle", QString("Passage " + stimulus));
    question.insert("stimulusContent", QString("Text of " + stimulus));
    if (gap) question.insert("clozeGap", *gap);
    return question;
}

// Six questions: 0 and 1 alone, 2 to 4 a cloze passage "p" with gaps 1 to 3, 5 alone.
QJsonArray clozeFixture()
{
    QJsonArray out;
    for (int i = 0; i < 6; ++i) {
        QJsonObject q = choice(QStringLiteral("q%1").arg(i), i);
        if (i >= 2 && i <= 4) q = inPassage(q, "p", i - 1);
        out.append(q);
    }
    return out;
}

TEST_F(PlayerNavigation, AFlagWinsOverAnAnswerInTheStatus)
{
    questions.append(typed("q4", 3));
    open();
    player->selectOption("q1", "q1-a");
    player->selectOption("q2", "q2-a");
    player->setResponseText("q4", "  ");
    player->toggleFlag("q2");
    player->toggleFlag("q3");
    settle();
    EXPECT_EQ(player->statusAt(0), QuestionStatus::attempted);
    EXPECT_EQ(player->statusAt(1), QuestionStatus::flagged); // answered and flagged
    EXPECT_EQ(player->statusAt(2), QuestionStatus::flagged);
    EXPECT_EQ(player->statusAt(3), QuestionStatus::unattempted); // blank text
    EXPECT_EQ(player->flaggedCount.peek(), 2);
    EXPECT_EQ(player->answeredCount.peek(), 2);
}

TEST_F(PlayerNavigation, TogglingAFlagTwiceStoresTheSetEachTimeAndEndsWhereItStarted)
{
    store(preferences->setFlaggedFor(kAttempt, {QStringLiteral("q1")}));
    open();
    player->toggleFlag("q3");
    settle();
    EXPECT_EQ(preferences->flaggedFor(kAttempt), (QSet<QString>{"q1", "q3"}));
    EXPECT_TRUE(player->isFlagged("q3"));
    player->toggleFlag("q3");
    settle();
    EXPECT_EQ(preferences->flaggedFor(kAttempt), QSet<QString>{"q1"});
    EXPECT_FALSE(player->isFlagged("q3"));
}

TEST_F(PlayerNavigation, GoingToAQuestionStaysInRangeTellsTheMascotOnlyOnAChangeAndScrolls)
{
    questions = clozeFixture();
    open(/*flash=*/true, /*goFlow=*/true);
    std::vector<PlayerScrollRequest> scrolls;
    player->setScroller([&](const PlayerScrollRequest& request) {
        scrolls.push_back(request);
        return true;
    });
    const auto seq = [this] { return player->reactions()->reaction.peek()->seq; };
    const int shownAtLoad = seq();

    player->previous(); // on the first question
    EXPECT_EQ(player->currentIndex.peek(), 0);
    EXPECT_EQ(seq(), shownAtLoad);
    player->goTo(6);
    player->goTo(-1);
    EXPECT_EQ(player->currentIndex.peek(), 0);
    EXPECT_TRUE(scrolls.empty());

    player->goTo(3); // inside the open passage: placed lower, under it
    EXPECT_EQ(seq(), shownAtLoad + 1);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls.back().index, 3);
    EXPECT_EQ(scrolls.back().key, player->questionKeys()[3]);
    EXPECT_DOUBLE_EQ(scrolls.back().viewportFraction, TestPlayerController::scrollFractionInPassage);
    EXPECT_EQ(scrolls.back().duration, TestPlayerController::scrollDuration);

    player->goTo(3); // the same question again: scrolls, no mascot
    EXPECT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(seq(), shownAtLoad + 1);

    player->togglePassage("p"); // a closed passage puts the question near the top
    player->goTo(4);
    EXPECT_DOUBLE_EQ(scrolls.back().viewportFraction, TestPlayerController::scrollFraction);

    player->goTo(5);
    player->next(); // on the last question
    EXPECT_EQ(player->currentIndex.peek(), 5);
    EXPECT_EQ(seq(), shownAtLoad + 3);

    player->setLayout(PlayerLayout::oneAtATime); // one question per page: nothing to scroll
    const auto count = scrolls.size();
    player->previous();
    EXPECT_EQ(player->currentIndex.peek(), 4);
    EXPECT_EQ(scrolls.size(), count);
}

TEST_F(PlayerNavigation, TheLayoutComesFromThePreferencesAndIsStoredOnlyWhenItChanges)
{
    store(preferences->setLayout(PlayerLayout::oneAtATime));
    open();
    EXPECT_EQ(player->layout.peek(), PlayerLayout::oneAtATime);
    store(box->remove(TestPlayerPreferenceService::layoutKey));
    player->setLayout(PlayerLayout::oneAtATime); // already: no write
    settle();
    EXPECT_FALSE(box->contains(TestPlayerPreferenceService::layoutKey));
    player->setLayout(PlayerLayout::continuous);
    settle();
    EXPECT_EQ(preferences->layout(), PlayerLayout::continuous);
    EXPECT_TRUE(box->contains(TestPlayerPreferenceService::layoutKey));
}

TEST_F(PlayerNavigation, SectionsCoverTheirPositionsAndStartAtTheirFirst)
{
    questions = QJsonArray{};
    for (int i = 0; i < 5; ++i)
        questions.append(choice(QStringLiteral("q%1").arg(i), i));
    QJsonObject noPosition = choice("qx", 0);
    noPosition.remove("position");
    questions.append(noPosition);
    sections = QJsonArray{
        QJsonObject{{"position", 0}, {"name", "A"}, {"firstPosition", 0}, {"lastPosition", 1}},
        QJsonObject{{"position", 1}, {"name", "Open-ended"}, {"firstPosition", 2}}, // no last: covers nothing
        QJsonObject{{"position", 2}, {"name", "C"}, {"firstPosition", 3}, {"lastPosition", 4}},
    };
    open();
    const auto nameOf = [](const std::optional<qm::api::TestSectionDto>& s) {
        return s ? s->name.value_or(QString()) : QStringLiteral("-");
    };
    const QString coverExpected[] = {"A", "A", "-", "C", "C", "-"};
    const QString startExpected[] = {"A", "-", "Open-ended", "C", "-", "-"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(nameOf(player->sectionOf(i)), coverExpected[i]) << i;
        EXPECT_EQ(nameOf(player->sectionStartingAt(i)), startExpected[i]) << i;
    }
    EXPECT_EQ(nameOf(player->sectionOf(-1)), "-");
    EXPECT_EQ(nameOf(player->sectionOf(6)), "-");
}

TEST_F(PlayerNavigation, AClozePassageKnowsItsRangeGroupAndGap)
{
    questions = clozeFixture();
    open();
    EXPECT_EQ(player->passageRange("p"), std::make_pair(2, 4));
    EXPECT_EQ(player->passageRange("none"), std::make_pair(-1, -1));
    EXPECT_EQ(player->passageDetail("p"), QStringLiteral("Questions 3–5"));
    EXPECT_EQ(player->passageGroupSize(3), 3);
    EXPECT_EQ(player->passageGroupSize(0), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(player->startsPassageGroup(i), i == 2) << i;
    ASSERT_TRUE(player->passageSource("p"));
    EXPECT_EQ(player->passageSource("p")->questionId, QStringLiteral("q2"));
    EXPECT_FALSE(player->passageSource("none"));

    EXPECT_EQ(player->highlightedGap("p"), std::nullopt); // the current question is not in it
    player->goTo(3);
    EXPECT_EQ(player->highlightedGap("p"), std::optional(2));
    EXPECT_EQ(player->highlightedGap("other"), std::nullopt);
}

TEST_F(PlayerNavigation, APassageThatComesBackCountsAllItsQuestionsAndStartsAgain)
{
    questions = QJsonArray{inPassage(choice("q0", 0), "p"), inPassage(choice("q1", 1), "p"), choice("q2", 2),
                           inPassage(choice("q3", 3), "p"), inPassage(choice("q4", 4), "r")};
    open();
    EXPECT_EQ(player->passageGroupSize(0), 3);
    EXPECT_EQ(player->passageGroupSize(3), 3);
    const bool starts[] = {true, false, false, true, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(player->startsPassageGroup(i), starts[i]) << i;
    EXPECT_EQ(player->passageDetail("p"), std::nullopt); // no cloze gap
}

TEST_F(PlayerNavigation, ThePassageOnShowFollowsWhatIsInSightOrTheCurrentQuestion)
{
    questions = QJsonArray{inPassage(choice("q0", 0), "p"), inPassage(choice("q1", 1), "p"), choice("q2", 2),
                           inPassage(choice("q3", 3), "r")};
    open();
    EXPECT_TRUE(player->isPassageExpanded("p")); // no entry: open
    EXPECT_FALSE(player->togglePassage("p"));
    EXPECT_FALSE(player->isPassageExpanded("p"));
    EXPECT_TRUE(player->togglePassage("p"));

    player->onVisibleQuestionsChanged({0, 1});
    EXPECT_EQ(player->shownPassageId.peek(), QStringLiteral("p"));
    player->onVisibleQuestionsChanged({1, 2, 3}); // "p" still in sight: it stays
    EXPECT_EQ(player->shownPassageId.peek(), QStringLiteral("p"));
    player->onVisibleQuestionsChanged({2, 3, 9}); // "p" left, "r" came
    EXPECT_EQ(player->shownPassageId.peek(), QStringLiteral("r"));
    player->onVisibleQuestionsChanged({2});
    EXPECT_EQ(player->shownPassageId.peek(), std::nullopt);

    player->togglePassage("r");
    player->showPassage("r");
    EXPECT_TRUE(player->isPassageExpanded("r"));
    EXPECT_EQ(player->shownPassageId.peek(), QStringLiteral("r"));

    // One question per page: the current question's passage.
    player->setLayout(PlayerLayout::oneAtATime);
    EXPECT_EQ(player->shownPassageId.peek(), QStringLiteral("p"));
    player->goTo(2);
    EXPECT_EQ(player->shownPassageId.peek(), std::nullopt);
}

} // namespace
} // namespace qm::playertest
