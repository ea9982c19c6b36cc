#pragma once
// The program's start: console, COM, the engine project, the main window, the message pump and
// the exit code.
#include "host/win/engine.h"
#include "host/win/win32_headers.h"
#include "host/win/win32_window.h"

namespace qm::host {

inline constexpr wchar_t kWindowTitle[] = L"app";
inline constexpr Point kWindowOrigin{10, 10};
inline constexpr Size kWindowSize{1280, 720};

// The wide-character GUI entry point's work. 0 after a normal run, 1 when the main window
// cannot be opened. Its parameters are unused (the command line is read again).
int HostMain(HINSTANCE instance, HINSTANCE previous, wchar_t* commandLine, int showCommand);

// Gives a process without a console a new one and points the standard streams at it; then the
// engine (when its library is loaded) re-synchronises its own streams.
void AttachDebugConsole(const EngineLibrary* engine);

} // namespace qm::host
