// What every benchmark program shares: samples summed up as their median and spread, the client's
// way and its peer measured in turns, resident memory from a settled heap, the event loop run
// between screens, and one line per figure that says whether its target is met.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qm::bench {

// The samples of one figure: the median is the figure, the lowest and highest its spread.
struct Samples
{
    std::vector<double> values;

    void add(double value) { values.push_back(value); }
    bool empty() const { return values.empty(); }
    std::size_t count() const { return values.size(); }
    double median() const;
    double low() const;
    double high() const;
    // The value below which `percent` of the samples lie (nearest rank).
    double percentile(double percent) const;
    // "12.30 ms (median of 9, 11.80 to 13.10)" for the unit " ms", with `decimals` places.
    std::string text(const std::string& unit, int decimals = 2) const;
};

// The client's way and its peer, one sample of each per turn: a change of the machine's load
// during the run falls on both alike. `ratio` holds each turn's ours / peer.
struct Turns
{
    Samples ours;
    Samples peer;
    Samples ratio;
    // Each turn's peer / ours: how many times faster ours is, when the samples are times.
    Samples speedup() const;
};

// Runs `warmups` unmeasured turns, then `turns` measured ones; each function gives its sample
// (a time, a size) and a negative value when it failed, which leaves that turn out.
Turns alternate(int turns, const std::function<double()>& ours, const std::function<double()>& peer,
                int warmups = 1);

// Calls `fn` `count` times after `warmups` unmeasured calls; the milliseconds of each call.
Samples timesMs(int count, const std::function<void()>& fn, int warmups = 1);

// Wall time: milliseconds since `startNs` of steadyNs().
long long steadyNs();
double msSince(long long startNs);
// The calling thread's time on a processor: milliseconds since `startNs` of threadCpuNs(). For
// work done on one thread alone it is the wall time of a quiet machine: time the thread waits
// while other processes run is left out (on a loaded machine the wall time is that plus noise).
long long threadCpuNs();
double cpuMsSince(long long startNs);

// The process's resident memory now, in KiB (0 when it cannot be read).
long residentKiB();
// The resident memory once the allocator has handed back what it holds free: the base a measured
// pass grows from (call it after the warm-up, before the pass).
long settledResidentKiB();

// Runs the event loop once round: what is posted is delivered, and widgets and objects handed to
// deleteLater() are deleted, as between two user actions in the app.
void runEventLoop();

// Runs the event loop until `done` holds; false when `limitMs` passed first.
bool spinUntil(const std::function<bool()>& done, int limitMs = 20'000);

// One line "<what>: <value><unit> (<spread>); target <= <limit><unit>: met" (or "missed");
// gives whether the target is met. A figure with no samples is missed.
bool reportAtMost(const std::string& what, const Samples& value, double limit, const std::string& unit,
                  int decimals = 2);
bool reportAtLeast(const std::string& what, const Samples& value, double limit, const std::string& unit,
                   int decimals = 2);
// The same for a single value (a count, a memory growth).
bool reportValueAtMost(const std::string& what, double value, double limit, const std::string& unit,
                       int decimals = 1);
// A figure shown for comparison, without a target.
void reportPlain(const std::string& what, const Samples& value, const std::string& unit, int decimals = 2);

// Reads the Google Benchmark flags. When --benchmark_filter names cases, runs only those (the
// program's micro cases, for profiling one path) and gives true: the program then ends without
// its figures. Otherwise the figures follow.
bool runMicroBenchmarksOnly(int* argc, char** argv);

// What the program's targets came to, as the last line: "N targets met, M missed".
// Gives the process exit status: 0 either way (a missed figure is a finding, not a crash).
int summary();

} // namespace qm::bench
