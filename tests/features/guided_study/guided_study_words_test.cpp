// The guided-study rules as tables: dates and numbers as written, days left counted in dates,
// the topics shown and their order, lock reasons for both pacings, off track, the gate remark
// line, the capstone's sentence in its order and the exam paper's label.
#include "app/core/shared_ui/study_feed_controller.h"
#include "app/core/study_bank/exam_paper_label.h"
#include "app/core/study_bank/guided_study_words.h"
#include "qt_printers.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::api::Date;
using qm::api::Number;

qm::api::StudyPlanItemDto item(const char* id, std::optional<qint64> position, const char* status,
                               std::optional<QString> title = std::nullopt)
{
    qm::api::StudyPlanItemDto i;
    i.itemId = QString::fromLatin1(id);
    i.position = position;
    i.progressStatus = QString::fromLatin1(status);
    i.scopeTitle = std::move(title);
    return i;
}

TEST(StudyWords, DatesNumbersAndDaysLeft)
{
    EXPECT_EQ(qm::studyDateText(Date{2025, 3, 7}), u"2025-03-07"_s);
    EXPECT_EQ(qm::studyNumberText(Number(qint64(72))), u"72"_s);
    EXPECT_EQ(qm::studyNumberText(Number(72.5)), u"72.5"_s);
    EXPECT_EQ(qm::studyNumberText(Number(80.0)), u"80.0"_s);
    // A score worked out by the server reads as the page's other percentages, to one decimal.
    EXPECT_EQ(qm::studyNumberText(Number(200.0 / 3)), u"66.7"_s);
    EXPECT_EQ(qm::studyNumberText(Number(100.0 / 3)), u"33.3"_s);
    EXPECT_EQ(qm::studyNumberText(Number(79.96)), u"80.0"_s);
    EXPECT_EQ(qm::studyFloorPercent(72.9), u"72%"_s);
    // Dates, not 24-hour steps: 30 March to 2 April 2024 is three days, clock change or not.
    EXPECT_EQ(qm::studyDaysLeft(QDate(2024, 3, 30), Date{2024, 4, 2}), 3);
    EXPECT_EQ(qm::studyDaysLeft(QDate(2024, 3, 30), Date{2024, 3, 31}), 1);
    EXPECT_EQ(qm::studyDaysLeft(QDate(2024, 3, 30), Date{2024, 3, 30}), 0);
    EXPECT_EQ(qm::studyDaysLeft(QDate(2024, 3, 30), std::nullopt), std::nullopt);
    EXPECT_EQ(qm::studyDaysLeftText(1), u"1 days left"_s);
    EXPECT_EQ(qm::studyDaysLeftText(0), u"0 days left"_s);
    EXPECT_EQ(qm::studyDaysLeftText(-1), u"End date has passed"_s);
}

TEST(StudyWords, TopicsOrderLockReasonsAndOffTrack)
{
    qm::api::StudyPlanDto plan;
    auto hidden = item("hidden", 0, "LOCKED", u"Hidden"_s);
    hidden.included = false;
    plan.items = std::vector{item("b", 1, "LOCKED", u"Second"_s), hidden,
                             item("a", std::nullopt, "LOCKED", u"First"_s), item("c", 2, "LOCKED")};
    const auto shown = qm::studyIncludedItems(plan);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].itemId, u"a"_s); // an absent position counts as 0
    EXPECT_EQ(shown[1].itemId, u"b"_s);

    plan.pacing = u"MASTERY"_s;
    EXPECT_EQ(qm::studyLockedReason(plan, shown, shown[0]), u"Locked."_s);
    EXPECT_EQ(qm::studyLockedReason(plan, shown, shown[1]), u"Locked until \"First\" is passed."_s);
    EXPECT_EQ(qm::studyLockedReason(plan, shown, shown[2]), u"Locked until \"Second\" is passed."_s);
    EXPECT_EQ(qm::studyLockedReason(plan, shown, hidden), u"Locked."_s); // not on the dashboard
    auto untitled = shown;
    untitled[0].scopeTitle.reset();
    EXPECT_EQ(qm::studyLockedReason(plan, untitled, untitled[1]),
              u"Locked until \"the previous topic\" is passed."_s);
    plan.pacing = u"CALENDAR"_s;
    EXPECT_EQ(qm::studyLockedReason(plan, shown, shown[1]), u"Not open yet."_s);
    auto dated = shown[1];
    dated.windowStartDate = Date{2025, 3, 7};
    EXPECT_EQ(qm::studyLockedReason(plan, shown, dated), u"Opens 2025-03-07, with the rest of the cohort."_s);

    const QDate today(2025, 3, 10);
    auto topics = shown;
    topics[0].progressStatus = u"PASSED"_s;
    topics[0].windowEndDate = Date{2025, 1, 1};
    topics[1].windowEndDate = Date{2025, 3, 9};
    EXPECT_TRUE(qm::studyIsOffTrack(topics, today));
    topics[1].windowEndDate = Date{2025, 3, 10};
    EXPECT_FALSE(qm::studyIsOffTrack(topics, today));
    topics[1].windowEndDate.reset();
    EXPECT_FALSE(qm::studyIsOffTrack(topics, today));
}

