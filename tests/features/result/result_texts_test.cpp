// The texts of the result page: re-marks of the score and of an answer, the hand-in line, the
// awaiting chip, section bars, passage ranges, option letters and the share card's lines.
#include "app/features/result/remark_lines.h"
#include "app/features/result/widgets/answer_result_tile.h"
#include "app/features/result/widgets/result_share_card.h"
#include "qt_printers.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using qm::api::AnswerRemarkDto;
using qm::api::Instant;

// 5 March at noon local time, so the day is the same in every zone the tests run in.
Instant fifthOfMarch() { return Instant::fromQDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0))); }

AnswerRemarkDto remark(const char* from, const char* to, const char* cause, std::optional<bool> was,
                       std::optional<bool> now, bool dated = true)
{
    AnswerRemarkDto r;
    if (from) r.fromLabel = QString::fromLatin1(from);
    if (to) r.toLabel = QString::fromLatin1(to);
    if (cause) r.cause = QString::fromLatin1(cause);
    r.wasCorrect = was;
    r.nowCorrect = now;
    if (dated) r.at = fifthOfMarch();
    return r;
}

TEST(ResultTextsTest, AnswerRemarkNotes)
{
    struct Case
    {
        AnswerRemarkDto remark;
        const char* note;
    };
    const Case cases[] = {
        {remark("B", "C", "FIX", false, true), "Re-marked on 5 Mar. A tutor found the answer was C, not B, "
                                               "and an expert agreed. You chose C, so this "
                                               "question now counts as right."},
        {remark(" B ", " C ", "RULING", true, false), "Re-marked on 5 Mar. A student's dispute showed the "
                                                      "answer was C, not B, and an expert agreed. You chose "
                                                      "B, so this question no longer counts as right."},
        {remark("B", "C", "EDIT", true, true, false),
         "Re-marked. The answer was corrected from B to C. Your mark for it is the same."},
        {remark(nullptr, "C", "FIX", false, std::nullopt),
         "Re-marked on 5 Mar: a correction to this question did not change your mark for it."},
        {remark("", "", nullptr, std::nullopt, true, false),
         "Re-marked: a correction to this question changed your score."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::answerRemarkNote(c.remark), QString::fromUtf8(c.note));
}

TEST(ResultTextsTest, TheRescoredAndHandInLines)
{
    qm::api::ScoreDto score;
    EXPECT_EQ(qm::rescoredLine(score), std::nullopt);
    score.rescoredAt = fifthOfMarch();
    score.previousPointsAwarded = 6;
    EXPECT_EQ(qm::rescoredLine(score), "Was 6 · re-marked 5 Mar after a corrected answer");
    score.pointsPossible = 10;
    score.previousPercentage = 60.0;
    EXPECT_EQ(qm::rescoredLine(score), "Was 6/10 (60%) · re-marked 5 Mar after a corrected answer");

    EXPECT_EQ(qm::handInLine(score), std::nullopt);
    score.submittedBy = QStringLiteral("TEST_ENDED");
    EXPECT_EQ(qm::handInLine(score), "The test ended, so the answers saved were handed in.");
    score.submittedBy = QStringLiteral("STUDENT");
    EXPECT_EQ(qm::handInLine(score), std::nullopt);
}

TEST(ResultTextsTest, ChipsBarsRangesAndTheFlashLine)
{
    EXPECT_EQ(qm::awaitingChipText(1), "1 awaiting grading");
    EXPECT_EQ(qm::awaitingChipLabel(1), "1 question awaiting grading");
    EXPECT_EQ(qm::awaitingChipLabel(2), "2 questions awaiting grading");
    qm::api::SectionScoreDto section;
    EXPECT_EQ(qm::sectionBarLabel(section), ": 0 of 0");
    section.name = QStringLiteral("Mechanics");
    section.pointsAwarded = 3;
    section.pointsPossible = 4;
    EXPECT_EQ(qm::sectionBarLabel(section), "Mechanics: 3 of 4");
    EXPECT_EQ(qm::passageRangeLabel(1, 3), "Questions 1–3");
    EXPECT_EQ(qm::passageRangeLabel(2, 2), "Question 2");
    EXPECT_EQ(qm::flashTodayLine(12, 1), "12 answered today · 1 day in a row");
    EXPECT_EQ(qm::flashTodayLine(5, 0), "5 answered today · 0 days in a row");
}

TEST(ResultTextsTest, AnswerMarksAndOptionLetters)
{
    using Status = qm::api::AnswerResultDtoScoreStatusEnum;
    qm::api::AnswerResultDto a;
    EXPECT_EQ(qm::answerMarkOf(a), qm::AnswerMark::notGraded);
    a.isCorrect = false;
    EXPECT_EQ(qm::answerMarkOf(a), qm::AnswerMark::incorrect);
    a.scoreStatus = Status::PENDING;
    EXPECT_EQ(qm::answerMarkOf(a), qm::AnswerMark::awaiting); // awaiting wins over a mark
    a.scoreStatus = Status::AUTO_SCORED;
    a.isCorrect = true;
    EXPECT_EQ(qm::answerMarkOf(a), qm::AnswerMark::correct);

    a.options = std::vector<qm::api::AnswerResultDtoOptionsInner>(3);
    (*a.options)[0].label = QStringLiteral(" a ");
    EXPECT_EQ(qm::AnswerResultTile::optionLetter(a, 0, false), std::nullopt); // no number, no remark: none
    EXPECT_EQ(qm::AnswerResultTile::optionLetter(a, 0, true), " a ");         // as received
    a.remark = AnswerRemarkDto{};
    EXPECT_EQ(qm::AnswerResultTile::optionLetter(a, 0, false), "a");
    EXPECT_EQ(qm::AnswerResultTile::optionLetter(a, 2, false), "C");
    a.options->resize(28);
    EXPECT_EQ(qm::AnswerResultTile::optionLetter(a, 26, false), "AA"); // past "Z"

    EXPECT_EQ(qm::AnswerResultTile::pointsText(1), "1 pt");
    EXPECT_EQ(qm::AnswerResultTile::pointsText(2), "2 pts");
    EXPECT_EQ(qm::AnswerResultTile::pointsText(10), "10 pts");
}

TEST(ResultTextsTest, TheShareCardsLines)
{
    EXPECT_EQ(qm::ResultShareCard(73, 8, 11).percentLine(), "73%");
    EXPECT_EQ(qm::ResultShareCard(73, 8, 11).countLine(), "8 of 11 correct");
    EXPECT_EQ(qm::ResultShareCard(std::nullopt, 0, 0).percentLine(), "—");
    EXPECT_EQ(qm::ResultShareCard(std::nullopt, 0, 0).countLine(), "Practice complete");
    EXPECT_EQ(qm::ResultShareCard(50, 1, 2).sizeHint().width(), qm::ResultShareCard::cardWidth);
}

} // namespace
