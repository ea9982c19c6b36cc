// The topic-state wording: the home-zone day words, the meter, the chip label, the topic test's
// step and outcome, and the display pieces that carry them.
#include "app/core/flash/topic_states.h"
#include "app/features/flash/widgets/last_ten_dots.h"
#include "app/features/flash/widgets/topic_state_chip.h"
#include "qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using namespace qm::flash;
using qm::api::Date;
using qm::api::FlashTopicStateDto;
using qm::api::FlashTopicTestStateDto;
using qm::api::Instant;

Instant at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return Instant::fromCivil(y, mo, d, h, mi, s);
}

FlashTopicStateDto state(const char* name)
{
    FlashTopicStateDto s;
    if (name) s.state = QString::fromLatin1(name);
    return s;
}

// Monday 1 June 2026, 23:30 UTC: already Tuesday in the home zone.
const Instant kLateMonday = at(2026, 6, 1, 23, 30);

TEST(TopicStatesTest, DayWordsFollowTheHomeZoneNotUtc)
{
    EXPECT_EQ(lagosDay(kLateMonday), QDateTime(QDate(2026, 6, 2), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(dayWord(at(2026, 6, 2, 10), kLateMonday), "today");
    EXPECT_EQ(dayWord(at(2026, 5, 20, 10), kLateMonday), "today"); // a past day has no word of its own
    EXPECT_EQ(dayWord(at(2026, 6, 3, 10), kLateMonday), "tomorrow");
    EXPECT_EQ(dayWord(at(2026, 6, 8, 10), kLateMonday), "Monday"); // 6 days ahead
    EXPECT_EQ(dayWordWithDate(at(2026, 6, 8, 10), kLateMonday), "Monday 8 Jun");
    EXPECT_EQ(dayWord(at(2026, 6, 9, 10), kLateMonday), "Tue 9 Jun"); // 7 days ahead
    EXPECT_EQ(dateWord(Date{2026, 6, 4}, kLateMonday), "Thursday");
    EXPECT_EQ(dayTime(at(2026, 6, 4, 8, 30)), "Thu 09:30");

    FlashTopicStateDto passed = state("PASSED");
    passed.nextReminderOn = Date{2026, 6, 2};
    EXPECT_TRUE(reminderDue(passed, kLateMonday)); // Tuesday already, in the home zone
    passed.nextReminderOn = Date{2026, 6, 3};
    EXPECT_FALSE(reminderDue(passed, kLateMonday));
}

TEST(TopicStatesTest, PercentsFloorAndTheLatestSittingIsWithinAMinute)
{
    EXPECT_EQ(percentText(79.99), "79%");
    EXPECT_EQ(percentText(std::nullopt), "0%");
    FlashTopicStateDto s = state("READY");
    s.topicTest = FlashTopicTestStateDto{};
    s.topicTest->lastSatAt = at(2026, 6, 1, 10, 0, 0);
    EXPECT_TRUE(isLatestSitting(at(2026, 6, 1, 10, 1, 0), s));
    EXPECT_TRUE(isLatestSitting(at(2026, 6, 1, 9, 59, 0), s));
    EXPECT_FALSE(isLatestSitting(at(2026, 6, 1, 10, 1, 1), s));
    EXPECT_FALSE(isLatestSitting(std::nullopt, s));
    EXPECT_FALSE(isLatestSitting(at(2026, 6, 1, 10), std::nullopt));
}

TEST(TopicStatesTest, MeterLinesAndDots)
{
    struct Case
    {
        qint64 answered, right, sittings;
        const char* line;
        LastTenCounts dots;
    };
    const Case cases[] = {
        {10, 9, 1, "One more day's Flash to be Ready", {0, 9, 1}},
        {10, 7, 3, "Ready at 8 right", {0, 7, 3}},
        {4, 4, 1, "4 answered so far", {6, 4, 0}},
        {0, 0, 0, "Not answered yet in today's Flash", {10, 0, 0}},
        {12, 11, 4, "Ready at 8 right", {0, 10, 0}},
        {3, 5, 1, "3 answered so far", {7, 3, 0}},
    };
    for (const Case& c : cases) {
        FlashTopicStateDto s = state("PREPARING");
        s.recentAnswered = c.answered;
        s.recentRight = c.right;
        s.recentSittings = c.sittings;
        EXPECT_EQ(meterLine(s), QString::fromLatin1(c.line)) << c.answered << "/" << c.right;
        EXPECT_EQ(lastTenDots(s), c.dots) << c.answered << "/" << c.right;
    }
    FlashTopicStateDto ready = state("READY");
    ready.recentAnswered = 10;
    ready.recentRight = 8;
    EXPECT_EQ(meterLine(ready), "8 of your last 10 right");
}

TEST(TopicStatesTest, ChipLabelsNameAChangedStateOnlyForTheThreeKnownOnes)
{
    FlashTopicStateDto s = state("PREPARING");
    s.recentRight = 6;
    EXPECT_EQ(topicChipLabel(s), "Preparing 6/10");
    EXPECT_EQ(topicChipLabel(state(nullptr)), "Not taught");
    FlashTopicStateDto demoted = state("READY");
    demoted.remarkChange = qm::api::StateRemarkDto{};
    demoted.remarkChange->previousState = QStringLiteral("PASSED");
    EXPECT_EQ(topicChipLabel(demoted), "Ready · was Passed");
    demoted.remarkChange->previousState = QStringLiteral("READY");
    EXPECT_EQ(topicChipLabel(demoted), "Ready");
    demoted.remarkChange->previousState = QStringLiteral("ARCHIVED");
    EXPECT_EQ(topicChipLabel(demoted), "Ready");

    EXPECT_EQ(qm::TopicStateChip(state("READY")).tone(), qm::QMStatusTone::positive);
    EXPECT_EQ(qm::TopicStateChip(state("PREPARING")).tone(), qm::QMStatusTone::caution);
    EXPECT_EQ(qm::TopicStateChip(state("PASSED")).tone(), qm::QMStatusTone::info);
    EXPECT_EQ(qm::TopicStateChip(state("NOPE")).tone(), qm::QMStatusTone::neutral);
    FlashTopicStateDto meter = state("PREPARING");
    meter.recentAnswered = 7;
    meter.recentRight = 5;
    EXPECT_EQ(qm::LastTenDots(meter).accessibleName(), "5 right and 2 wrong of the last 10");
}

TEST(TopicStatesTest, TopicTestStepsFirstMatchWins)
{
    auto withTest = [](const char* name, auto&& edit) {
        FlashTopicStateDto s = state(name);
        s.topicTest = FlashTopicTestStateDto{};
        s.topicTest->topicTestId = QStringLiteral("tt-1");
        edit(*s.topicTest);
        return s;
    };
    EXPECT_EQ(topicTestStep(state("PASSED")), TopicTestStep::passed);
    EXPECT_EQ(topicTestStep(state(nullptr)), TopicTestStep::none);
    EXPECT_EQ(topicTestStep(state("READY")), TopicTestStep::composing);
    EXPECT_EQ(topicTestStep(withTest("READY", [](auto& t) { t.openAttemptId = QStringLiteral("a"); })),
              TopicTestStep::resume);
    const Instant later = at(2026, 6, 5);
    EXPECT_EQ(topicTestStep(withTest("READY", [&](auto& t) { t.heldUntil = later; })), TopicTestStep::held);
    EXPECT_EQ(topicTestStep(withTest("READY",
                                     [&](auto& t) {
                                         t.heldUntil = later;
                                         t.nextIsRetake = true;
                                         t.canStart = true;
                                     })),
              TopicTestStep::retake);
    EXPECT_EQ(topicTestStep(withTest("READY", [&](auto& t) { t.nextIsRetake = true; })),
              TopicTestStep::retakeClosed);
    EXPECT_EQ(topicTestStep(withTest("READY", [](auto& t) { t.canStart = true; })), TopicTestStep::start);
    EXPECT_EQ(topicTestStep(withTest("PREPARING", [](auto& t) { t.canStart = true; })),
              TopicTestStep::sitNow);
    EXPECT_EQ(topicTestStep(withTest("PREPARING", [](auto&) {})), TopicTestStep::none);
    FlashTopicStateDto partial = withTest("READY", [](auto& t) { t.canStart = true; });
    partial.subtopicsOnly = true;
    EXPECT_EQ(topicTestStep(partial), TopicTestStep::waitsForWholeTopic);
    EXPECT_EQ(toString(TopicTestStep::retakeClosed), "TopicTestStep.retakeClosed");
}

TEST(TopicStatesTest, TheOutcomeOfASitting)
{
    const Instant now = at(2026, 6, 1, 12);
    const Instant sat = at(2026, 6, 1, 11, 30);
    FlashTopicStateDto latest = state("READY");
    latest.topicTest = FlashTopicTestStateDto{};
    latest.topicTest->passMark = 70;
    latest.topicTest->lastSatAt = sat;

    // At the pass mark: passed.
    const auto passed =
        topicTestOutcome(now, 70.0, sat, QStringLiteral(" Physics "), latest, QStringLiteral("Forces"));
    EXPECT_TRUE(passed.passed);
    EXPECT_EQ(passed.title, "Passed: Forces is done.");
    EXPECT_EQ(passed.body, "It comes back now and then as a reminder in your Physics Flash.");

    // Nothing known: the default pass mark, 0 %.
    const auto unknown =
        topicTestOutcome(now, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "Forces");
    EXPECT_FALSE(unknown.passed);
    EXPECT_EQ(unknown.title, "0%: the pass mark is 80%.");
    EXPECT_EQ(unknown.body, "Your topics show when the retake opens.");

    // The latest sitting of a passed topic names its next reminder.
    FlashTopicStateDto done = latest;
    done.state = QStringLiteral("PASSED");
    done.nextReminderOn = Date{2026, 6, 4};
    EXPECT_EQ(topicTestOutcome(now, 90.0, sat, std::nullopt, done, "Forces").body,
              "Reminders from Thursday, in your Flash.");
    done.reminderGapDays = 7;
    EXPECT_EQ(topicTestOutcome(now, 90.0, sat, std::nullopt, done, "Forces").body,
              "Next reminder Thursday, in your Flash.");

    struct Fail
    {
        const char* name;
        FlashTopicStateDto state;
        std::optional<Instant> satAt;
        const char* body;
    };
    FlashTopicStateDto retake = latest;
    retake.topicTest->retakeOpensAt = at(2026, 6, 2, 9);
    const Fail fails[] = {
        {"passed later", done, sat, "You passed Forces on a later sitting."},
        {"earlier sitting", latest, at(2026, 5, 20),
         "This was an earlier sitting. Your topics show where you stand now."},
        {"retake open", latest, sat, "Your retake is open: a fresh paper, from your topics."},
        {"retake later", retake, sat,
         "Your retake opens tomorrow, or sooner when your Flash on Forces is back at 8 of 10."},
    };
    for (const Fail& f : fails) {
        const auto outcome = topicTestOutcome(now, 55.5, f.satAt, std::nullopt, f.state, "Forces");
        EXPECT_FALSE(outcome.passed) << f.name;
        EXPECT_EQ(outcome.title, "55%: the pass mark is 70%.") << f.name;
        EXPECT_EQ(outcome.body, QString::fromUtf8(f.body)) << f.name;
    }
}

TEST(TopicStatesTest, LinesOfTodaysFlashAndHeldTests)
{
    qm::api::FlashSessionDto session;
    session.questionCount = 12;
    session.reminderCount = 2;
    EXPECT_EQ(recommendedStartMessage(
        session, QStringLiteral("Biology")),
        "Today's Biology Flash: 12 questions, 2 of them reminders from topics you passed.");
    session.resumed = true;
    session.note = QStringLiteral("  Two topics are new.  ");
    EXPECT_EQ(recommendedStartMessage(session, std::nullopt),
              "Picking up today's Flash where you left off. Two topics are new.");
    EXPECT_EQ(recommendedStartMessage(qm::api::FlashSessionDto{}, std::nullopt), std::nullopt);

    EXPECT_EQ(nothingLine(QStringLiteral("All caught up.")), "All caught up. Read ahead with Custom Flash.");
    EXPECT_EQ(nothingLine(QStringLiteral(".")), "Nothing recommended today. Read ahead with Custom Flash.");
    EXPECT_EQ(customStartLabel(10, QStringLiteral("HARD")), "Start 10 hard questions");
    EXPECT_EQ(customStartLabel(10, QStringLiteral("ANY")), "Start 10 questions");

    qm::api::FlashTodaySubjectDto subject;
    subject.preparing = 2;
    subject.remindersDue = 1;
    const auto chips = subjectChips(subject);
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0].first, "2 preparing");
    EXPECT_EQ(chips[1].first, "1 reminder");
    EXPECT_EQ(chips[1].second, SubjectChipKind::reminder);
    subject.ready = 3;
    EXPECT_EQ(readyBannerTitle(subject), "You're ready for 3 topic tests in this subject");

    FlashTopicTestStateDto held;
    EXPECT_EQ(heldButton(held), "Not open yet");
    EXPECT_EQ(heldLine(held), "This test opens on soon.");
    held.heldUntil = at(2026, 6, 4, 8, 30);
    held.tutorChecking = true;
    EXPECT_EQ(heldButton(held), "Opens by Thu 09:30");
    EXPECT_EQ(heldSummaryTitle(1, true, false), "1 topic test waits for the tutor's check");
    EXPECT_EQ(heldSummaryTitle(3, false, false),
              "This subject has no tutor, so nobody is checking its topic tests");

    FlashTopicTestStateDto last;
    last.lastPercentage = 60.0;
    last.retakeOpensAt = at(2026, 6, 5, 9);
    EXPECT_EQ(retakeLine(last, at(2026, 6, 1, 9)), "Last score 60%, the pass mark is 80%. Your retake opens "
                                                   "Friday 5 Jun, or sooner when you're back at 8 of 10.");
}

