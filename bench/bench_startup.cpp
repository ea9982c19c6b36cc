// Start-up figures, each measured in fresh processes:
// - the host program from process start to its first painted frame, and its peak resident
//   memory at the idle first screen;
// - the application library with every registration, from process start to the first painted
//   frame of "/login" (where a signed-out start lands), and its resident memory after 5 s idle,
//   each also as a ratio to a bare QApplication showing one QWidget, measured in the same run.
// The two starts take turns (41 of each to the first frame, 7 of each for the idle memory, the side
// that goes first changing every turn), so a change of the machine's load falls on both alike;
// medians and spreads are printed.
// Every measured start, the host's included, begins in one stated state:
// - a fresh, empty profile (HOME and the XDG folders in a new temporary folder): nothing stored,
//   so the start is signed out and finds no device database;
// - every file a start maps (the libraries, the Qt plugins, the fonts and the font caches) in the
//   page cache: after one unmeasured start of each kind, each is read through again before each
//   measured start, whatever other work on the machine evicted in between;
// - this build's own files (the application library, the host, this program) in the page cache
//   as single pages: written back, dropped and read again without read-ahead once, before the
//   measured starts. A file fresh from the linker, or read with read-ahead, sits in the cache in
//   large blocks, and a start that maps it counts as resident the whole block around each page
//   it touches: the same library measured from 58 to 65 MB by how it had come into the cache.
// The host's peak in the user's own home, the cache as found (the figure before the state was
// fixed), is printed beside for comparison. Targets to keep as the app grows: the host <= 250 ms
// to its first frame and <= 60 MB peak; "/login" <= 1.5x the bare start; idle memory <= 60 MB and
// <= 2x the bare memory.
#include "app/app_entry.h"
#include "bench_figures.h"
#include "platform/state/navigator.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kIdleMs = 5000;
constexpr int kHostRuns = 5;
// The starts to the first frame take 41 turns (a start is over once its frame is reported); the
// resident memory, read 5 s after the frame, 7 turns of its own. With 15 turns of both at once the
// ratio's median moved from 1.20x to 1.52x between two runs on a quiet machine (each run's spread
// 0.7 to 4.9): the host takes these cores away at times, and a median of 15 did not hold.
constexpr int kTurns = 41;
constexpr int kMemoryTurns = 7;
constexpr double kHostFrameTargetMs = 250;
constexpr double kMemoryTargetMB = 60;
constexpr double kStartRatioTarget = 1.5;
constexpr double kMemoryRatioTarget = 2.0;
constexpr int kChildLimitMs = 60000;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
const char* const kChildFlag = "--startup-child=";

struct Figures
{
    double wallMs = 0;       // process start to the first-frame line, seen from outside
    double firstFrameMs = 0; // the process's own count from main() to the first frame
    double peakRssKiB = 0;
    QStringList mappedFiles; // what the start had mapped, as its "mapped_file=" lines list
};

const QByteArray kMappedKey = "mapped_file=";

QStringList mappedFilesIn(const QByteArray& out)
{
    QStringList files;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith(kMappedKey)) files << QString::fromLocal8Bit(line.mid(kMappedKey.size()));
    }
    return files;
}

// Reads every file through, so that its pages are in the page cache.
void readThrough(const QStringList& files)
{
    std::vector<char> buffer(1 << 20);
    for (const QString& path : files) {
        if (!QFileInfo(path).isFile()) continue; // no device, no shared memory
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        while (file.read(buffer.data(), qint64(buffer.size())) > 0) {
        }
    }
}

