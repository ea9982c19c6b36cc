// The daily-test wording and rules: the zone mark, the student's line in every state, who still
// has a test to sit, the late-start warning, and the question chooser's history lines.
#include "app/core/common/time_labels.h"
#include "app/core/test_review/daily_tests.h"
#include "app/features/tests/daily/missing_key.h"

#include "qt_printers.h"

#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::Instant;
using qm::api::TestSummary;

constexpr int kHour = 3600;

// Every case runs with the device one hour ahead of GMT (no zone mark), unless it says otherwise.
class DailyWording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDeviceZoneOffsetForTests([] { return kHour; });
    }
    void TearDown() override { setDeviceZoneOffsetForTests({}); }

    // 9:00 in device time on a Monday.
    const QDateTime now{QDate(2026, 3, 2), QTime(9, 0)};
};

TEST_F(DailyWording, TheZoneMarkFollowsTheDevicesOffset)
{
    struct Case
    {
        int offset;
        const char* suffix;
    };
    const Case cases[] = {
        {kHour, ""}, // the home zone reads bare
        {0, " (GMT)"},
        {5 * kHour + 30 * 60, " (GMT+5:30)"},
        {-3 * kHour, " (GMT-3)"},
        {-(9 * kHour + 30 * 60), " (GMT-9:30)"},
        {2 * kHour, " (GMT+2)"},
        {45 * 60, " (GMT+0:45)"},
    };
    for (const Case& c : cases) {
        setDeviceZoneOffsetForTests([offset = c.offset] { return offset; });
        EXPECT_EQ(zoneSuffix(), QString::fromLatin1(c.suffix)) << c.offset;
    }
    setDeviceZoneOffsetForTests([] { return 0; });
    const QDateTime later = now.addSecs(3 * kHour);
    EXPECT_EQ(dailyWhen(later, now), TimeLabels::when(later, now) + u" (GMT)"_s);
    EXPECT_EQ(dailyDayWhen(later, now), u"today "_s + TimeLabels::when(later, now) + u" (GMT)"_s);
}

TEST_F(DailyWording, OnlyTheSameLocalDayReadsToday)
{
    const QDateTime sameDay = now.addSecs(8 * kHour);
    const QDateTime tomorrow = now.addDays(1);
    EXPECT_EQ(dailyDayWhen(sameDay, now), u"today "_s + TimeLabels::when(sameDay, now));
    EXPECT_EQ(dailyDayWhen(tomorrow, now), TimeLabels::when(tomorrow, now));
    EXPECT_TRUE(dailyDayWhen(tomorrow, now).startsWith(u"tomorrow "_s));
}