TEST(TopicStatesTest, PassedAndRemarkLines)
{
    FlashTopicStateDto s = state("PASSED");
    s.passedAt = at(2026, 6, 1, 10);
    s.topicTest = FlashTopicTestStateDto{};
    s.topicTest->lastPercentage = 85.0;
    s.nextReminderOn = Date{2026, 6, 4};
    EXPECT_EQ(passedLine(s, at(2026, 6, 1, 12)), "Passed with 85% on Mon 1 Jun · next reminder Thu 4 Jun");
    EXPECT_EQ(passedLine(state("PASSED"), at(2026, 6, 1)), "Passed");

    EXPECT_EQ(remarkLine(state("READY")), std::nullopt);
    FlashTopicStateDto remarked = state("READY");
    remarked.remarkChange = qm::api::StateRemarkDto{};
    remarked.remarkChange->previousState = QStringLiteral("PASSED");
    remarked.remarkChange->previousPercent = 82.0;
    remarked.remarkChange->newPercent = 76.0;
    remarked.remarkChange->questionNumber = 4;
    EXPECT_EQ(
        remarkLine(remarked),
        "Your topic test changed from 82% to 76% after a correction to question 4. It is under the 80% pass "
        "mark now. Retake it whenever you like; there is no waiting time.");
}

} // namespace