// Puts one of this build's files into the page cache as single pages (see the top of the file).
void settleAsSinglePages(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    // Only written-back pages can be dropped.
    (void)::fdatasync(fd);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

// The files of `mapped` that this build made: those below the folder of the program's build.
QStringList buildFiles(const QStringList& mapped)
{
    const QString root = QFileInfo(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    QStringList ours;
    for (const QString& file : mapped) {
        if (QFileInfo(file).absoluteFilePath().startsWith(root)) ours << file;
    }
    return ours;
}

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
    f.mappedFiles = mappedFilesIn(out);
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

// Starts of the host program in `env`, each after `before`.
void hostStartsIn(const QProcessEnvironment& base, bool freshProfile, const std::function<void()>& before,
                  qm::bench::Samples& wall, qm::bench::Samples& firstFrame, qm::bench::Samples& peakMB)
{
    for (int i = 0; i < kHostRuns; ++i) {
        before();
        QTemporaryDir home;
        QProcessEnvironment env = freshProfile ? offscreenEnvironment(home.path()) : base;
        env.insert(QStringLiteral("QM_HOST_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        const Figures f =
            runOnce(QStringLiteral(QM_HOST_PROGRAM), {}, "first_frame_ms=", "peak_rss_kib=", env);
        if (f.firstFrameMs < 0 || f.peakRssKiB < 0) {
            std::printf("the host did not report a first frame\n");
            return;
        }
        wall.add(f.wallMs);
        firstFrame.add(f.firstFrameMs);
        peakMB.add(f.peakRssKiB / 1024.0);
    }
}

// The host program's own start, several times, in the stated state; then in the user's own home
// with the cache as found.
void hostStarts(const QStringList& mapped)
{
    qm::bench::Samples wall, firstFrame, peakMB;
    hostStartsIn({}, true, [&] { readThrough(mapped); }, wall, firstFrame, peakMB);
    qm::bench::Samples homeWall, homeFirstFrame, homePeakMB;
    hostStartsIn(offscreenEnvironment({}), false, [] {}, homeWall, homeFirstFrame, homePeakMB);
    qm::bench::reportAtMost("host start to its first frame, seen from outside", wall, kHostFrameTargetMs, " ms",
                            0);
    qm::bench::reportPlain("host start to its first frame, its own count", firstFrame, " ms", 0);
    qm::bench::reportAtMost("host peak resident memory at its first screen", peakMB, kMemoryTargetMB, " MB", 1);
    qm::bench::reportPlain("host peak resident memory in the user's own home, the cache as found", homePeakMB,
                           " MB", 1);
}

// One start of the application (`mode` "app") or of the bare window ("bare") in a fresh process
// and profile, after every file in `mapped` was read through, until it prints `endKey`'s line.
Figures startUntil(const char* mode, const QStringList& mapped, const QByteArray& endKey)
{
    readThrough(mapped);
    QTemporaryDir home;
    return runOnce(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(kChildFlag) + QString::fromLatin1(mode)}, "frame_ms=", endKey,
                   offscreenEnvironment(home.path()));
}

// A start until its idle memory is read; adds the files it mapped.
Figures childStart(const char* mode, QStringList& mapped)
{
    Figures f = startUntil(mode, mapped, "idle_rss_kib=");
    for (const QString& file : f.mappedFiles) {
        if (!mapped.contains(file)) mapped << file;
    }
    return f;
}

// A start to its first frame only: the process is ended once it reports the frame.
double frameOnlyStart(const char* mode, const QStringList& mapped)
{
    const Figures f = startUntil(mode, mapped, "frame_ms=");
    return f.firstFrameMs < 0 ? -1.0 : f.wallMs;
}

// The application start against a bare Qt window, in turns, each in a fresh process and profile:
// first the starts to the frame, then the starts whose memory is read when idle.
void coldStartsToLogin(QStringList& mapped)
{
    const qm::bench::Turns frames = qm::bench::alternate(
        kTurns, [&] { return frameOnlyStart("app", mapped); }, [&] { return frameOnlyStart("bare", mapped); },
        0);
    qm::bench::Samples appRss, bareRss;
    auto start = [&](const char* mode, qm::bench::Samples& rss) {
        const Figures f = childStart(mode, mapped);
        if (f.firstFrameMs < 0 || f.peakRssKiB < 0) return -1.0;
        rss.add(f.peakRssKiB / 1024.0);
        return f.wallMs;
    };
    qm::bench::alternate(
        kMemoryTurns, [&] { return start("app", appRss); }, [&] { return start("bare", bareRss); }, 0);
    if (frames.ours.empty() || appRss.count() == 0 || bareRss.count() == 0) {
        std::printf("a start did not report its frame or its memory\n");
        return;
    }
    qm::bench::Samples rssRatio;
    for (std::size_t i = 0; i < std::min(appRss.count(), bareRss.count()); ++i)
        rssRatio.add(appRss.values[i] / bareRss.values[i]);
    qm::bench::reportPlain("cold start to the first painted \"/login\"", frames.ours, " ms", 0);
    qm::bench::reportPlain("cold start of a bare window", frames.peer, " ms", 0);
    qm::bench::reportAtMost("cold start ratio, \"/login\" over the bare window", frames.ratio,
                            kStartRatioTarget, "x");
    qm::bench::reportAtMost("idle memory 5 s after \"/login\"", appRss, kMemoryTargetMB, " MB", 1);
    qm::bench::reportPlain("idle memory of the bare window", bareRss, " MB", 1);
    qm::bench::reportAtMost("idle memory ratio, \"/login\" over the bare window", rssRatio, kMemoryRatioTarget,
                            "x");
}

// The stated state of the top of the file: one unmeasured start of each kind (the files and fonts
// come into the page cache, and the list of files to read through before each start is taken),
// then this build's files as single pages. Gives the files to read through.
QStringList settleFiles()
{
    QStringList mapped;
    childStart("app", mapped);
    childStart("bare", mapped);
    QStringList ours = buildFiles(mapped);
    ours << QStringLiteral(QM_HOST_PROGRAM);
    for (const QString& file : ours)
        settleAsSinglePages(file);
    if (!mapped.contains(QStringLiteral(QM_HOST_PROGRAM))) mapped << QStringLiteral(QM_HOST_PROGRAM);
    return mapped;
}

// One "mapped_file=" line for each file the process has mapped.
void printMappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return;
    QSet<QByteArray> seen;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf(" /");
        if (slash < 0) continue;
        const QByteArray path = line.mid(slash + 1).trimmed();
        if (path.endsWith("(deleted)") || seen.contains(path)) continue;
        seen.insert(path);
        std::printf("%s%s\n", kMappedKey.constData(), path.constData());
    }
}

// The calling thread's processor time in ms.
double threadCpuMs()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6;
}

