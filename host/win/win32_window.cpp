#include "host/win/win32_window.h"

#include <dwmapi.h>

namespace qm::host {

namespace {

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

int g_liveWindows = 0;

// Whether the window class is registered; made on first use, lives for the process.
struct WindowClassRecord
{
    bool registered = false;
};

WindowClassRecord& ClassRecord()
{
    static WindowClassRecord record;
    return record;
}

void RegisterWindowClass()
{
    WindowClassRecord& record = ClassRecord();
    if (record.registered) return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Window::WindowProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kAppIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassW(&windowClass);
    record.registered = true;
}

void UnregisterWindowClass()
{
    UnregisterClassW(kWindowClassName, nullptr);
    ClassRecord().registered = false;
}

// Non-client areas (title bar, borders) follow the monitor's DPI where the system offers it.
void EnableNonClientScaling(HWND window)
{
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32) return;
    using EnableScaling = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableScaling>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable) enable(window);
    FreeLibrary(user32);
}

void FillClientArea(HWND window, HWND child)
{
    RECT area{};
    GetClientRect(window, &area);
    MoveWindow(child, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

} // namespace

ScaledGeometry ScaleToDpi(Point origin, Size size, UINT dpi)
{
    const double scale = static_cast<double>(dpi) / 96.0;
    auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    return {scaled(origin.x), scaled(origin.y), scaled(size.width), scaled(size.height)};
}

UINT MonitorDpi(HMONITOR monitor)
{
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    if (!shcore) return kDefaultDpi;
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    auto getDpi =
        reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT dpiX = 0;
    UINT dpiY = 0;
    const bool read = getDpi && SUCCEEDED(getDpi(monitor, kEffectiveDpi, &dpiX, &dpiY)) && dpiX > 0;
    FreeLibrary(shcore);
    return read ? dpiX : kDefaultDpi;
}

ThemeFunctions SystemThemeFunctions()
{
    ThemeFunctions theme;
    theme.regGetValue = [](HKEY key, const wchar_t* subKey, const wchar_t* value, DWORD flags, DWORD* type,
                           void* data,
                           DWORD* size) { return RegGetValueW(key, subKey, value, flags, type, data, size); };
    theme.dwmSetWindowAttribute = [](HWND window, DWORD attribute, const void* data, DWORD size) {
        return DwmSetWindowAttribute(window, attribute, data, size);
    };
    return theme;
}

Win32Window::Win32Window(ThemeFunctions theme) : theme_(std::move(theme)) { ++g_liveWindows; }

Win32Window::~Win32Window()
{
    --g_liveWindows;
    CloseWindow();
}

int Win32Window::LiveWindowCount() { return g_liveWindows; }

bool Win32Window::OpenWindow(const wchar_t* title, Point origin, Size size)
{
    CloseWindow();
    RegisterWindowClass();

    const POINT target{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const ScaledGeometry geometry = ScaleToDpi(origin, size, MonitorDpi(monitor));

    // Without WS_VISIBLE: the window stays hidden until its content has drawn.
    HWND window =
        CreateWindowExW(0, kWindowClassName, title, WS_OVERLAPPEDWINDOW, geometry.x, geometry.y,
                        geometry.width, geometry.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    ApplySystemTheme(window, theme_);
    return OnWindowCreated();
}

void Win32Window::CloseWindow()
{
    OnWindowDestroyed();
    if (window_) {
        HWND window = window_;
        window_ = nullptr;
        DestroyWindow(window);
    }
    content_ = nullptr;
    if (g_liveWindows == 0) UnregisterWindowClass();
}

RECT Win32Window::ClientArea() const
{
    RECT area{};
    GetClientRect(window_, &area);
    return area;
}

void Win32Window::AttachContent(HWND child)
{
    content_ = child;
    SetParent(child, window_);
    FillClientArea(window_, child);
    SetFocus(child);
}

bool Win32Window::Reveal() { return ShowWindow(window_, SW_SHOWNORMAL) != 0; }

void Win32Window::ApplySystemTheme(HWND window) { ApplySystemTheme(window, SystemThemeFunctions()); }

void Win32Window::ApplySystemTheme(HWND window, const ThemeFunctions& theme)
{
    DWORD light = 0;
    DWORD size = sizeof(light);
    const LSTATUS read = theme.regGetValue(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue,
                                           RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (read != ERROR_SUCCESS) return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    theme.dwmSetWindowAttribute(window, kDarkTitleBarAttribute, &dark, sizeof(dark));
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        EnableNonClientScaling(window);
        if (self) self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wparam, lparam);
    return self->HandleMessage(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        window_ = nullptr;
        OnWindowDestroyed();
        content_ = nullptr;
        // Nothing refers to this object once its window is gone.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (g_liveWindows == 0) UnregisterWindowClass();
        if (quitWhenClosed_) PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (content_) FillClientArea(window, content_);
        return 0;
    case WM_ACTIVATE:
        if (content_) SetFocus(content_);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window, theme_);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::OnWindowCreated() { return true; }

void Win32Window::OnWindowDestroyed() {}

} // namespace qm::host
