#include "bench_figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace qm::bench {

namespace {

std::vector<double> sorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

std::string number(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

struct Tally
{
    int met = 0;
    std::vector<std::string> missed;
};

Tally& tally()
{
    static Tally t;
    return t;
}

bool report(const std::string& what, const std::string& value, bool met, const char* bound, double limit,
            const std::string& unit, int decimals)
{
    // The limit is printed with as few places as it needs.
    std::string shown = number(limit, decimals);
    while (shown.find('.') != std::string::npos && (shown.back() == '0' || shown.back() == '.'))
        shown.pop_back();
    std::printf("%s: %s; target %s %s%s: %s\n", what.c_str(), value.c_str(), bound, shown.c_str(), unit.c_str(),
                met ? "met" : "missed");
    std::fflush(stdout);
    if (met)
        ++tally().met;
    else
        tally().missed.push_back(what);
    return met;
}

} // namespace

double Samples::median() const
{
    if (values.empty()) return 0;
    const auto s = sorted(values);
    const std::size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

double Samples::low() const
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Samples::high() const
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double Samples::percentile(double percent) const
{
    if (values.empty()) return 0;
    const auto s = sorted(values);
    const auto rank = std::size_t(std::ceil(percent / 100.0 * double(s.size())));
    return s[std::clamp<std::size_t>(rank, 1, s.size()) - 1];
}

std::string Samples::text(const std::string& unit, int decimals) const
{
    if (values.empty()) return "no samples";
    if (values.size() == 1) return number(values.front(), decimals) + unit + " (one sample)";
    return number(median(), decimals) + unit + " (median of " + std::to_string(values.size()) + ", " +
           number(low(), decimals) + " to " + number(high(), decimals) + ")";
}

Samples Turns::speedup() const
{
    Samples out;
    for (std::size_t i = 0; i < std::min(ours.count(), peer.count()); ++i)
        if (ours.values[i] > 0) out.add(peer.values[i] / ours.values[i]);
    return out;
}

Turns alternate(int turns, const std::function<double()>& ours, const std::function<double()>& peer,
                int warmups)
{
    for (int i = 0; i < warmups; ++i) {
        ours();
        peer();
    }
    Turns out;
    for (int i = 0; i < turns; ++i) {
        // Which side goes first changes every turn, so neither always runs on the other's leavings.
        const bool oursFirst = i % 2 == 0;
        const double a = oursFirst ? ours() : peer();
        const double b = oursFirst ? peer() : ours();
        const double o = oursFirst ? a : b;
        const double p = oursFirst ? b : a;
        if (o < 0 || p < 0) continue;
        out.ours.add(o);
        out.peer.add(p);
        if (p > 0) out.ratio.add(o / p);
    }
    return out;
}

Samples timesMs(int count, const std::function<void()>& fn, int warmups)
{
    for (int i = 0; i < warmups; ++i)
        fn();
    Samples out;
    for (int i = 0; i < count; ++i) {
        const long long start = steadyNs();
        fn();
        out.add(msSince(start));
    }
    return out;
}

long long steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double msSince(long long startNs) { return double(steadyNs() - startNs) / 1e6; }

long long threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

double cpuMsSince(long long startNs) { return double(threadCpuNs() - startNs) / 1e6; }

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

long settledResidentKiB()
{
    malloc_trim(0);
    return residentKiB();
}

void runEventLoop()
{
    // A nested loop delivers what was posted outside any loop (a bench's main has none running),
    // deferred deletions included; the explicit pass takes those posted from inside this one.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool spinUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

bool reportAtMost(const std::string& what, const Samples& value, double limit, const std::string& unit,
                  int decimals)
{
    return report(what, value.text(unit, decimals), !value.empty() && value.median() <= limit, "<=", limit,
                  unit, decimals);
}

bool reportAtLeast(const std::string& what, const Samples& value, double limit, const std::string& unit,
                   int decimals)
{
    return report(what, value.text(unit, decimals), !value.empty() && value.median() >= limit, ">=", limit,
                  unit, decimals);
}

bool reportValueAtMost(const std::string& what, double value, double limit, const std::string& unit,
                       int decimals)
{
    return report(what, number(value, decimals) + unit, value <= limit, "<=", limit, unit, decimals);
}

void reportPlain(const std::string& what, const Samples& value, const std::string& unit, int decimals)
{
    std::printf("%s: %s\n", what.c_str(), value.text(unit, decimals).c_str());
    std::fflush(stdout);
}

bool runMicroBenchmarksOnly(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    const std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "all") return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

int summary()
{
    const Tally& t = tally();
    std::printf("targets: %d met, %zu missed\n", t.met, t.missed.size());
    for (const std::string& what : t.missed)
        std::printf("  missed: %s\n", what.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace qm::bench