// The UI thread's processor time at the child's main(), for QM_BENCH_PHASES.
double g_cpuAtMain = 0;

// Prints the first frame and, 5 s later, the resident memory and the files mapped; then ends.
void reportIdle(QElapsedTimer* sinceMain)
{
    std::printf("frame_ms=%.2f\n", double(sinceMain->nsecsElapsed()) / 1e6);
    // The UI thread's own processor time up to the frame: the rest of frame_ms is waiting.
    if (qEnvironmentVariableIsSet("QM_BENCH_PHASES"))
        std::fprintf(stderr, "ui_cpu_ms=%.2f\n", threadCpuMs() - g_cpuAtMain);
    std::fflush(stdout);
    QTimer::singleShot(kIdleMs, qApp, [] {
        const long idleKiB = qm::bench::residentKiB();
        printMappedFiles();
        std::printf("idle_rss_kib=%ld\n", idleKiB);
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
    g_cpuAtMain = threadCpuMs();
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
    const qint64 qtReady = sinceMain.elapsed();
    if (qm_app_main(0, nullptr, &window) != 0) return 1;
    if (qEnvironmentVariableIsSet("QM_BENCH_PHASES"))
        std::fprintf(stderr, "qt_ready_ms=%lld app_main_ms=%lld\n", static_cast<long long>(qtReady),
                     static_cast<long long>(sinceMain.elapsed() - qtReady));
    qm::Navigator* navigator = qm::Navigator::instance();
    if (!navigator) return 1;
    if (qEnvironmentVariableIsSet("QM_BENCH_PHASES")) {
        QObject::connect(navigator, &qm::Navigator::pageReady, navigator, [&sinceMain](QWidget*, const QString& path) {
            std::fprintf(stderr, "ready %s at %lld\n", qPrintable(path), static_cast<long long>(sinceMain.elapsed()));
        });
        QObject::connect(navigator, &qm::Navigator::routeChanged, navigator, [&sinceMain](const QString&, const QString& path) {
            std::fprintf(stderr, "route %s at %lld\n", qPrintable(path), static_cast<long long>(sinceMain.elapsed()));
        });
    }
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

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kChildFlag, std::strlen(kChildFlag)) == 0)
            return runChild(QByteArray(argv[i] + std::strlen(kChildFlag)), argc, argv);
    }
    // The driver needs an application object for its own path only.
    QCoreApplication driver(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    QStringList mapped = settleFiles();
    hostStarts(mapped);
    coldStartsToLogin(mapped);
    return qm::bench::summary();
}
