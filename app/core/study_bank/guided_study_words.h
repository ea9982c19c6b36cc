#pragma once
// The wordings and small rules the guided-study pages share: calendar dates as "2025-03-07",
// numbers as they came (72, 72.5, 80.0), days left counted in dates, the order of a plan's
// topics, why a topic is locked, the note on a re-marked gate, and the capstone's sentence.
//
//   QString line = qm::gateRemarkLine(item).value_or(QString());
//   std::optional<qint64> left = qm::studyDaysLeft(today, plan.endDate);
#include "quillmere_api_client/model/plan_readiness_dto.h"
#include "quillmere_api_client/model/study_plan_dto.h"
#include "quillmere_api_client/src/date.h"
#include "quillmere_api_client/src/number.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

// Colours of the guided-study pages (0xRRGGBB).
inline constexpr unsigned studyPassedColor = 0x1E9E5A;
inline constexpr unsigned studyOpenColor = 0x2F6FED;
inline constexpr unsigned studyWarningColor = 0xE0A100;
inline constexpr unsigned studyErrorColor = 0xD64545;
inline constexpr unsigned studyCapstoneColor = 0x16A085;

// "2025-03-07": the year, then month and day in two digits, joined by hyphens.
QString studyDateText(const qm::api::Date& date);
QDate studyQDate(const qm::api::Date& date);
// A number as it came: an integer without decimals, a fraction to one decimal ("72", "72.5",
// "80.0"; 66.66666666666667 gives "66.7").
QString studyNumberText(const qm::api::Number& number);
// The largest whole number not above it, with "%" ("72.9" gives "72%").
QString studyFloorPercent(double value);

// The whole days from `today` to `end`, counted in calendar dates (none without an end).
std::optional<qint64> studyDaysLeft(QDate today, const std::optional<qm::api::Date>& end);
// "3 days left", "0 days left", "End date has passed".
QString studyDaysLeftText(qint64 days);

// The topics shown: `included` not false, by position (absent counts as 0), stable.
std::vector<qm::api::StudyPlanItemDto> studyIncludedItems(const qm::api::StudyPlanDto& plan);
// Why a locked topic is locked, for the plan's pacing and the topic before it.
QString studyLockedReason(const qm::api::StudyPlanDto& plan,
                          const std::vector<qm::api::StudyPlanItemDto>& included,
                          const qm::api::StudyPlanItemDto& item);
// The first included topic that is not passed is overdue (its window ended before today).
bool studyIsOffTrack(const std::vector<qm::api::StudyPlanItemDto>& included, QDate today);
// The topics that have no questions for a gate test.
QSet<QString> studyTopicsWithoutGate(const std::optional<qm::api::PlanReadinessDto>& readiness);

// The note on a topic whose gate result a corrected answer re-marked; none without a remark.
std::optional<QString> gateRemarkLine(const qm::api::StudyPlanItemDto& item);

// "AUTO" unless the plan says "OPEN" or "CLOSED".
QString studyCapstoneAvailability(const qm::api::StudyPlanDto& plan);
// The capstone card's text: the test's shape, then when it opens.
QString studyCapstoneBlurb(const qm::api::StudyPlanDto& plan);

} // namespace qm
