#pragma once
// The host's top-level window: registers the window class "HOST_RUNNER_WIN32_WINDOW" (the
// application's screen-capture guard looks the window up by it), makes a window scaled to its
// monitor's DPI, follows the user's light or dark title-bar choice, routes messages to
// HandleMessage and keeps one child window (the content) filling its client area and focused.
// Everything runs on the thread that dispatches the window's messages.
#include "host/win/win32_headers.h"

#include <functional>

namespace qm::host {

inline constexpr wchar_t kWindowClassName[] = L"HOST_RUNNER_WIN32_WINDOW";
inline constexpr int kAppIconResource = 101;
inline constexpr DWORD kDarkTitleBarAttribute = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE
inline constexpr UINT kDefaultDpi = 96;

struct Point
{
    int x = 0;
    int y = 0;
};

struct Size
{
    int width = 0;
    int height = 0;
};

struct ScaledGeometry
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScaledGeometry&) const = default;
};

// `origin` and `size` in 96-DPI units scaled to `dpi`, each truncated toward zero.
ScaledGeometry ScaleToDpi(Point origin, Size size, UINT dpi);

// The effective DPI of `monitor` (GetDpiForMonitor, looked up at run time); 96 when the system
// has no such call or it fails.
UINT MonitorDpi(HMONITOR monitor);

// The two calls the title bar needs, replaceable in tests.
struct ThemeFunctions
{
    // RegGetValueW
    std::function<LSTATUS(HKEY, const wchar_t*, const wchar_t*, DWORD, DWORD*, void*, DWORD*)> regGetValue;
    // DwmSetWindowAttribute
    std::function<HRESULT(HWND, DWORD, const void*, DWORD)> dwmSetWindowAttribute;
};

// The system's own calls.
ThemeFunctions SystemThemeFunctions();

class Win32Window
{
public:
    explicit Win32Window(ThemeFunctions theme = SystemThemeFunctions());
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Makes the window, hidden, at `origin` with `size` (96-DPI units) scaled to the monitor
    // nearest the origin. An earlier window of this object is closed first. True when the window
    // exists and OnWindowCreated succeeded.
    bool OpenWindow(const wchar_t* title, Point origin, Size size);
    // Destroys the window if there is one; the class goes with the last window object.
    void CloseWindow();
    RECT ClientArea() const;
    // Makes `child` the content: parented to this window, filling the client area, focused.
    void AttachContent(HWND child);
    // When set, destroying the window posts the quit message.
    void QuitWhenClosed(bool quitWhenClosed) { quitWhenClosed_ = quitWhenClosed; }
    // Shows the window in its normal state.
    bool Reveal();
    HWND Handle() const { return window_; }
    HWND Content() const { return content_; }

    // Sets the window's dark title bar from "AppsUseLightTheme"; leaves it when the value is
    // missing or of another type.
    static void ApplySystemTheme(HWND window);
    static void ApplySystemTheme(HWND window, const ThemeFunctions& theme);

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    // How many window objects exist (for tests of the class's lifetime).
    static int LiveWindowCount();

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // The window exists; false stops OpenWindow.
    virtual bool OnWindowCreated();
    // The window is going (or the object closes it).
    virtual void OnWindowDestroyed();

private:
    bool quitWhenClosed_ = false;
    HWND window_ = nullptr;
    HWND content_ = nullptr;
    ThemeFunctions theme_;
};

} // namespace qm::host
