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

// Names of the entry points, for the host's symbol look-up.
#define QM_APP_MAIN_SYMBOL "qm_app_main"
#define QM_APP_OPEN_ROUTE_SYMBOL "qm_app_open_route"
