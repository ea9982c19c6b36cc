#include "app/core/platform/win/capture_affinity.h"

namespace qm::win {

namespace {

std::uint32_t processOf(const CaptureFunctions& functions, WindowHandle window)
{
    std::uint32_t processId = 0;
    functions.getWindowThreadProcessId(window, &processId);
    return processId;
}

} // namespace

WindowHandle findOwnWindow(const CaptureFunctions& functions, WindowHandle mainWindow)
{
    const std::uint32_t self = functions.getCurrentProcessId();
    if (mainWindow != 0 && processOf(functions, mainWindow) == self) return mainWindow;
    WindowHandle window = 0;
    for (;;) {
        window = functions.findWindowEx(0, window, kHostWindowClass, nullptr);
        if (window == 0) return 0;
        if (processOf(functions, window) == self) return window;
    }
}

bool setExcludedFromCapture(bool exclude, const CaptureFunctions& functions, WindowHandle mainWindow)
{
    const WindowHandle window = findOwnWindow(functions, mainWindow);
    if (window == 0) return false;
    if (!exclude) return functions.setWindowDisplayAffinity(window, kAffinityNone) != 0;
    if (functions.setWindowDisplayAffinity(window, kAffinityExcludeFromCapture) != 0) return true;
    return functions.setWindowDisplayAffinity(window, kAffinityMonitor) != 0;
}

#ifndef _WIN32
std::optional<CaptureFunctions> loadCaptureFunctions() { return std::nullopt; }
#endif

} // namespace qm::win
