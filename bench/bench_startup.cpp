// Start-up figures of the host program: from process start to the first painted frame
// (offscreen), and the peak resident memory at the idle first screen.
// Targets to keep as the app grows: <= 250 ms to first frame, <= 60 MB peak resident memory.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

namespace {

struct Figures
{
    double wallMs = 0;      // process start to the first-frame line, seen from outside
    double firstFrameMs = 0; // host's own count from main() to the first frame
    double peakRssKiB = 0;
};

double valueAfter(const QByteArray& out, const QByteArray& key)
{
    const qsizetype at = out.indexOf(key);
    if (at < 0) return -1;
    const qsizetype end = out.indexOf('\n', at);
    return out.mid(at + key.size(), end - at - key.size()).trimmed().toDouble();
}

Figures startOnce()
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QM_HOST_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(QM_HOST_PROGRAM), {});
    QByteArray out;
    Figures f;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
        if (f.wallMs == 0 && out.contains("first_frame_ms=")) f.wallMs = double(timer.nsecsElapsed()) / 1e6;
        if (out.contains("peak_rss_kib=") && out.endsWith('\n')) break;
        if (timer.elapsed() > 30000) break;
    }
    process.waitForFinished(10000);
    f.firstFrameMs = valueAfter(out, "first_frame_ms=");
    f.peakRssKiB = valueAfter(out, "peak_rss_kib=");
    return f;
}

void BM_HostStartToFirstFrame(benchmark::State& state)
{
    double wall = 0, firstFrame = 0, peak = 0;
    int runs = 0;
    for (auto _ : state) {
        const Figures f = startOnce();
        if (f.firstFrameMs < 0) {
            state.SkipWithError("the host did not report a first frame");
            return;
        }
        state.SetIterationTime(f.wallMs / 1000.0);
        wall += f.wallMs;
        firstFrame += f.firstFrameMs;
        peak = std::max(peak, f.peakRssKiB);
        ++runs;
    }
    state.counters["wall_to_first_frame_ms"] = wall / runs;
    state.counters["host_first_frame_ms"] = firstFrame / runs;
    state.counters["peak_rss_MB"] = peak / 1024.0;
}

} // namespace

BENCHMARK(BM_HostStartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
