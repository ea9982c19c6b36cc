#include "app/core/shared_ui/timetable_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace qm {

std::vector<PlacedEntry> layoutLanes(const std::vector<TimetableEntry>& entries)
{
    std::vector<TimetableEntry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TimetableEntry& a, const TimetableEntry& b) {
        if (a.start != b.start) return a.start < b.start;
        return a.end > b.end;
    });

    std::vector<PlacedEntry> result;
    result.reserve(sorted.size());
    // The open cluster: where its entries begin in `result`, the lanes it opened, its latest end.
    std::size_t clusterFirst = 0;
    int lanesOpened = 0;
    std::optional<QDateTime> clusterEnd;
    // Lanes in use with the end of their last entry, earliest end on top, and the lanes free
    // again, lowest index on top. Starts only grow, so a lane that is free stays free until taken.
    using Busy = std::pair<qint64, int>;
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    std::priority_queue<int, std::vector<int>, std::greater<>> free;

    auto flush = [&] {
        for (std::size_t i = clusterFirst; i < result.size(); ++i)
            result[i].laneCount = std::max(1, lanesOpened);
        clusterFirst = result.size();
        lanesOpened = 0;
        clusterEnd.reset();
        busy = {};
        free = {};
    };

    for (const TimetableEntry& entry : sorted) {
        if (clusterEnd && !(entry.start < *clusterEnd)) flush();
        const qint64 start = entry.start.toMSecsSinceEpoch();
        while (!busy.empty() && busy.top().first <= start) {
            free.push(busy.top().second);
            busy.pop();
        }
        int lane;
        if (!free.empty()) {
            lane = free.top();
            free.pop();
        } else {
            lane = lanesOpened++;
        }
        busy.push({entry.end.toMSecsSinceEpoch(), lane});
        result.push_back(PlacedEntry{entry, lane, 1});
        if (!clusterEnd || entry.end > *clusterEnd) clusterEnd = entry.end;
    }
    flush();
    return result;
}

std::vector<TimetableEntry> entriesOfDay(const QDateTime& dayMidnight,
                                         const std::vector<TimetableEntry>& entries)
{
    const QDateTime next = timetableAddDays(dayMidnight, 1);
    std::vector<TimetableEntry> shown;
    for (const TimetableEntry& entry : entries)
        if (entry.start < next && entry.end > dayMidnight) shown.push_back(entry);
    return shown;
}

int minutesIntoDay(const QDateTime& dayMidnight, const QDateTime& time)
{
    const QDateTime local = time.toTimeZone(dayMidnight.timeZone());
    const QDate day = dayMidnight.date();
    if (local.date() < day) return 0;
    if (local.date() > day) return timetableMinutesPerDay;
    const QTime clock = local.time();
    return std::clamp(clock.hour() * 60 + clock.minute(), 0, timetableMinutesPerDay);
}

QRectF blockRect(const QDateTime& dayMidnight, const PlacedEntry& placed, double width)
{
    const double top = minutesIntoDay(dayMidnight, placed.entry.start) / 60.0 * timetableHourHeight;
    const double bottom = minutesIntoDay(dayMidnight, placed.entry.end) / 60.0 * timetableHourHeight;
    const double height = std::max(bottom - top, timetableMinBlockHeight);
    const int lanes = std::max(1, placed.laneCount);
    const double laneWidth = width / lanes;
    return QRectF(placed.lane * laneWidth + 1, top, std::max(0.0, laneWidth - 2), height);
}

std::vector<std::size_t> clusterStarts(const std::vector<PlacedEntry>& placed)
{
    std::vector<std::size_t> starts;
    std::optional<QDateTime> end;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const TimetableEntry& entry = placed[i].entry;
        if (!end || !(entry.start < *end)) {
            starts.push_back(i);
            end = entry.end;
        } else if (entry.end > *end) {
            end = entry.end;
        }
    }
    return starts;
}

int lanesShown(int laneCount, double width)
{
    const int lanes = std::max(1, laneCount);
    if (lanes == 1 || width / lanes >= timetableMinLaneWidth) return lanes;
    const int fit = int(std::floor((width - timetableMoreMarkWidth) / timetableMinLaneWidth));
    return std::clamp(fit, 0, lanes - 1);
}

QRectF crowdedBlockRect(const QDateTime& dayMidnight, const PlacedEntry& placed, double width, int shown)
{
    if (shown >= placed.laneCount) return blockRect(dayMidnight, placed, width);
    PlacedEntry narrowed = placed;
    narrowed.laneCount = std::max(1, shown);
    return blockRect(dayMidnight, narrowed, std::max(0.0, width - timetableMoreMarkWidth));
}

QRectF moreMarkRect(const QDateTime& dayMidnight, const std::vector<TimetableEntry>& hidden, double width,
                    int shown)
{
    if (hidden.empty()) return {};
    QDateTime start = hidden.front().start;
    QDateTime end = hidden.front().end;
    for (const TimetableEntry& entry : hidden) {
        start = std::min(start, entry.start);
        end = std::max(end, entry.end);
    }
    const double top = minutesIntoDay(dayMidnight, start) / 60.0 * timetableHourHeight;
    const double bottom = minutesIntoDay(dayMidnight, end) / 60.0 * timetableHourHeight;
    const double height = std::max(bottom - top, timetableMinBlockHeight);
    if (shown <= 0) return QRectF(1, top, std::max(0.0, width - 2), height);
    const double left = std::max(0.0, width - timetableMoreMarkWidth);
    return QRectF(left + 1, top, std::max(0.0, timetableMoreMarkWidth - 1 - timetableMoreMarkGap),
                  std::min(height, timetableMoreMarkHeight));
}

int timetableOpeningOffset(const std::vector<QDateTime>& days, const std::vector<TimetableEntry>& entries,
                           int viewHeight, int coveredBelow)
{
    const double morning = timetableScrollToHour * timetableHourHeight;
    std::optional<int> earliest; // minutes into its day
    for (const QDateTime& day : days)
        for (const TimetableEntry& entry : entriesOfDay(day, entries)) {
            const int minutes = minutesIntoDay(day, entry.start);
            if (!earliest || minutes < *earliest) earliest = minutes;
        }
    if (viewHeight <= 0 || !earliest) return int(morning);
    const double top = *earliest / 60.0 * timetableHourHeight;
    if (top < morning) return int(morning);
    const double clearBottom = morning + viewHeight - coveredBelow;
    if (top + timetableHourHeight <= clearBottom) return int(morning);
    const double lowest = std::max(0.0, timetableDayHeight + coveredBelow - viewHeight);
    return int(std::clamp(top - timetableSlotHeight, morning, std::max(morning, lowest)));
}

double nowOffset(const QDateTime& dayMidnight, const QDateTime& now)
{
    return minutesIntoDay(dayMidnight, now) / 60.0 * timetableHourHeight;
}

QDateTime slotStart(const QDateTime& dayMidnight, double y)
{
    const int slot = std::clamp(int(std::floor(y / timetableSlotHeight)), 0, 47);
    QDateTime at = dayMidnight;
    at.setTime(QTime(0, 0).addSecs(slot * 30 * 60));
    return at.isValid() ? at : dayMidnight.addSecs(slot * 30 * 60);
}

} // namespace qm
