#pragma once
// The C entry points the host program finds in the application library (data/app.so).
// The host makes the window and its content container; the application fills the container
// and owns everything it draws from then on.

#if defined(_WIN32)
#define QM_APP_EXPORT extern "C" __declspec(dllexport)
#else
#define QM_APP_EXPORT extern "C" __attribute__((visibility("default")))
#endif

class QWidget;

// Starts the application inside `container`. `argv` holds the host's command-line arguments
// after the program name, as UTF-8; the application does not interpret them.
// Returns 0 when start-up was set going, QM_APP_HANDED_OVER when this start's link went to the
// copy already running (the host ends quietly with exit code 0), other values when it could
// not start.
#define QM_APP_HANDED_OVER 3
QM_APP_EXPORT int qm_app_main(int argc, const char* const* argv, QWidget* container);

// Developer hook used by screenshots: opens `path` (UTF-8) as if navigated to.
QM_APP_EXPORT void qm_app_open_route(const char* path);

// Ends the application once the event loop has ended and the container is gone, while the
// application object still exists: queued writes reach the disk, every service closes (the
// chat's live stream with it) and what they posted on the way is delivered. The host calls it
// right after deleting the container, before the application object goes.
QM_APP_EXPORT void qm_app_end(void);

// Names of the entry points, for the host's symbol look-up.
#define QM_APP_MAIN_SYMBOL "qm_app_main"
#define QM_APP_OPEN_ROUTE_SYMBOL "qm_app_open_route"
#define QM_APP_END_SYMBOL "qm_app_end"

// ---------------------------------------------------------------------------------------------
// The native form, for a host without Qt (the Windows host program, host/win/). Plain C: no Qt
// types cross it. The host loads the library by its full path, asks it once for its engine
// table and reaches the engine only through that table. Windows are the platform's handles
// (an HWND on Windows) passed as void*.
#include <stdint.h>
#include <wchar.h>

extern "C" {

// What the engine runs: the engine project, built by the host from its own folder.
typedef struct QmEngineProject
{
    const wchar_t* assetsPath;     // "<program folder>\data\<asset folder>"
    const wchar_t* icuDataPath;    // "<program folder>\data\icudtl.dat"
    const wchar_t* appLibraryPath; // "<program folder>\data\app.so": this library
    const char* entryPoint;        // empty: the library's default entry point
    int argc;                      // the host's command-line arguments after the program name,
    const char* const* argv;       // as UTF-8; the application does not interpret them
    int32_t settings[3];           // 0: the engine's defaults
} QmEngineProject;

// The system's request for fewer animations, as the host hands it over (setReducedMotion).
#define QM_REDUCED_MOTION_UNKNOWN (-1) // the system does not say
#define QM_REDUCED_MOTION_OFF 0        // animations as usual
#define QM_REDUCED_MOTION_ON 1         // fewer animations

typedef struct QmEngine QmEngine;                   // an engine with its view (one per window)
typedef struct QmPluginRegistrar QmPluginRegistrar; // the engine's side of one native plugin
typedef void (*QmFrameCallback)(void* context);

typedef struct QmEngineFunctions
{
    // sizeof(QmEngineFunctions) as the library was built; the host refuses a smaller table.
    uint32_t structSize;
    // Starts the engine with the project and makes its view, a child window of `parentWindow`
    // of the given size in pixels. Null when either cannot be made.
    QmEngine* (*create)(void* parentWindow, const QmEngineProject* project, int width, int height);
    // The view's child window.
    void* (*viewWindow)(QmEngine* engine);
    // Calls `callback(context)` once, after the engine has produced its next complete frame.
    void (*setNextFrameCallback)(QmEngine* engine, QmFrameCallback callback, void* context);
    // Draws a new frame even when nothing changed.
    void (*forceRedraw)(QmEngine* engine);
    // Offers a message of the top-level window to the engine first. Non-zero when the engine
    // handled it; then `*result` is the message's result.
    int (*handleTopLevelMessage)(QmEngine* engine, void* window, uint32_t message, uintptr_t wparam,
                                 intptr_t lparam, intptr_t* result);
    // The system's fonts changed: the engine reads them again.
    void (*reloadSystemFonts)(QmEngine* engine);
    // The registrar of the named native plugin (never null for a running engine).
    QmPluginRegistrar* (*registrarForPlugin)(QmEngine* engine, const char* pluginName);
    // The host's native side of the registrar's plugin is present: the application may use it.
    void (*registerPlugin)(QmPluginRegistrar* registrar);
    // A console was attached after the library loaded: the engine points its output streams at it.
    void (*resyncOutputStreams)(void);
    // Shuts the engine down and destroys its view.
    void (*release)(QmEngine* engine);
    // Non-zero when the last `create` made no engine because this start's link went to the copy
    // already running (QM_APP_HANDED_OVER): not a failure, the host ends quietly with exit code 0.
    int (*handedOver)(void);
    // The system's request for fewer animations (a QM_REDUCED_MOTION_* value). Needs no engine:
    // the host tells it before the first `create` and again whenever the system's setting changes.
    void (*setReducedMotion)(int32_t reduced);
} QmEngineFunctions;

QM_APP_EXPORT const QmEngineFunctions* qm_engine_functions(void);

} // extern "C"

#define QM_ENGINE_FUNCTIONS_SYMBOL "qm_engine_functions"
