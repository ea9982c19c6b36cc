// The timetable's values and the grid's geometry: wire texts, subtitles, draft validation in
// its order, weeks and days in calendar days across clock changes, the lane table and random
// sets against a plain lane search, block positions on the wall clock, taps and the range label.
#include "app/core/organisation/timetable/timetable_models.h"
#include "app/core/shared_ui/timetable_grid.h"
#include "app/core/shared_ui/timetable_layout.h"
#include "app/features/timetable/controllers/timetable_controller.h"

#include "qt_printers.h"

#include <QFont>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTimeZone>

#include <set>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QTimeZone kUtc = QTimeZone::utc();

QDateTime at(int y, int m, int d, int h = 0, int min = 0, const QTimeZone& zone = kUtc)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), zone);
}

qm::TimetableEntry entry(const QString& id, QDateTime start, QDateTime end)
{
    qm::TimetableEntry e;
    e.id = id;
    e.start = std::move(start);
    e.end = std::move(end);
    e.title = id;
    return e;
}

qm::TimetableEntry hours(const QString& id, int h1, int m1, int h2, int m2)
{
    return entry(id, at(2024, 1, 8, h1, m1), at(2024, 1, 8, h2, m2));
}

std::map<QString, std::pair<int, int>> lanesOf(const std::vector<qm::PlacedEntry>& placed)
{
    std::map<QString, std::pair<int, int>> out;
    for (const auto& p : placed)
        out[p.entry.id] = {p.lane, p.laneCount};
    return out;
}

// The lane search as written out step by step: a linear scan over the cluster's lane ends.
std::vector<qm::PlacedEntry> plainLanes(std::vector<qm::TimetableEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.start != b.start) return a.start < b.start;
        return a.end > b.end;
    });
    std::vector<qm::PlacedEntry> result;
    std::vector<std::size_t> cluster;
    std::vector<QDateTime> laneEnds;
    std::optional<QDateTime> clusterEnd;
    auto flush = [&] {
        for (std::size_t i : cluster)
            result[i].laneCount = int(laneEnds.size());
        cluster.clear();
        laneEnds.clear();
        clusterEnd.reset();
    };
    for (const auto& e : entries) {
        if (clusterEnd && !(e.start < *clusterEnd)) flush();
        int lane = -1;
        for (std::size_t i = 0; i < laneEnds.size(); ++i)
            if (!(laneEnds[i] > e.start)) {
                lane = int(i);
                break;
            }
        if (lane < 0) {
            lane = int(laneEnds.size());
            laneEnds.push_back(e.end);
        } else {
            laneEnds[lane] = e.end;
        }
        result.push_back({e, lane, 1});
        cluster.push_back(result.size() - 1);
        if (!clusterEnd || e.end > *clusterEnd) clusterEnd = e.end;
    }
    flush();
    return result;
}

TEST(TimetableValues, WireTextsFallBackAndLabelsFollowTheirOrder)
{
    EXPECT_EQ(qm::timetableEventTypeFromWire(u"exam"_s), qm::TimetableEventType::other);
    EXPECT_EQ(qm::timetableEventTypeFromWire(u"SEMINAR"_s), qm::TimetableEventType::other);
    EXPECT_EQ(qm::timetableEventTypeFromWire(std::nullopt), qm::TimetableEventType::other);
    EXPECT_EQ(qm::timetableEventTypeFromWire(u"LAB"_s), qm::TimetableEventType::lab);
    EXPECT_EQ(qm::timetableScopeFromWire(u"CLASS"_s), qm::TimetableScope::klass);
    EXPECT_EQ(qm::timetableScopeFromWire(u"WORLD"_s), qm::TimetableScope::personal);
    EXPECT_EQ(qm::timetableRepeatFromWire(u"YEARLY"_s), qm::TimetableRepeat::none);
    QStringList labels;
    for (auto type : qm::timetableEventTypeOrder)
        labels << qm::labelOf(type);
    EXPECT_EQ(labels, QStringList({u"Exam"_s, u"Lecture"_s, u"Lab"_s, u"Tutorial"_s, u"Other"_s}));
    EXPECT_EQ(qm::colorOf(qm::TimetableEventType::exam), 0xC0392Bu);
    EXPECT_EQ(qm::colorOf(qm::TimetableEventType::other), 0x5A6178u);
    EXPECT_EQ(qm::labelOf(qm::TimetableScope::klass), u"Whole class"_s);
    EXPECT_EQ(qm::labelOf(qm::TimetableRepeat::biweekly), u"Every 2 weeks"_s);
}

