#pragma once
// The geometry of the timetable grid, kept apart from the widgets so it can be checked alone:
// which entries a day column shows, the lanes of overlapping entries, where each block sits,
// the current-time line and the half hour a tap lands on.
//
//   std::vector<qm::PlacedEntry> placed = qm::layoutLanes(entriesOfDay(day, all));
//   QRectF block = qm::blockRect(day, placed[0], columnWidth);
//
// Positions follow the wall clock of the day, not the time elapsed since midnight, so a block
// sits at the hour its clock shows even on the days the clocks change, and a day always runs to
// the next calendar midnight (23 or 25 hours on those days).
#include "app/core/organisation/timetable/timetable_models.h"

#include <QRectF>

#include <vector>

namespace qm {

inline constexpr double timetableHourHeight = 56;
inline constexpr int timetableScrollToHour = 7;
inline constexpr double timetableDayHeight = 24 * timetableHourHeight;
inline constexpr int timetableGutterWidth = 44;
inline constexpr double timetableMinBlockHeight = 20;
inline constexpr double timetableSlotHeight = timetableHourHeight / 2;
inline constexpr int timetableMinutesPerDay = 24 * 60;
// The narrowest lane whose block still shows a readable title (a word of about ten letters
// whole, "Mechanics"), and the width of the "+N" mark that stands for the lanes a column has no
// room for.
inline constexpr double timetableMinLaneWidth = 88;
inline constexpr double timetableMoreMarkWidth = 30;
// The "+N" mark beside shown lanes is a tab this tall at the start of the entries it stands for.
inline constexpr double timetableMoreMarkHeight = 24;
// The room the mark leaves between itself and the column's right edge (the next day's line).
inline constexpr double timetableMoreMarkGap = 3;

struct PlacedEntry
{
    TimetableEntry entry;
    int lane = 0;
    int laneCount = 1;
    bool operator==(const PlacedEntry&) const = default;
};

// Sorts a copy by start (earliest first; the longer first on equal starts) and puts each entry
// in the lowest lane that is free when it starts; entries that overlap, directly or through a
// chain, form a cluster whose entries all get the cluster's lane count. Touching entries (one
// starts when the other ends) do not overlap.
std::vector<PlacedEntry> layoutLanes(const std::vector<TimetableEntry>& entries);

// The entries that a day (its local midnight) shows: those that start before the next
// calendar midnight and end after this one, in the given order.
std::vector<TimetableEntry> entriesOfDay(const QDateTime& dayMidnight,
                                         const std::vector<TimetableEntry>& entries);

// The wall-clock minutes of `time` on the day of `dayMidnight`: 0 for a time before the day,
// 1440 for one after it.
int minutesIntoDay(const QDateTime& dayMidnight, const QDateTime& time);

// Where a placed entry's block sits in a day column of `width`.
QRectF blockRect(const QDateTime& dayMidnight, const PlacedEntry& placed, double width);

// The clusters of a layoutLanes result (entries that overlap, directly or through a chain): the
// index of each one's first entry, in order.
std::vector<std::size_t> clusterStarts(const std::vector<PlacedEntry>& placed);

// How many of a cluster's `laneCount` lanes a column of `width` shows side by side: all while
// each is at least timetableMinLaneWidth wide; otherwise as many as fit at that width beside the
// "+N" mark, which stands for the entries of the other lanes (0: the mark takes the column).
int lanesShown(int laneCount, double width);

// Where a placed entry's block sits when its cluster shows `shown` lanes (fewer than its lane
// count: left of the mark).
QRectF crowdedBlockRect(const QDateTime& dayMidnight, const PlacedEntry& placed, double width, int shown);

// Where the "+N" mark sits: beside `shown` lanes, a compact tab at the column's right edge from
// the earliest start of the entries it stands for; when no lane shows, across the column from
// the earliest start to the latest end.
QRectF moreMarkRect(const QDateTime& dayMidnight, const std::vector<TimetableEntry>& hidden, double width,
                    int shown);

// Where a grid of `days` opens in a viewport `viewHeight` high whose lowest `coveredBelow`
// pixels lie under a floating button: with 07:00 at the top, unless the earliest entry of the day
// (by its clock time) starts later and would not stand clear in view from there; then half an
// hour above that entry, as far as the day allows. Without a viewport height, 07:00.
int timetableOpeningOffset(const std::vector<QDateTime>& days, const std::vector<TimetableEntry>& entries,
                           int viewHeight, int coveredBelow);

// The y of the current-time line in the day's column.
double nowOffset(const QDateTime& dayMidnight, const QDateTime& now);

// The start of the half hour a tap at `y` lands on.
QDateTime slotStart(const QDateTime& dayMidnight, double y);

} // namespace qm
