// Start-up figures, each measured in fresh processes:
// - the host program from process start to its first painted frame, and its peak resident
//   memory at the idle first screen;
// - the application library with every registration, from process start to the first painted
//   frame of "/login" (where a signed-out start lands), and its resident memory after 5 s idle,
//   each also as a ratio to a bare QApplication showing one QWidget, measured in the same run.
// Targets to keep as the app grows: <= 250 ms and <= 1.5x the bare start to "/login";
// <= 60 MB and <= 2x the bare memory.
#include "app/app_entry.h"
#include "platform/state/navigator.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kIdleMs = 5000;
constexpr int kChildLimitMs = 60000;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
const char* const kChildFlag = "--startup-child=";

struct Figures
{
    double wallMs = 0;       // process start to the first-frame line, seen from outside
    double firstFrameMs = 0; // the process's own count from main() to the first frame
    double peakRssKiB = 0;
};

double valueAfter(const QByteArray& out, const QByteArray& key)
{
    const qsizetype at = out.indexOf(key);
    if (at < 0) return -1;
    const qsizetype end = out.indexOf('\n', at);
    return out.mid(at + key.size(), end - at - key.size()).trimmed().toDouble();
}

// Runs `program` with `arguments` until it prints "<rssKey>…\n"; the wall time is taken when
// "<frameKey>" appears.
Figures runOnce(const QString& program, const QStringList& arguments, const QByteArray& frameKey,
                const QByteArray& rssKey, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray out;
    Figures f;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        process.waitForReadyRead(50);
        out += process.readAllStandardOutput();
        if (f.wallMs == 0 && out.contains(frameKey)) f.wallMs = double(timer.nsecsElapsed()) / 1e6;
        if (out.contains(rssKey) && out.endsWith('\n')) break;
        if (timer.elapsed() > kChildLimitMs) break;
    }
    process.kill();
    process.waitForFinished(10000);
    f.firstFrameMs = valueAfter(out, frameKey);
    f.peakRssKiB = valueAfter(out, rssKey);
    return f;
}

QProcessEnvironment offscreenEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!home.isEmpty()) {
        // A fresh profile: nothing stored, so the start is cold and signed out.
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    }
    return env;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_HostStartToFirstFrame(benchmark::State& state)
{
    double wall = 0, firstFrame = 0, peak = 0;
    int runs = 0;
    QProcessEnvironment env = offscreenEnvironment({});
    env.insert(QStringLiteral("QM_HOST_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    for (auto _ : state) {
        const Figures f =
            runOnce(QStringLiteral(QM_HOST_PROGRAM), {}, "first_frame_ms=", "peak_rss_kib=", env);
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

// The application start against a bare Qt window, alternating, each in a fresh process.
void BM_ColdStartToLoginAgainstBareWindow(benchmark::State& state)
{
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> appMs, bareMs, appRss, bareRss;
    for (auto _ : state) {
        QTemporaryDir home;
        const QProcessEnvironment env = offscreenEnvironment(home.path());
        const Figures bare = runOnce(self, {QString::fromLatin1(kChildFlag) + QStringLiteral("bare")},
                                            "frame_ms=", "idle_rss_kib=", env);
        const Figures app = runOnce(self, {QString::fromLatin1(kChildFlag) + QStringLiteral("app")},
                                           "frame_ms=", "idle_rss_kib=", env);
        if (app.firstFrameMs < 0 || bare.firstFrameMs < 0 || app.peakRssKiB < 0 || bare.peakRssKiB < 0) {
            state.SkipWithError("a start did not report its frame or its memory");
            return;
        }
        state.SetIterationTime(app.wallMs / 1000.0);
        appMs.push_back(app.wallMs);
        bareMs.push_back(bare.wallMs);
        appRss.push_back(app.peakRssKiB);
        bareRss.push_back(bare.peakRssKiB);
    }
    const double app = median(appMs), bare = median(bareMs);
    const double rss = median(appRss), bareRssKiB = median(bareRss);
    state.counters["login_frame_ms"] = app;
    state.counters["bare_frame_ms"] = bare;
    state.counters["start_ratio"] = bare > 0 ? app / bare : 0;
    state.counters["idle_rss_MB"] = rss / 1024.0;
    state.counters["bare_rss_MB"] = bareRssKiB / 1024.0;
    state.counters["rss_ratio"] = bareRssKiB > 0 ? rss / bareRssKiB : 0;
    std::printf(
        "cold start to \"/login\": %.0f ms (bare window %.0f ms, %.2fx); idle memory after 5 s: %.1f MB "
        "(bare window %.1f MB, %.2fx)\n",
        app, bare, bare > 0 ? app / bare : 0, rss / 1024.0, bareRssKiB / 1024.0,
        bareRssKiB > 0 ? rss / bareRssKiB : 0);
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Prints the first frame and, 5 s later, the resident memory; then ends.
void reportIdle(QElapsedTimer* sinceMain)
{
    std::printf("frame_ms=%lld\n", static_cast<long long>(sinceMain->elapsed()));
    std::fflush(stdout);
    QTimer::singleShot(kIdleMs, qApp, [] {
        std::printf("idle_rss_kib=%ld\n", residentKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QElapsedTimer* sinceMain) : _sinceMain(sinceMain) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!_seen && event->type() == QEvent::Paint) {
            _seen = true;
            QTimer::singleShot(0, qApp, [this] { reportIdle(_sinceMain); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer* _sinceMain;
    bool _seen = false;
};

int runChild(const QByteArray& mode, int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication application(argc, argv);
    QWidget window;
    window.resize(kWindowWidth, kWindowHeight);
    if (mode == "bare") {
        FirstPaint watcher(&sinceMain);
        window.installEventFilter(&watcher);
        window.show();
        return application.exec();
    }
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (qm_app_main(0, nullptr, &window) != 0) return 1;
    qm::Navigator* navigator = qm::Navigator::instance();
    if (!navigator) return 1;
    QObject::connect(navigator, &qm::Navigator::pageReady, navigator,
                     [&sinceMain](QWidget*, const QString& path) {
                         static bool seen = false;
                         if (seen || !path.startsWith(QStringLiteral("/login"))) return;
                         seen = true;
                         reportIdle(&sinceMain);
                     });
    window.show();
    return application.exec();
}

} // namespace

BENCHMARK(BM_HostStartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToLoginAgainstBareWindow)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kChildFlag, std::strlen(kChildFlag)) == 0)
            return runChild(QByteArray(argv[i] + std::strlen(kChildFlag)), argc, argv);
    }
    // The benchmark driver needs an application object for its own path only.
    QCoreApplication driver(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
