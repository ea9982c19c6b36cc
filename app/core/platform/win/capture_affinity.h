#pragma once
// Keeping the application's own window out of screen captures on Windows, over a table of the
// four Win32 functions it needs, so the logic runs (and is tested) anywhere and only the lookup
// of the real functions is Windows code (capture_affinity_win32.cpp). Free of Qt.
//
//   auto functions = qm::win::loadCaptureFunctions();     // none: a library or function is missing
//   bool accepted = functions && qm::win::setExcludedFromCapture(true, *functions, mainWindow);
//
// The window: `mainWindow` when given and it belongs to this process; otherwise the first
// top-level window of the host's class "HOST_RUNNER_WIN32_WINDOW" that belongs to this process
// (another running copy's windows are skipped). Excluding asks for WDA_EXCLUDEFROMCAPTURE (0x11)
// and falls back to WDA_MONITOR (1, captures show the window black); allowing sets WDA_NONE (0).
// False when no window is found or the system refused. A failure of a table function (an
// exception) passes on to the caller.
#include <cstdint>
#include <functional>
#include <optional>

namespace qm::win {

using WindowHandle = std::uintptr_t; // an HWND; 0 is none

inline constexpr std::uint32_t kAffinityNone = 0x0;                // WDA_NONE
inline constexpr std::uint32_t kAffinityMonitor = 0x1;             // WDA_MONITOR
inline constexpr std::uint32_t kAffinityExcludeFromCapture = 0x11; // WDA_EXCLUDEFROMCAPTURE
inline constexpr char16_t kHostWindowClass[] = u"HOST_RUNNER_WIN32_WINDOW";

struct CaptureFunctions
{
    // FindWindowExW(parent, childAfter, className, windowName) (user32).
    std::function<WindowHandle(WindowHandle, WindowHandle, const char16_t*, const char16_t*)> findWindowEx;
    // GetWindowThreadProcessId(window, &processId) (user32).
    std::function<std::uint32_t(WindowHandle, std::uint32_t*)> getWindowThreadProcessId;
    // SetWindowDisplayAffinity(window, affinity), non-zero on success (user32).
    std::function<std::int32_t(WindowHandle, std::uint32_t)> setWindowDisplayAffinity;
    // GetCurrentProcessId() (kernel32).
    std::function<std::uint32_t()> getCurrentProcessId;
};

// Opens "user32.dll" and "kernel32.dll" and looks the four functions up by name; none when
// anything is missing, and always none outside Windows.
std::optional<CaptureFunctions> loadCaptureFunctions();

// This process's window: `mainWindow` when it is this process's, else the host class's walk.
WindowHandle findOwnWindow(const CaptureFunctions& functions, WindowHandle mainWindow = 0);

bool setExcludedFromCapture(bool exclude, const CaptureFunctions& functions, WindowHandle mainWindow = 0);

} // namespace qm::win
