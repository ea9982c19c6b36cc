#pragma once
// The texts of the result page that tell what came of a test and of its corrections.
//
//   qm::rescoredLine(score);        // "Was 6/10 (60%) · re-marked 5 Mar after a corrected answer"
//   qm::answerRemarkNote(remark);   // "Re-marked on 5 Mar. A tutor found the answer was C, not B, ..."
//   qm::handInLine(score);          // "Time was up, so the answers saved were handed in."
//
// Dates are the local day with the pattern "d MMM" (5 Mar). Pure functions; nothing is kept.
#include "quillmere_api_client/model/answer_remark_dto.h"
#include "quillmere_api_client/model/answer_result_dto.h"
#include "quillmere_api_client/model/score_dto.h"
#include "quillmere_api_client/model/section_score_dto.h"

#include <QString>

#include <optional>

namespace qm {

std::optional<QString> rescoredLine(const qm::api::ScoreDto& score);
QString answerRemarkNote(const qm::api::AnswerRemarkDto& remark);
// None unless the test was handed in by the time running out or the test ending.
std::optional<QString> handInLine(const qm::api::ScoreDto& score);
// "1 awaiting grading" and its spoken form "1 question awaiting grading".
QString awaitingChipText(qint64 count);
QString awaitingChipLabel(qint64 count);
// "<points> of <possible>" as the section bar's spoken form, "<name>: 3 of 4".
QString sectionBarLabel(const qm::api::SectionScoreDto& section);
// "Questions 4–6", or "Question 2" for a passage of one.
QString passageRangeLabel(qint64 lowest, qint64 highest);
// The Flash line under "Another one": "<n> answered today · <d> day(s) in a row".
QString flashTodayLine(qint64 answered, qint64 streakDays);

// What the header of an answer says.
enum class AnswerMark { awaiting, correct, incorrect, notGraded };
AnswerMark answerMarkOf(const qm::api::AnswerResultDto& answer);
QString answerMarkLabel(AnswerMark mark);

// The date of a re-mark: the local day as "d MMM".
QString remarkDate(const QDateTime& at);

} // namespace qm
