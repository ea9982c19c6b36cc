#include "host/host_startup.h"
#include "app/app_entry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace qm::host {

namespace {

constexpr int kWindowX = 10;
constexpr int kWindowY = 10;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

using AppMain = int (*)(int, const char* const*, QWidget*);
using OpenRoute = void (*)(const char*);
using AppEnd = void (*)();

// Calls `onFirstFrame` once, right after the watched widget finished its first paint.
class FirstFrameWatcher : public QObject
{
public:
    FirstFrameWatcher(QWidget* watched, std::function<void()> onFirstFrame)
        : QObject(watched), _onFirstFrame(std::move(onFirstFrame))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && _onFirstFrame) {
            object->removeEventFilter(this);
            auto callback = std::move(_onFirstFrame);
            _onFirstFrame = nullptr;
            // Run after the paint (and the flush that follows it) has finished.
            QTimer::singleShot(0, object, std::move(callback));
        }
        return false;
    }

private:
    std::function<void()> _onFirstFrame;
};

long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

bool platformPluginInstalled(const QString& name)
{
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    const QStringList found =
        dir.entryList({QStringLiteral("libq%1.so").arg(name), QStringLiteral("q%1.dll").arg(name)});
    return !found.isEmpty();
}

} // namespace

std::string platformProblem()
{
#if defined(_WIN32)
    return {};
#else
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    if (!requested.isEmpty()) {
        const QString name = QString::fromLocal8Bit(requested).section(QLatin1Char(':'), 0, 0);
        if (platformPluginInstalled(name)) return {};
        return "the display platform \"" + name.toStdString() +
               "\" named by QT_QPA_PLATFORM is not installed";
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return "there is no display (DISPLAY and WAYLAND_DISPLAY are unset); "
               "set QT_QPA_PLATFORM=offscreen to run without one";
    }
    return {};
#endif
}

HostOptions optionsFromEnvironment(int argc, char** argv)
{
    HostOptions options;
    for (int i = 1; i < argc; ++i)
        options.appArguments.emplace_back(QString::fromLocal8Bit(argv[i]).toUtf8().toStdString());
    options.exitAfterFirstFrame = !qEnvironmentVariableIsEmpty("QM_HOST_EXIT_AFTER_FIRST_FRAME");
    options.shotPath = qEnvironmentVariable("QM_SHOT").toStdString();
    options.shotRoute = qEnvironmentVariable("QM_SHOT_ROUTE").toStdString();
    bool ok = false;
    const int settle = qEnvironmentVariableIntValue("QM_SHOT_SETTLE_MS", &ok);
    if (ok && settle >= 0) options.shotSettleMs = settle;
    return options;
}

int runHost(int argc, char** argv, const HostOptions& options)
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    const std::string problem = platformProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "app: cannot open a window: %s\n", problem.c_str());
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));

    const QString libraryPath = QCoreApplication::applicationDirPath() + QStringLiteral("/data/app.so");
    QLibrary library(libraryPath);
    if (!library.load()) {
        std::fprintf(stderr, "app: cannot load %s: %s\n", qPrintable(libraryPath),
                     qPrintable(library.errorString()));
        return 1;
    }
    auto appMain = reinterpret_cast<AppMain>(library.resolve(QM_APP_MAIN_SYMBOL));
    auto openRoute = reinterpret_cast<OpenRoute>(library.resolve(QM_APP_OPEN_ROUTE_SYMBOL));
    auto appEnd = reinterpret_cast<AppEnd>(library.resolve(QM_APP_END_SYMBOL));
    if (!appMain) {
        std::fprintf(stderr, "app: %s has no entry point %s\n", qPrintable(libraryPath), QM_APP_MAIN_SYMBOL);
        return 1;
    }

    QWidget window;
    window.setObjectName(QStringLiteral("hostWindow"));
    window.setWindowTitle(QStringLiteral("Quillmere"));
    window.setGeometry(kWindowX, kWindowY, kWindowWidth, kWindowHeight);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* container = new QWidget(&window);
    container->setObjectName(QStringLiteral("hostContent"));
    layout->addWidget(container);

    std::vector<const char*> arguments;
    arguments.reserve(options.appArguments.size());
    for (const std::string& a : options.appArguments)
        arguments.push_back(a.c_str());
    const int started = appMain(static_cast<int>(arguments.size()), arguments.data(), container);
    if (started == QM_APP_HANDED_OVER) return 0; // the running copy opens the link
    if (started != 0) {
        std::fprintf(stderr, "app: the application library did not start\n");
        return 1;
    }

    // The window becomes visible only once its content has painted: until then it is shown
    // fully transparent, since a hidden widget never paints.
    QPointer<QWidget> windowGuard(&window);
    new FirstFrameWatcher(container, [&, windowGuard]() {
        if (!windowGuard) return;
        if (window.windowOpacity() < 1.0) window.setWindowOpacity(1.0);
        const qint64 firstFrameMs = sinceStart.elapsed();
        if (options.exitAfterFirstFrame) {
            std::printf("first_frame_ms=%lld\n", static_cast<long long>(firstFrameMs));
            std::fflush(stdout);
            // Let the idle first screen settle before reading the peak resident size.
            QTimer::singleShot(300, &window, [] {
                std::printf("peak_rss_kib=%ld\n", peakResidentKiB());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
            return;
        }
        if (!options.shotPath.empty()) {
            if (openRoute && !options.shotRoute.empty()) openRoute(options.shotRoute.c_str());
            QTimer::singleShot(options.shotSettleMs, &window, [&] {
                const QString path = QString::fromStdString(options.shotPath);
                QDir().mkpath(QFileInfo(path).absolutePath());
                const bool saved = window.grab().save(path);
                if (!saved) std::fprintf(stderr, "app: could not write %s\n", qPrintable(path));
                QCoreApplication::exit(saved ? 0 : 1);
            });
        }
    });
    // Platforms without window opacity (offscreen) have nothing to hide: nothing is on a screen.
    const bool canFade = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canFade) window.setWindowOpacity(0.0);
    window.show();

    const int code = QApplication::exec();
    // The window and its content go before the library that owns their code, then the library's
    // services, while the application object is still whole.
    delete container;
    if (appEnd) appEnd();
    return code;
}

} // namespace qm::host