TEST_F(DailyWording, TheStudentsLineInEveryState)
{
    const QDateTime end = now.addSecs(2 * kHour);
    const QDateTime retest = now.addDays(3);
    const QString endsToday = u"Ends "_s + dailyDayWhen(end, now);
    struct Case
    {
        const char* name;
        std::optional<QDateTime> endsAt;
        std::optional<QString> lifecycle;
        std::optional<QDateTime> retakeUntil;
        std::optional<qint64> sittingsLeft;
        bool inProgress;
        std::optional<QString> line;
    };
    const Case cases[] = {
        {"not daily", end, std::nullopt, std::nullopt, 1, false, std::nullopt},
        {"enabled, before its end", end, u"ENABLED"_s, std::nullopt, 1, false, endsToday + u" · 1 sitting"_s},
        {"enabled, two sittings", end, u"ENABLED"_s, std::nullopt, 2, false, endsToday + u" · 2 sittings"_s},
        {"enabled, end equal to now", now, u"ENABLED"_s, std::nullopt, std::nullopt, false, u"Ended"_s},
        {"enabled without an end", std::nullopt, u"ENABLED"_s, std::nullopt, 0, false, u"Sat"_s},
        {"completed and sat", end, u"COMPLETED"_s, std::nullopt, 0, false, u"Ended · Sat"_s},
        {"closed", end, u"CLOSED"_s, std::nullopt, std::nullopt, false, u"Closed"_s},
        {"new with sittings", end, u"NEW"_s, std::nullopt, 2, false, u"2 sittings"_s},
        {"new without a count", end, u"NEW"_s, std::nullopt, std::nullopt, false, std::nullopt},
        {"re-test window open", end, u"COMPLETED"_s, retest, 1, false,
         u"Re-test until "_s + dailyDayWhen(retest, now)},
        {"re-test window but no sitting", end, u"COMPLETED"_s, retest, 0, false, u"Ended · Sat"_s},
        {"re-test window over", end, u"COMPLETED"_s, now.addSecs(-60), 1, false, u"Ended · 1 sitting"_s},
        {"re-test in progress", end, u"CLOSED"_s, std::nullopt, 0, true, u"Re-test in progress"_s},
        {"re-test in progress with an end", end, u"CLOSED"_s, retest, 0, true,
         u"Re-test in progress · ends "_s + dailyDayWhen(retest, now)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(studentDailyLine(c.endsAt, c.lifecycle, now, c.retakeUntil, c.sittingsLeft, c.inProgress),
                  c.line)
            << c.name;
    }
}

TestSummary summary(std::optional<QString> lifecycle, std::optional<bool> attempted,
                    std::optional<qint64> sittingsLeft, std::optional<QDateTime> retakeUntil = std::nullopt,
                    std::optional<bool> inProgress = std::nullopt)
{
    TestSummary s;
    s.lifecycle = std::move(lifecycle);
    s.attempted = attempted;
    s.sittingsLeft = sittingsLeft;
    if (retakeUntil) s.retakeUntil = Instant::fromQDateTime(*retakeUntil);
    s.retakeInProgress = inProgress;
    return s;
}

TEST_F(DailyWording, WhoStillHasATestToSit)
{
    const QDateTime later = now.addDays(1);
    const QDateTime earlier = now.addSecs(-kHour);
    struct Case
    {
        const char* name;
        TestSummary s;
        bool openRetest;
        bool toSitDaily; // with the switch on
        bool toSitPlain; // with the switch off
    };
    const Case cases[] = {
        {"ordinary, not attempted", summary(std::nullopt, false, std::nullopt), false, true, true},
        {"ordinary, attempted", summary(std::nullopt, true, std::nullopt), false, false, false},
        {"daily, attempted, sitting left, no window", summary(u"ENABLED"_s, true, 1), true, true, false},
        {"daily, not attempted, sitting left", summary(u"ENABLED"_s, false, 1), false, true, true},
        {"re-test running although no sitting is left", summary(u"COMPLETED"_s, true, 0, std::nullopt, true),
         true, true, false},
        {"window still open", summary(u"COMPLETED"_s, true, 1, later), true, true, false},
        {"window closed", summary(u"COMPLETED"_s, true, 1, earlier), false, false, false},
        {"no sitting count", summary(u"COMPLETED"_s, true, std::nullopt, later), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(holdsOpenRetest(c.s, now), c.openRetest) << c.name;
        EXPECT_EQ(stillToSit(c.s, true, now), c.toSitDaily) << c.name;
        EXPECT_EQ(stillToSit(c.s, false, now), c.toSitPlain) << c.name;
    }
}

TEST_F(DailyWording, TheListLineSpeaksOfTheRetestWhileOneIsHeld)
{
    const QDateTime later = now.addDays(1);
    EXPECT_EQ(summaryDailyLine(summary(std::nullopt, false, 1), now), std::nullopt);
    EXPECT_EQ(summaryDailyLine(summary(u"COMPLETED"_s, true, 0, std::nullopt, true), now),
              u"Re-test in progress"_s);
    EXPECT_EQ(summaryDailyLine(summary(u"ENABLED"_s, true, 1), now), u"Re-test open"_s);
    EXPECT_EQ(summaryDailyLine(summary(u"COMPLETED"_s, true, 1, later), now),
              u"Re-test until "_s + dailyDayWhen(later, now));
    TestSummary plain = summary(u"ENABLED"_s, false, 1);
    plain.endsAt = Instant::fromQDateTime(now.addSecs(kHour));
    EXPECT_EQ(summaryDailyLine(plain, now),
              u"Ends "_s + dailyDayWhen(now.addSecs(kHour), now) + u" · 1 sitting"_s);

    EXPECT_EQ(retestUntilLine(summary(u"ENABLED"_s, true, 1), now), u"Open"_s);
    EXPECT_EQ(retestUntilLine(summary(u"ENABLED"_s, true, 1, std::nullopt, true), now), u"In progress"_s);
    EXPECT_EQ(retestUntilLine(summary(u"ENABLED"_s, true, 1, later), now),
              u"Until "_s + dailyDayWhen(later, now));
}

TEST_F(DailyWording, TheLateStartWarningCountsTheMinutesThatAreLeft)
{
    const qint64 halfHour = 30 * 60;
    const QDateTime end25 = now.addSecs(25 * 60);
    EXPECT_EQ(lateStartNotice(end25, now, halfHour),
              u"This test ends at "_s + dailyWhen(end25, now) + u", so you will have 25 minutes, not 30."_s);
    const QDateTime end59s = now.addSecs(59);
    EXPECT_EQ(lateStartNotice(end59s, now, halfHour),
              u"This test ends at "_s + dailyWhen(end59s, now) + u", so you will have 1 minute, not 30."_s);
    // 24 minutes and 1 second round up to 25.
    EXPECT_TRUE(lateStartNotice(now.addSecs(24 * 60 + 1), now, halfHour)->contains(u"25 minutes"_s));
    // A 90-second limit reads as 2 minutes.
    EXPECT_TRUE(lateStartNotice(now.addSecs(60), now, 90)->endsWith(u"1 minute, not 2."_s));
    EXPECT_EQ(lateStartNotice(now.addSecs(halfHour), now, halfHour), std::nullopt); // exactly the limit
    EXPECT_EQ(lateStartNotice(now.addSecs(2 * halfHour), now, halfHour), std::nullopt);
    EXPECT_EQ(lateStartNotice(now.addSecs(-1), now, halfHour), std::nullopt);
    EXPECT_EQ(lateStartNotice(std::nullopt, now, halfHour), std::nullopt);
    EXPECT_EQ(lateStartNotice(end25, now, std::nullopt), std::nullopt);
}

TEST_F(DailyWording, TheQuestionChoosersHistoryLines)
{
    EXPECT_EQ(firstAttemptLine(std::nullopt, 3), std::nullopt);
    EXPECT_EQ(firstAttemptLine(0, std::nullopt), u"Not tried yet"_s);
    EXPECT_EQ(firstAttemptLine(1, 1), u"1 try so far"_s);
    EXPECT_EQ(firstAttemptLine(4, 3), u"4 tries so far"_s);
    EXPECT_EQ(firstAttemptLine(5, 3), u"60% right first time (5 students)"_s);
    EXPECT_EQ(firstAttemptLine(8, 1), u"13% right first time (8 students)"_s); // 12.5 rounds up
    EXPECT_EQ(firstAttemptLine(5, std::nullopt), u"5 tries so far"_s);

    EXPECT_EQ(usedInLine(std::nullopt), std::nullopt);
    EXPECT_EQ(usedInLine(1), u"Used in 1 test here"_s);
    EXPECT_EQ(usedInLine(3), u"Used in 3 tests here"_s);

    EXPECT_EQ(taughtLine(std::nullopt, now), std::nullopt);
    EXPECT_EQ(taughtLine(qm::api::Date{2026, 3, 2}, now), u"Taught today"_s);
    EXPECT_EQ(taughtLine(qm::api::Date{2026, 3, 9}, now), u"Taught today"_s); // a date ahead of today
    EXPECT_EQ(taughtLine(qm::api::Date{2026, 3, 1}, now), u"Taught yesterday"_s);
    EXPECT_EQ(taughtLine(qm::api::Date{2025, 12, 24}, now), u"Taught 24 Dec"_s);
}

TEST_F(DailyWording, TheStaffMeaningOfEachState)
{
    using DailyLifecycle::staffMeaning;
    EXPECT_EQ(staffMeaning(u"NEW"_s, std::nullopt),
              u"Students can't see it yet. You can still change its questions."_s);
    EXPECT_EQ(staffMeaning(u"CLOSED"_s, u"CLOCK"_s),
              u"Closed. Nobody can start it, and the answers stay hidden."_s);
    EXPECT_EQ(staffMeaning(u"CLOSED"_s, u"Ms Okafor"_s),
              u"Closed early. Nobody can start it, and the answers stay hidden."_s);
    EXPECT_EQ(staffMeaning(u"CLOSED"_s, std::nullopt),
              u"Closed early. Nobody can start it, and the answers stay hidden."_s);
    EXPECT_EQ(staffMeaning(u"PAUSED"_s, std::nullopt), QString());
    EXPECT_EQ(DailyLifecycle::chipLabel(u"PAUSED"_s), u"PAUSED"_s);
    EXPECT_EQ(DailyLifecycle::chipLabel(u"COMPLETED"_s), u"Completed"_s);
}

TEST(MissingKeys, QuestionsAreFoundByIdOrPositionAndSorted)
{
    const std::vector<QString> ids{u"q-a"_s, u"q-b"_s, u"q-c"_s, u"q-d"_s, u"q-e"_s};
    QVariantMap byPosition{{u"position"_s, 4}};
    QVariantMap byId{{u"questionId"_s, u"q-c"_s}, {u"position"_s, 0}};
    QVariantMap unknownId{{u"questionId"_s, u"gone"_s}, {u"position"_s, u"1"_s}};
    QVariantMap fraction{{u"position"_s, 0.9}};
    QVariantMap nothing;
    const QVariantList missing{byPosition, byId, u"not a map"_s, unknownId, fraction, nothing};
    const auto keys = MissingKey::fromDetails({{u"missing"_s, missing}}, ids);
    std::vector<qint64> numbers;
    for (const MissingKey& key : keys)
        numbers.push_back(key.number);
    // Q5 (position 4), Q3 (the id), Q2 (position "1"), Q1 (0.9 and nothing both read as 0).
    EXPECT_EQ(numbers, (std::vector<qint64>{1, 1, 2, 3, 5}));

    EXPECT_TRUE(MissingKey::fromDetails({{u"missing"_s, u"q-a"_s}}, ids).empty());
    EXPECT_TRUE(MissingKey::fromDetails({}, ids).empty());
}

} // namespace
} // namespace qm
