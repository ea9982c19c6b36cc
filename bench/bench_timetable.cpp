// The timetable grid's geometry for one week, measured in one run: the day columns' entries,
// their lanes and every block's rectangle for 7 columns of a week of 300 events, each
// overlapping all the others of its day, against the same events re-timed back to back (one
// lane each day). Targets: overlapping <= 3x back to back and <= 5 ms.
#include "app/core/shared_ui/timetable_layout.h"
#include "bench_figures.h"

#include <QElapsedTimer>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kEvents = 300;
constexpr int kRuns = 15;
constexpr double kRatioTarget = 3.0;
constexpr double kTargetMs = 5.0;
constexpr double kColumnWidth = 160;

struct Week
{
    std::vector<QDateTime> days;
    std::vector<qm::TimetableEntry> entries;
};

Week benchWeek(bool overlapping)
{
    Week week;
    const QDateTime monday(QDate(2024, 3, 25), QTime(0, 0), QTimeZone("Europe/London"));
    for (int d = 0; d < 7; ++d)
        week.days.push_back(qm::timetableAddDays(monday, d));
    for (int i = 0; i < kEvents; ++i) {
        const int day = i % 7;
        const int nth = i / 7;
        qm::TimetableEntry e;
        e.id = QString::number(i);
        e.title = QStringLiteral("Event %1").arg(i);
        e.type = qm::TimetableEventType(i % 5);
        QDateTime start = week.days[day];
        if (overlapping) {
            // All start in the morning, one minute apart, and run to the evening.
            start.setTime(QTime(8, 0).addSecs(nth * 60));
            e.start = start;
            e.end = start.addSecs(9 * 3600);
        } else {
            start.setTime(QTime(8, 0).addSecs(nth * 15 * 60));
            e.start = start;
            e.end = start.addSecs(15 * 60);
        }
        week.entries.push_back(e);
    }
    return week;
}

double weekGeometry(const Week& week)
{
    double sink = 0;
    for (const QDateTime& day : week.days)
        for (const qm::PlacedEntry& placed : qm::layoutLanes(qm::entriesOfDay(day, week.entries)))
            sink += qm::blockRect(day, placed, kColumnWidth).width();
    return sink;
}

double timeMs(const Week& week)
{
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(weekGeometry(week));
    return timer.nsecsElapsed() / 1e6;
}

void BM_OverlappingWeek(benchmark::State& state)
{
    const Week week = benchWeek(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(weekGeometry(week));
}
BENCHMARK(BM_OverlappingWeek)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    const Week overlapping = benchWeek(true);
    const Week backToBack = benchWeek(false);
    const qm::bench::Turns turns =
        qm::bench::alternate(kRuns, [&] { return timeMs(overlapping); }, [&] { return timeMs(backToBack); });
    qm::bench::reportAtMost("timetable week geometry, " + std::to_string(kEvents) +
                                " events all overlapping within their day",
                            turns.ours, kTargetMs, " ms", 3);
    qm::bench::reportPlain("timetable week geometry, the same events back to back", turns.peer, " ms", 3);
    qm::bench::reportAtMost("timetable geometry ratio, overlapping over back to back", turns.ratio, kRatioTarget,
                            "x");
    return qm::bench::summary();
}