TEST(StudyWords, GateRemarkLines)
{
    auto locked = item("n", 1, "LOCKED");
    EXPECT_EQ(qm::gateRemarkLine(locked), std::nullopt);
    locked.effectivePassMarkPct = Number(qint64(60));
    locked.remarkChange = qm::api::StateRemarkDto{};
    locked.remarkChange->newPercent = 58.9;
    locked.remarkChange->previousPercent = 64;
    EXPECT_EQ(
        qm::gateRemarkLine(locked),
        u"Best score 58% (was 64%) after a corrected answer; the pass is 60%. Anything it opened stays open."_s);
    locked.remarkChange->previousPercent.reset();
    locked.effectivePassMarkPct.reset();
    EXPECT_EQ(qm::gateRemarkLine(locked),
              u"Best score 58% after a corrected answer. Anything it opened stays open."_s);
    locked.remarkChange->newPercent.reset();
    EXPECT_EQ(qm::gateRemarkLine(locked),
              u"Re-marked after a corrected answer. Anything it opened stays open."_s);

    auto passed = item("p", 0, "PASSED");
    passed.remarkChange = qm::api::StateRemarkDto{};
    EXPECT_EQ(qm::gateRemarkLine(passed), u"You passed this after a corrected answer."_s);
    passed.remarkChange->newPercent = 71.2;
    passed.remarkChange->previousPercent = 55;
    EXPECT_EQ(qm::gateRemarkLine(passed),
              u"You passed this after a corrected answer: best score 71% (was 55%)."_s);
}

TEST(StudyWords, CapstoneSentencesInTheirOrder)
{
    qm::api::StudyPlanDto plan;
    EXPECT_EQ(qm::studyCapstoneBlurb(plan),
              u"50 questions, covering the whole course. Opens once every topic is passed."_s);
    plan.capstonePaper = qm::api::CapstonePaperDto{};
    plan.capstonePaper->formatName = u" WASSCE Physics "_s;
    plan.capstonePaper->paperName = u"Paper 2"_s;
    plan.capstonePaper->durationMinutes = 90;
    const QString shape = u"Set like WASSCE Physics \u00B7 Paper 2, 1 h 30 min."_s;
    plan.capstoneAvailability = u"OPEN"_s;
    EXPECT_EQ(qm::studyCapstoneBlurb(plan), shape + u" Open to every member."_s);
    plan.myEnrollment = qm::api::StudyEnrollmentDto{};
    EXPECT_EQ(qm::studyCapstoneBlurb(plan), shape + u" Opens once every topic is passed."_s);
    plan.myEnrollment->capstoneOpensOn = Date{2025, 3, 7};
    EXPECT_EQ(qm::studyCapstoneBlurb(plan),
              shape + u" Opens once every topic is passed, or on 7 Mar \u2014 whichever comes first."_s);
    plan.myEnrollment->capstoneUnlocked = true;
    EXPECT_EQ(qm::studyCapstoneBlurb(plan), shape + u" Opened by your tutor. Ready when you are."_s);
    plan.capstoneAvailability.reset();
    EXPECT_EQ(qm::studyCapstoneBlurb(plan), shape + u" Ready when you are."_s);
    plan.capstoneAvailability = u"CLOSED"_s; // closed wins over everything
    EXPECT_EQ(qm::studyCapstoneBlurb(plan), shape + u" Closed by your tutor for now."_s);

    EXPECT_EQ(qm::examPaperLabel(u"  "_s, std::nullopt, 0), u"Exam paper"_s);
    EXPECT_EQ(qm::examPaperLabel(u"Mock"_s, std::nullopt, 45), u"Mock, 45 min"_s);
    EXPECT_EQ(qm::examPaperLabel(std::nullopt, u"Paper 1"_s, 120), u"Paper 1, 2 h"_s);
}

TEST(StudyWords, FeedEntries)
{
    qm::api::StudyEnrollmentDto enrolment;
    EXPECT_EQ(qm::StudyFeedEntry::from(enrolment), std::nullopt);
    enrolment.planId = u"p"_s;
    auto entry = *qm::StudyFeedEntry::from(enrolment);
    EXPECT_EQ(entry.title, u"Course"_s);
    EXPECT_TRUE(entry.onTrack);
    EXPECT_EQ(entry.progressLabel(), u"Topic 0 of 0"_s);
    EXPECT_EQ(entry.dueLine(), QString());
    entry.nextDueDate = Date{2025, 3, 7};
    EXPECT_EQ(entry.dueLine(), u"Due 2025-03-07"_s);
    entry.nextTopicTitle = u"Lenses"_s;
    EXPECT_EQ(entry.dueLine(), u"Lenses due 2025-03-07"_s);
    entry.onTrack = false;
    EXPECT_EQ(entry.spokenSummary(), u"Course, 0 of 0 topics passed, Behind schedule"_s);
}

} // namespace