TEST(TimetableValues, SubtitleJoinsWhatIsThere)
{
    qm::TimetableEntry e;
    EXPECT_EQ(e.subtitle(), QString());
    e.venue = u"Room 4"_s;
    EXPECT_EQ(e.subtitle(), u"Room 4"_s);
    e.courseTitle = QString();
    EXPECT_EQ(e.subtitle(), u"Room 4"_s);
    e.courseTitle = u"Mechanics"_s;
    EXPECT_EQ(e.subtitle(), u"Mechanics \u00B7 Room 4"_s);
}

TEST(TimetableValues, ValidationReportsTheFirstProblem)
{
    auto base = [] {
        qm::TimetableEventDraft d;
        d.title = u"Revision"_s;
        d.start = at(2024, 1, 10, 10);
        d.end = at(2024, 1, 10, 11);
        return d;
    };
    struct Case
    {
        const char* name;
        std::function<void(qm::TimetableEventDraft&)> change;
        std::optional<QString> problem;
    };
    const std::vector<Case> cases{
        {"valid", [](auto&) {}, std::nullopt},
        {"blank title before times",
         [](auto& d) {
             d.title = u"   "_s;
             d.end = d.start.addSecs(-60);
         },
         u"Give the event a title."_s},
        {"equal times", [](auto& d) { d.end = d.start; }, u"The event must end after it starts."_s},
        {"repeat without end", [](auto& d) { d.repeat = qm::TimetableRepeat::weekly; },
         u"Choose when the repeat ends."_s},
        {"repeat ends on the start day",
         [](auto& d) {
             d.repeat = qm::TimetableRepeat::weekly;
             d.repeatUntil = at(2024, 1, 10);
         },
         std::nullopt},
        {"repeat ends the day before",
         [](auto& d) {
             d.repeat = qm::TimetableRepeat::weekly;
             d.repeatUntil = at(2024, 1, 9);
         },
         u"The repeat must end on or after the first day."_s},
        {"no repeat ignores its end", [](auto& d) { d.repeatUntil = at(2023, 1, 1); }, std::nullopt},
        {"class without target",
         [](auto& d) {
             d.scope = qm::TimetableScope::klass;
             d.targetSpaceId = QString();
         },
         u"Choose the class to publish to."_s},
        {"course without target", [](auto& d) { d.scope = qm::TimetableScope::course; },
         u"Choose the course to publish to."_s},
        {"personal without target", [](auto& d) { d.scope = qm::TimetableScope::personal; }, std::nullopt},
    };
    for (const Case& c : cases) {
        auto d = base();
        c.change(d);
        EXPECT_EQ(d.validate(), c.problem) << c.name;
    }
}

TEST(TimetableDays, WeeksStartOnMondayInCalendarDays)
{
    EXPECT_EQ(qm::startOfWeek(at(2024, 1, 10, 15)), at(2024, 1, 8));
    EXPECT_EQ(qm::startOfWeek(at(2024, 1, 14, 23, 59)), at(2024, 1, 8));
    EXPECT_EQ(qm::startOfWeek(at(2024, 1, 15)), at(2024, 1, 15));
    // Israel moved its clocks on Friday 29 March 2024: 24-hour steps back from Saturday's
    // midnight would land on Sunday 24 March at 23:00.
    const QTimeZone jerusalem("Asia/Jerusalem");
    ASSERT_TRUE(jerusalem.isValid());
    const QDateTime monday = qm::startOfWeek(at(2024, 3, 30, 12, 0, jerusalem));
    EXPECT_EQ(monday.date(), QDate(2024, 3, 25));
    EXPECT_EQ(monday.time(), QTime(0, 0));
    // A week's days are calendar days, each at midnight, across the change.
    const QDateTime sunday = qm::timetableAddDays(monday, 6);
    EXPECT_EQ(sunday.date(), QDate(2024, 3, 31));
    EXPECT_EQ(sunday.time(), QTime(0, 0));

    EXPECT_FALSE(qm::sameDay(at(2024, 1, 8, 23, 59), at(2024, 1, 9, 0, 1)));
    EXPECT_TRUE(qm::sameDay(at(2024, 1, 8, 0, 0), at(2024, 1, 8, 23, 59)));
}

