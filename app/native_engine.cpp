// The native form of the entry point (app/app_entry.h) over Qt: what a host without Qt (the
// Windows host program) calls. The engine is this library's QApplication, made on the host's
// thread and driven by the host's message pump; its view is the application's root container,
// a native child of the host's window.
#include "app/app_entry.h"
#include "app/core/platform/desktop_motion.h"
#include "mascot/reduced_motion.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#endif

struct QmPluginRegistrar
{
    std::string name;
    bool registered = false;
};

struct QmEngine
{
    QPointer<QWidget> root;
    std::unique_ptr<QWindow> hostWindow; // the host's window as Qt sees it (not owned by Qt)
    QmFrameCallback frameCallback = nullptr;
    void* frameContext = nullptr;
    bool framePending = false;
    std::vector<std::unique_ptr<QmPluginRegistrar>> registrars;
    QObject* firstPaintWatch = nullptr;
};

namespace {

// How often deletions that objects asked for (deleteLater) run: the host's pump is not a Qt
// event loop, and Qt holds those back until one runs.
constexpr int kDeferredDeleteIntervalMs = 250;

// The arguments the QApplication is made with must live as long as it does.
struct ApplicationArguments
{
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    int count = 0;
};

// Whether this library made the QApplication (a host without Qt), and how many engines run.
bool g_ownsApplication = false;
int g_engines = 0;
// The last creation handed this start's link to the copy already running.
bool g_handedOver = false;

ApplicationArguments& applicationArguments()
{
    static ApplicationArguments arguments;
    return arguments;
}

// Makes the QApplication on this thread unless there is one. It lives until the process ends:
// destroying it while the host's process shuts down would run Qt's teardown under the loader.
void ensureApplication(const QmEngineProject& project)
{
    if (QCoreApplication::instance()) return;
    ApplicationArguments& arguments = applicationArguments();
    arguments.texts.assign(1, "app");
    for (int i = 0; i < project.argc; ++i)
        arguments.texts.emplace_back(project.argv[i] ? project.argv[i] : "");
    for (std::string& text : arguments.texts)
        arguments.pointers.push_back(text.data());
    arguments.pointers.push_back(nullptr);
    arguments.count = static_cast<int>(arguments.texts.size());
    auto* application = new QApplication(arguments.count, arguments.pointers.data());
    g_ownsApplication = true;
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    auto* deferredDeletes = new QTimer(application);
    QObject::connect(deferredDeletes, &QTimer::timeout,
                     [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    deferredDeletes->start(kDeferredDeleteIntervalMs);
}

void finishFrame(QmEngine* engine)
{
    engine->framePending = false;
    QmFrameCallback callback = engine->frameCallback;
    void* context = engine->frameContext;
    engine->frameCallback = nullptr;
    engine->frameContext = nullptr;
    if (callback) callback(context);
}

// Renders the whole view once, off screen (the host's window is still hidden, so nothing would
// be exposed), then reports the frame.
void scheduleFrame(QmEngine* engine)
{
    if (engine->framePending || !engine->root) return;
    engine->framePending = true;
    // After the layout requests and paints that are already queued.
    QTimer::singleShot(0, engine->root, [engine] {
        if (engine->root) (void)engine->root->grab();
        finishFrame(engine);
    });
}

// Reports a frame after the view's own paints too (once it is on screen).
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* watched, QmEngine* engine) : QObject(watched), _engine(engine)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && _engine->frameCallback) scheduleFrame(_engine);
        return false;
    }

private:
    QmEngine* _engine;
};

QmEngine* create(void* parentWindow, const QmEngineProject* project, int width, int height)
{
    g_handedOver = false;
    if (!project) return nullptr;
    ensureApplication(*project);
    auto engine = std::make_unique<QmEngine>();
    auto* root = new QWidget(nullptr, Qt::FramelessWindowHint);
    root->setObjectName(QStringLiteral("hostContent"));
    root->resize(width, height);
    engine->root = root;
    if (parentWindow) {
        engine->hostWindow.reset(QWindow::fromWinId(reinterpret_cast<WId>(parentWindow)));
        if (!engine->hostWindow) {
            delete root;
            return nullptr;
        }
        root->winId(); // a native window of its own, to be parented to the host's
        root->windowHandle()->setParent(engine->hostWindow.get());
    }
    const int started = qm_app_main(project->argc, project->argv, root);
    // A start whose link went to the copy already running makes no engine: nothing is shown,
    // and handedOver tells the host that this is no failure.
    if (started != 0) {
        g_handedOver = started == QM_APP_HANDED_OVER;
        delete root;
        return nullptr;
    }
    engine->firstPaintWatch = new PaintWatch(root, engine.get());
    root->show();
    ++g_engines;
    return engine.release();
}

void* viewWindow(QmEngine* engine)
{
    return engine && engine->root ? reinterpret_cast<void*>(engine->root->winId()) : nullptr;
}

void setNextFrameCallback(QmEngine* engine, QmFrameCallback callback, void* context)
{
    engine->frameCallback = callback;
    engine->frameContext = context;
}

void forceRedraw(QmEngine* engine)
{
    if (!engine->root) return;
    engine->root->update();
    scheduleFrame(engine);
}

// Qt handles the messages of its own windows; the host's window has nothing for it.
int handleTopLevelMessage(QmEngine*, void*, uint32_t, uintptr_t, intptr_t, intptr_t*) { return 0; }

void reloadSystemFonts(QmEngine*)
{
    QEvent changed(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
}

QmPluginRegistrar* registrarForPlugin(QmEngine* engine, const char* pluginName)
{
    const std::string name = pluginName ? pluginName : "";
    for (const auto& registrar : engine->registrars)
        if (registrar->name == name) return registrar.get();
    engine->registrars.push_back(std::make_unique<QmPluginRegistrar>(QmPluginRegistrar{name}));
    return engine->registrars.back().get();
}

void registerPlugin(QmPluginRegistrar* registrar)
{
    if (registrar) registrar->registered = true;
}

void resyncOutputStreams()
{
#if defined(_WIN32)
    // A runtime of this library's own (not shared with the host) still has no streams.
    if (_fileno(stdout) < 0) (void)std::freopen("CONOUT$", "w", stdout);
    if (_fileno(stderr) < 0) (void)std::freopen("CONOUT$", "w", stderr);
#endif
    std::ios::sync_with_stdio(true);
}

void release(QmEngine* engine)
{
    if (!engine) return;
    delete engine->root.data(); // its native window goes with it
    engine->hostWindow.reset();
    delete engine;
    if (--g_engines > 0 || !g_ownsApplication) return;
    // The last engine of a host without Qt: the application's quit path runs (queued writes
    // reach the disk), as it does when a Qt event loop ends.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    qm_app_end();
}

int handedOver() { return g_handedOver ? 1 : 0; }

void setReducedMotion(int32_t reduced) { qm::setPlatformReducedMotion(qm::reducedMotionFromHost(reduced)); }

const QmEngineFunctions kEngineFunctions = {
    sizeof(QmEngineFunctions),
    &create,
    &viewWindow,
    &setNextFrameCallback,
    &forceRedraw,
    &handleTopLevelMessage,
    &reloadSystemFonts,
    &registrarForPlugin,
    &registerPlugin,
    &resyncOutputStreams,
    &release,
    &handedOver,
    &setReducedMotion,
};

} // namespace

QM_APP_EXPORT const QmEngineFunctions* qm_engine_functions(void) { return &kEngineFunctions; }
