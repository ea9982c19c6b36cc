// The top-level window: DPI scaling, the title bar and the window class's lifetime.
#include "host/win/win32_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qm::host {
namespace {

TEST(ScaleToDpi, ScalesAndTruncates)
{
    struct Case
    {
        UINT dpi;
        ScaledGeometry expected;
    } cases[] = {
        {96, {10, 10, 1280, 720}},
        {120, {12, 12, 1600, 900}},
        {144, {15, 15, 1920, 1080}},
        {168, {17, 17, 2240, 1260}}, // 17.5 truncated
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleToDpi({10, 10}, {1280, 720}, c.dpi), c.expected) << c.dpi;
}

TEST(MonitorDpi, ReadsAPositiveValue)
{
    HMONITOR monitor = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST);
    EXPECT_GT(MonitorDpi(monitor), 0u);
}

// A registry holding (or not) "AppsUseLightTheme" and a window manager that records attributes.
struct FakeTheme
{
    std::optional<DWORD> lightValue;
    DWORD valueType = REG_DWORD;
    struct Set
    {
        HWND window;
        DWORD attribute;
        BOOL value;
    };
    std::vector<Set> sets;

    ThemeFunctions Functions()
    {
        ThemeFunctions theme;
        theme.regGetValue = [this](HKEY key, const wchar_t* subKey, const wchar_t* value, DWORD flags, DWORD*,
                                   void* data, DWORD* size) -> LSTATUS {
            EXPECT_EQ(key, HKEY_CURRENT_USER);
            EXPECT_STREQ(subKey, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
            EXPECT_STREQ(value, L"AppsUseLightTheme");
            EXPECT_EQ(flags, static_cast<DWORD>(RRF_RT_REG_DWORD));
            if (!lightValue) return ERROR_FILE_NOT_FOUND;
            if (valueType != REG_DWORD) return ERROR_UNSUPPORTED_TYPE;
            if (*size < sizeof(DWORD)) return ERROR_MORE_DATA;
            *static_cast<DWORD*>(data) = *lightValue;
            *size = sizeof(DWORD);
            return ERROR_SUCCESS;
        };
        theme.dwmSetWindowAttribute = [this](HWND window, DWORD attribute, const void* data,
                                             DWORD size) -> HRESULT {
            EXPECT_EQ(size, sizeof(BOOL));
            sets.push_back({window, attribute, *static_cast<const BOOL*>(data)});
            return S_OK;
        };
        return theme;
    }
};

TEST(ApplySystemTheme, FollowsTheUsersChoice)
{
    HWND window = reinterpret_cast<HWND>(0x1234);
    struct Case
    {
        std::optional<DWORD> value;
        DWORD type;
        std::optional<BOOL> dark; // none: the attribute is left alone
    } cases[] = {
        {0, REG_DWORD, TRUE},      {1, REG_DWORD, FALSE},
        {7, REG_DWORD, FALSE},     {std::nullopt, REG_DWORD, std::nullopt},
        {0, REG_SZ, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeTheme theme;
        theme.lightValue = c.value;
        theme.valueType = c.type;
        Win32Window::ApplySystemTheme(window, theme.Functions());
        if (!c.dark) {
            EXPECT_TRUE(theme.sets.empty());
            continue;
        }
        ASSERT_EQ(theme.sets.size(), 1u);
        EXPECT_EQ(theme.sets[0].window, window);
        EXPECT_EQ(theme.sets[0].attribute, 20u);
        EXPECT_EQ(theme.sets[0].value, *c.dark);
    }
}

bool ClassRegistered()
{
    WNDCLASSW found{};
    return GetClassInfoW(GetModuleHandleW(nullptr), kWindowClassName, &found) != 0;
}

TEST(Win32Window, OpensHiddenAppliesTheThemeAndFollowsColourChanges)
{
    FakeTheme theme;
    theme.lightValue = 0;
    {
        Win32Window window(theme.Functions());
        ASSERT_TRUE(window.OpenWindow(L"app", {10, 10}, {1280, 720}));
        HWND handle = window.Handle();
        ASSERT_NE(handle, nullptr);
        EXPECT_FALSE(IsWindowVisible(handle));
        wchar_t className[64] = {};
        GetClassNameW(handle, className, 64);
        EXPECT_STREQ(className, L"HOST_RUNNER_WIN32_WINDOW");
        ASSERT_EQ(theme.sets.size(), 1u);
        EXPECT_EQ(theme.sets[0].window, handle);
        EXPECT_EQ(theme.sets[0].value, TRUE);

        // The user switches to light: the next colourisation message applies it.
        theme.lightValue = 1;
        SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        ASSERT_EQ(theme.sets.size(), 2u);
        EXPECT_EQ(theme.sets[1].value, FALSE);

        window.Reveal();
        EXPECT_TRUE(IsWindowVisible(handle));
    }
    EXPECT_FALSE(ClassRegistered());
}

TEST(Win32Window, OpeningAgainDestroysTheFirstWindowFirst)
{
    FakeTheme theme;
    Win32Window window(theme.Functions());
    ASSERT_TRUE(window.OpenWindow(L"app", {10, 10}, {640, 480}));
    HWND first = window.Handle();
    ASSERT_TRUE(window.OpenWindow(L"app", {10, 10}, {640, 480}));
    HWND second = window.Handle();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_TRUE(ClassRegistered());
}

TEST(Win32Window, TheClassGoesWithTheLastWindowObject)
{
    FakeTheme theme;
    auto first = std::make_unique<Win32Window>(theme.Functions());
    auto second = std::make_unique<Win32Window>(theme.Functions());
    EXPECT_EQ(Win32Window::LiveWindowCount(), 2);
    ASSERT_TRUE(first->OpenWindow(L"one", {10, 10}, {320, 240}));
    ASSERT_TRUE(second->OpenWindow(L"two", {20, 20}, {320, 240}));
    first.reset();
    EXPECT_TRUE(ClassRegistered());
    EXPECT_TRUE(IsWindow(second->Handle()));
    second.reset();
    EXPECT_EQ(Win32Window::LiveWindowCount(), 0);
    EXPECT_FALSE(ClassRegistered());
}

TEST(Win32Window, ContentFillsTheClientAreaAndDestroyingPostsQuit)
{
    FakeTheme theme;
    Win32Window window(theme.Functions());
    ASSERT_TRUE(window.OpenWindow(L"app", {10, 10}, {800, 600}));
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window.Handle(),
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    window.AttachContent(child);
    EXPECT_EQ(GetParent(child), window.Handle());

    auto expectFilled = [&] {
        RECT client{};
        GetClientRect(window.Handle(), &client);
        RECT content{};
        GetWindowRect(child, &content);
        EXPECT_EQ(content.right - content.left, client.right - client.left);
        EXPECT_EQ(content.bottom - content.top, client.bottom - client.top);
    };
    expectFilled();
    SetWindowPos(window.Handle(), nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    expectFilled();

    // The suggested rectangle of a DPI change is taken as it is.
    RECT suggested{40, 50, 40 + 900, 50 + 700};
    SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    RECT placed{};
    GetWindowRect(window.Handle(), &placed);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 50);
    EXPECT_EQ(placed.right - placed.left, 900);
    EXPECT_EQ(placed.bottom - placed.top, 700);
    expectFilled();

    window.QuitWhenClosed(true);
    DestroyWindow(window.Handle());
    EXPECT_EQ(window.Handle(), nullptr);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
}

} // namespace
} // namespace qm::host
