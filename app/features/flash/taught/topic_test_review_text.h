#pragma once
// The wording of the topic test review: the app bar's second line, the summary's lines and a
// question's filing chip. Pure functions; every field they read may be absent.
//
//   qm::reviewHeaderLine(review, test, courseTitle);   // "PHY201 · Forces and Newton's laws"
//   qm::reviewStateLine(review);                       // "10 questions · waiting for your approval"
#include "quillmere_api_client/model/flash_class_topic_test_dto.h"
#include "quillmere_api_client/model/flash_topic_test_review_dto.h"
#include "quillmere_api_client/model/flash_topic_test_review_placement_dto.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

using qm::api::FlashClassTopicTestDto;
using qm::api::FlashTopicTestReviewDto;
using qm::api::FlashTopicTestReviewPlacementDto;

// The course part (code, else title, else the handed course title) and the topic part (the
// review's topic title, else the handed test's title), the non-empty ones joined by " · ".
QString reviewHeaderLine(const std::optional<FlashTopicTestReviewDto>& review,
                         const std::optional<FlashClassTopicTestDto>& test,
                         const std::optional<QString>& courseTitle);
QString reviewStateLine(const FlashTopicTestReviewDto& review);
std::optional<QString> reviewElsewhereLine(const FlashTopicTestReviewDto& review);
std::optional<QString> reviewTopicOnlyLine(const FlashTopicTestReviewDto& review);
QStringList reviewEmptySubtopics(const FlashTopicTestReviewDto& review);
std::optional<QString> reviewEmptyLine(const FlashTopicTestReviewDto& review, bool canChangeQuestions);
QString reviewPlacementLabel(const FlashTopicTestReviewPlacementDto& placement);
// "Easy" for "EASY", "Hard" for "HARD", "Medium" for anything else.
QString reviewDifficultyLabel(const std::optional<QString>& difficulty);

} // namespace qm