TEST(TimetableLanes, TheTable)
{
    struct Case
    {
        const char* name;
        std::vector<qm::TimetableEntry> entries;
        std::map<QString, std::pair<int, int>> lanes;
    };
    const std::vector<Case> cases{
        {"touching",
         {hours(u"a"_s, 9, 0, 10, 0), hours(u"b"_s, 10, 0, 11, 0)},
         {{u"a"_s, {0, 1}}, {u"b"_s, {0, 1}}}},
        {"same start, longer first",
         {hours(u"short"_s, 9, 0, 10, 0), hours(u"long"_s, 9, 0, 11, 0)},
         {{u"long"_s, {0, 2}}, {u"short"_s, {1, 2}}}},
        {"nested",
         {hours(u"outer"_s, 9, 0, 12, 0), hours(u"x"_s, 9, 0, 10, 0), hours(u"y"_s, 10, 0, 11, 0)},
         {{u"outer"_s, {0, 2}}, {u"x"_s, {1, 2}}, {u"y"_s, {1, 2}}}},
        {"chain",
         {hours(u"a"_s, 9, 0, 10, 30), hours(u"b"_s, 10, 0, 11, 30), hours(u"c"_s, 11, 0, 12, 0)},
         {{u"a"_s, {0, 2}}, {u"b"_s, {1, 2}}, {u"c"_s, {0, 2}}}},
        {"four and one after",
         {hours(u"E"_s, 12, 0, 13, 0), hours(u"D"_s, 10, 15, 12, 0), hours(u"C"_s, 10, 0, 10, 30),
          hours(u"B"_s, 9, 30, 10, 0), hours(u"A"_s, 9, 0, 11, 0)},
         {{u"A"_s, {0, 3}}, {u"B"_s, {1, 3}}, {u"C"_s, {1, 3}}, {u"D"_s, {2, 3}}, {u"E"_s, {0, 1}}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        const auto placed = qm::layoutLanes(c.entries);
        EXPECT_EQ(lanesOf(placed), c.lanes) << c.name;
        for (std::size_t i = 1; i < placed.size(); ++i)
            EXPECT_LE(placed[i - 1].entry.start, placed[i].entry.start) << c.name;
    }
}

TEST(TimetableLanes, RandomSetsMatchThePlainLaneSearch)
{
    QRandomGenerator random(20240330);
    for (int round = 0; round < 300; ++round) {
        std::vector<qm::TimetableEntry> entries;
        std::set<std::pair<int, int>> taken;
        const int count = random.bounded(1, 40);
        for (int i = 0; i < count; ++i) {
            // Quarter-hour steps make equal starts, equal ends and touching pairs common.
            const int startQuarter = random.bounded(0, 80);
            const int length = random.bounded(1, 16);
            // Distinct (start, end) pairs: the order of full ties is not fixed.
            if (!taken.insert({startQuarter, length}).second) continue;
            const QDateTime start = at(2024, 1, 8).addSecs(startQuarter * 900);
            entries.push_back(entry(QString::number(i), start, start.addSecs(length * 900)));
        }
        const auto fast = qm::layoutLanes(entries);
        const auto plain = plainLanes(entries);
        ASSERT_EQ(fast, plain) << "round " << round;
        for (const auto& p : fast) {
            EXPECT_GE(qm::blockRect(at(2024, 1, 8), p, 30).width(), 0.0);
            EXPECT_LT(p.lane, p.laneCount);
        }
    }
}

TEST(TimetableGeometry, BlocksFollowTheWallClockOnEveryDay)
{
    const QTimeZone london("Europe/London");
    ASSERT_TRUE(london.isValid());
    // 31 March 2024 lost an hour at 01:00: a 09:00 event still sits at 09:00.
    const QDateTime spring = at(2024, 3, 31, 0, 0, london);
    const qm::PlacedEntry nine{entry(u"n"_s, at(2024, 3, 31, 9, 0, london), at(2024, 3, 31, 10, 0, london)),
                               0, 1};
    EXPECT_DOUBLE_EQ(qm::blockRect(spring, nine, 100).top(), 9 * 56.0);
    EXPECT_DOUBLE_EQ(qm::blockRect(spring, nine, 100).height(), 56.0);
    // 27 October 2024 had 25 hours: a 23:30–23:50 event shows at 23:30, inside the day.
    const QDateTime autumn = at(2024, 10, 27, 0, 0, london);
    const auto late = entry(u"l"_s, at(2024, 10, 27, 23, 30, london), at(2024, 10, 27, 23, 50, london));
    ASSERT_EQ(qm::entriesOfDay(autumn, {late}).size(), 1u);
    const QRectF block = qm::blockRect(autumn, {late, 0, 1}, 100);
    EXPECT_DOUBLE_EQ(block.top(), 23.5 * 56);
    EXPECT_DOUBLE_EQ(block.height(), 20.0); // 20 minutes, drawn at the 20-pixel minimum
    EXPECT_TRUE(qm::entriesOfDay(qm::timetableAddDays(autumn, 1), {late}).empty());
    // The now line and taps use the same clock.
    EXPECT_DOUBLE_EQ(qm::nowOffset(spring, at(2024, 3, 31, 9, 0, london)), 9 * 56.0);
    EXPECT_EQ(qm::slotStart(autumn, 23 * 56 + 30), at(2024, 10, 27, 23, 30, london));
    // Israel's week of the change: Saturday is a whole day, its blocks at their hours.
    const QTimeZone jerusalem("Asia/Jerusalem");
    const QDateTime saturday = qm::timetableAddDays(qm::startOfWeek(at(2024, 3, 30, 12, 0, jerusalem)), 5);
    EXPECT_EQ(saturday.date(), QDate(2024, 3, 30));
    const qm::PlacedEntry morning{
        entry(u"m"_s, at(2024, 3, 30, 8, 0, jerusalem), at(2024, 3, 30, 9, 0, jerusalem)), 0, 1};
    EXPECT_DOUBLE_EQ(qm::blockRect(saturday, morning, 100).top(), 8 * 56.0);
}

TEST(TimetableGeometry, AcrossMidnightShortBlocksLanesAndTaps)
{
    const QDateTime monday = at(2024, 1, 8);
    const QDateTime tuesday = at(2024, 1, 9);
    const auto night = entry(u"night"_s, at(2024, 1, 8, 23), at(2024, 1, 9, 1));
    ASSERT_EQ(qm::entriesOfDay(monday, {night}).size(), 1u);
    ASSERT_EQ(qm::entriesOfDay(tuesday, {night}).size(), 1u);
    const QRectF first = qm::blockRect(monday, {night, 0, 1}, 100);
    EXPECT_DOUBLE_EQ(first.top(), 23 * 56.0);
    EXPECT_DOUBLE_EQ(first.bottom(), 24 * 56.0);
    const QRectF second = qm::blockRect(tuesday, {night, 0, 1}, 100);
    EXPECT_DOUBLE_EQ(second.top(), 0.0);
    EXPECT_DOUBLE_EQ(second.height(), 56.0);

    const auto brief = entry(u"brief"_s, at(2024, 1, 8, 12), at(2024, 1, 8, 12, 5));
    EXPECT_DOUBLE_EQ(qm::blockRect(monday, {brief, 0, 1}, 100).height(), 20.0);
    const QRectF lane = qm::blockRect(monday, {brief, 1, 3}, 90);
    EXPECT_DOUBLE_EQ(lane.left(), 31.0);
    EXPECT_DOUBLE_EQ(lane.width(), 28.0);
    EXPECT_DOUBLE_EQ(qm::blockRect(monday, {brief, 2, 3}, 3).width(), 0.0);

    EXPECT_EQ(qm::slotStart(monday, 0), at(2024, 1, 8, 0, 0));
    EXPECT_EQ(qm::slotStart(monday, 1343), at(2024, 1, 8, 23, 30));
    EXPECT_EQ(qm::slotStart(monday, 14 * 56 + 10), at(2024, 1, 8, 14, 0));
    EXPECT_EQ(qm::slotStart(monday, 5000), at(2024, 1, 8, 23, 30));
}

TEST(TimetableCrowding, NarrowColumnsKeepTheLanesThatFitAndMarkTheRest)
{
    // Lanes of at least 88 points (a title's word whole) stay side by side; otherwise as many
    // as fit beside the 30-point mark, down to none (the mark takes the column).
    struct Case
    {
        int lanes;
        double width;
        int shown;
    };
    for (const Case& c : std::vector<Case>{{1, 20, 1}, {2, 176, 2}, {3, 264, 3}, {3, 240, 2},
                                           {3, 163, 1}, {2, 120, 1}, {3, 100, 0}, {4, 540, 4}}) {
        EXPECT_EQ(qm::lanesShown(c.lanes, c.width), c.shown) << c.lanes << " lanes in " << c.width;
    }

    // The cluster of four on three lanes, and one after it.
    const auto placed = qm::layoutLanes({hours(u"A"_s, 9, 0, 11, 0), hours(u"B"_s, 9, 30, 10, 0),
                                         hours(u"C"_s, 10, 0, 10, 30), hours(u"D"_s, 10, 15, 12, 0),
                                         hours(u"E"_s, 12, 0, 13, 0)});
    EXPECT_EQ(qm::clusterStarts(placed), (std::vector<std::size_t>{0, 4}));
    EXPECT_TRUE(qm::clusterStarts({}).empty());

    const QDateTime monday = at(2024, 1, 8);
    // Two of three lanes shown in 174 points: each lane 72 wide left of the mark, which spans D
    // alone and stops short of the next day's line.
    const QRectF second = qm::crowdedBlockRect(monday, placed[1], 174, 2);
    EXPECT_DOUBLE_EQ(second.left(), 73.0);
    EXPECT_DOUBLE_EQ(second.width(), 70.0);
    const QRectF mark = qm::moreMarkRect(monday, {placed[3].entry}, 174, 2);
    EXPECT_DOUBLE_EQ(mark.left(), 145.0);
    EXPECT_DOUBLE_EQ(mark.width(), 26.0);
    EXPECT_LE(mark.right(), 174 - qm::timetableMoreMarkGap);
    EXPECT_DOUBLE_EQ(mark.top(), 10.25 * 56);
    EXPECT_DOUBLE_EQ(mark.height(), qm::timetableMoreMarkHeight); // a compact tab, not D's whole span
    // No lane fits: the mark covers the whole cluster across the column.
    std::vector<qm::TimetableEntry> all;
    for (std::size_t i = 0; i < 4; ++i)
        all.push_back(placed[i].entry);
    const QRectF whole = qm::moreMarkRect(monday, all, 77, 0);
    EXPECT_DOUBLE_EQ(whole.left(), 1.0);
    EXPECT_DOUBLE_EQ(whole.width(), 75.0);
    EXPECT_DOUBLE_EQ(whole.top(), 9 * 56.0);
    EXPECT_DOUBLE_EQ(whole.bottom(), 12 * 56.0);
    // A cluster with room for all its lanes is placed as blockRect places it.
    EXPECT_EQ(qm::crowdedBlockRect(monday, placed[3], 200, 3), qm::blockRect(monday, placed[3], 200));
}

TEST(TimetableOpening, OpensAtSevenUnlessTheFirstEntryWouldStandOutOfSight)
{
    const QDateTime monday = at(2024, 1, 8);
    const std::vector<QDateTime> day{monday};
    const int seven = 7 * 56;
    struct Case
    {
        const char* what;
        std::vector<qm::TimetableEntry> entries;
        int viewHeight;
        int covered;
        int offset;
    };
    const std::vector<Case> cases{
        {"nothing to show", {}, 500, 100, seven},
        {"no viewport yet", {hours(u"A"_s, 16, 0, 17, 0)}, 0, 100, seven},
        {"in view from seven", {hours(u"A"_s, 9, 0, 10, 0)}, 500, 100, seven},
        {"before seven stays at seven",
         {hours(u"A"_s, 5, 0, 6, 0), hours(u"B"_s, 16, 0, 17, 0)},
         500,
         100,
         seven},
        {"under the button", {hours(u"A"_s, 13, 30, 14, 30)}, 500, 100, 13 * 56},
        {"out of sight", {hours(u"A"_s, 16, 0, 17, 0)}, 500, 100, 15 * 56 + 28},
        {"late in the day, as far as it goes", {hours(u"A"_s, 23, 0, 23, 30)}, 500, 100, 24 * 56 + 100 - 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::timetableOpeningOffset(day, c.entries, c.viewHeight, c.covered), c.offset) << c.what;
    // A week looks at every day's first entry by its clock time.
    std::vector<QDateTime> week;
    for (int i = 0; i < 7; ++i)
        week.push_back(monday.addDays(i));
    qm::TimetableEntry thursday = hours(u"T"_s, 16, 0, 17, 0);
    thursday.start = thursday.start.addDays(3);
    thursday.end = thursday.end.addDays(3);
    EXPECT_EQ(qm::timetableOpeningOffset(week, {thursday}, 500, 100), 15 * 56 + 28);
    EXPECT_EQ(qm::timetableOpeningOffset(week, {thursday, hours(u"M"_s, 9, 0, 10, 0)}, 500, 100), seven);
}

TEST(TimetableRange, LabelsForADayAWeekAndAcrossMonthsAndYears)
{
    auto week = [](QDate monday) {
        std::vector<QDateTime> days;
        for (int i = 0; i < 7; ++i)
            days.push_back(QDateTime(monday.addDays(i), QTime(0, 0), kUtc));
        return days;
    };
    EXPECT_EQ(qm::TimetableController::rangeLabelOf({at(2024, 1, 8)}), u"Mon 8 Jan 2024"_s);
    EXPECT_EQ(qm::TimetableController::rangeLabelOf(week(QDate(2024, 1, 8))), u"8 \u2013 14 Jan 2024"_s);
    EXPECT_EQ(qm::TimetableController::rangeLabelOf(week(QDate(2024, 1, 29))), u"29 Jan \u2013 4 Feb 2024"_s);
    EXPECT_EQ(qm::TimetableController::rangeLabelOf(week(QDate(2024, 12, 30))),
              u"30 Dec \u2013 5 Jan 2025"_s);
    EXPECT_EQ(qm::TimetableController::parseDate(u"2024-02-29"_s), QDate(2024, 2, 29));
    EXPECT_EQ(qm::TimetableController::parseDate(u"tomorrow"_s), std::nullopt);
    EXPECT_EQ(qm::TimetableController::parseDate(u"2023-02-29"_s), std::nullopt);
}

TEST(TimetableRange, TimesReadInTheLocalesShortTimeWhereTheyStand)
{
    const auto wall = [](int h, int m) { return QDateTime(QDate(2024, 1, 8), QTime(h, m), kUtc); };
    EXPECT_EQ(qm::timetableTimeRange(wall(9, 0), wall(10, 30)), u"9:00 AM \u2013 10:30 AM"_s);
    EXPECT_EQ(qm::timetableTimeRange(wall(0, 15), wall(12, 0)), u"12:15 AM \u2013 12:00 PM"_s);
    EXPECT_EQ(qm::timetableTimeRange(wall(13, 5), wall(23, 59)), u"1:05 PM \u2013 11:59 PM"_s);
}

// A block's title: wrapped at words while every word fits the block, else on one line cut at
// its end (never a cut first word with the rest one word a line).
TEST(TimetableBlockTitle, WrapsAtWordsOrGoesOnOneLineWhenAWordDoesNotFit)
{
    const QFontMetrics fm{QFont()};
    const QString title = u"Mechanics: forces and motion"_s;
    const int wide = fm.horizontalAdvance(title) + 4;
    const int twoWords = fm.horizontalAdvance(u"Mechanics: forces"_s) + 2;
    const int narrow = fm.horizontalAdvance(u"Mechanics:"_s) - 2;
    struct Case
    {
        int width;
        int maxLines;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {wide, 4, {title}},
        {twoWords, 4, {u"Mechanics: forces"_s, u"and motion"_s}},
        {twoWords, 1, {fm.elidedText(title, Qt::ElideRight, twoWords)}},
        {narrow, 4, {fm.elidedText(title, Qt::ElideRight, narrow)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(qm::timetableTitleLines(title, fm, c.width, c.maxLines), c.lines);
    }
    // Two lines at most: the second holds the rest, cut.
    const QStringList two = qm::timetableTitleLines(title, fm, fm.horizontalAdvance(u"Mechanics:"_s) + 1, 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], u"Mechanics:"_s);
    EXPECT_TRUE(two[1].endsWith(u"\u2026"_s)) << two[1].toStdString();
    EXPECT_TRUE(qm::timetableTitleLines(u"  "_s, fm, wide, 4).isEmpty());
}

} // namespace
