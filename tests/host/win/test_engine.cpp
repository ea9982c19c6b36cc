// A stand-in for the application library that the Windows host's tests put beside app.exe as
// data\app.so: a Qt-free engine with a child window as its view. It draws its first frame off
// screen, then calls the next-frame callback, and writes what the host did into the file named
// by QM_TEST_ENGINE_LOG, one line per event:
//   library <its own path>      project <the application library path it was given>
//   argc <n> / arg <UTF-8 text> create visible=<0|1>  (the host window's visibility)
//   registrar <name> visible=<0|1>   register <name>
//   frame visible=<0|1>  revealed visible=<0|1>   (around the next-frame callback)
//   fonts   release
//   reduced motion <-1|0|1>   (what the host said of the system's animation setting)
//   handed over   (a second start while one runs: no engine, as the application hands over)
// QM_TEST_ENGINE_FAIL=create makes creation fail; =view gives an engine without a view.
// Like the application, one copy runs per log file: a start while another copy with the same
// QM_TEST_ENGINE_LOG runs hands over to it (a named mutex stands for the running copy).
#include "app/app_entry.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

struct QmPluginRegistrar
{
    std::string name;
};

struct QmEngine
{
    HWND parent = nullptr;
    HWND view = nullptr;
    QmFrameCallback callback = nullptr;
    void* context = nullptr;
    std::vector<QmPluginRegistrar*> registrars;
};

namespace {

constexpr wchar_t kViewClass[] = L"QM_TEST_ENGINE_VIEW";
constexpr UINT kDrawFrame = WM_APP + 1;
HMODULE g_module = nullptr;
bool g_handedOver = false;
HANDLE g_runningCopy = nullptr;

std::string Utf8(const wchar_t* text)
{
    if (!text) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

void Log(const std::string& line)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"QM_TEST_ENGINE_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    FILE* file = _wfopen(path, L"ab");
    if (!file) return;
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

std::string Failure()
{
    char value[32];
    const DWORD length = GetEnvironmentVariableA("QM_TEST_ENGINE_FAIL", value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

std::string Visible(HWND window) { return IsWindowVisible(window) ? "1" : "0"; }

// Becomes the running copy of this log file's program, or finds that another copy is: false.
bool BecomeTheRunningCopy()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"QM_TEST_ENGINE_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return true;
    unsigned long long hash = 1469598103934665603ull; // FNV-1a of the path
    for (DWORD i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned long long>(towlower(path[i]));
        hash *= 1099511628211ull;
    }
    const std::wstring name = L"Local\\QM_TEST_ENGINE_" + std::to_wstring(hash);
    g_runningCopy = CreateMutexW(nullptr, FALSE, name.c_str());
    if (g_runningCopy && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(g_runningCopy);
        g_runningCopy = nullptr;
        return false;
    }
    return true;
}

// The frame: drawn into memory, as an engine renders before anything is on screen.
void DrawFrame(QmEngine* engine)
{
    RECT area{};
    GetClientRect(engine->view, &area);
    HDC screen = GetDC(engine->view);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap =
        CreateCompatibleBitmap(screen, area.right > 0 ? area.right : 1, area.bottom > 0 ? area.bottom : 1);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(0x2F, 0x6F, 0xED));
    FillRect(memory, &area, brush);
    DeleteObject(brush);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(engine->view, screen);

    if (!engine->callback) return;
    QmFrameCallback callback = engine->callback;
    engine->callback = nullptr;
    Log("frame visible=" + Visible(engine->parent));
    callback(engine->context);
    Log("revealed visible=" + Visible(engine->parent));
}

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* engine = reinterpret_cast<QmEngine*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case kDrawFrame:
        if (engine) DrawFrame(engine);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(0x2F, 0x6F, 0xED));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

QmEngine* Create(void* parentWindow, const QmEngineProject* project, int width, int height)
{
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(g_module, own, MAX_PATH);
    Log("library " + Utf8(own));
    Log("project " + Utf8(project->appLibraryPath));
    Log("assets " + Utf8(project->assetsPath));
    Log("icu " + Utf8(project->icuDataPath));
    Log("entry [" + std::string(project->entryPoint ? project->entryPoint : "") + "]");
    Log("argc " + std::to_string(project->argc));
    for (int i = 0; i < project->argc; ++i)
        Log("arg " + std::string(project->argv[i]));
    Log("size " + std::to_string(width) + "x" + std::to_string(height));
    auto* parent = static_cast<HWND>(parentWindow);
    Log("create visible=" + Visible(parent));

    g_handedOver = false;
    if (!BecomeTheRunningCopy()) {
        g_handedOver = true;
        Log("handed over");
        return nullptr;
    }
    const std::string failure = Failure();
    if (failure == "create") return nullptr;
    auto* engine = new QmEngine;
    engine->parent = parent;
    if (failure == "view") return engine;

    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = &ViewProcedure;
    viewClass.hInstance = g_module;
    viewClass.lpszClassName = kViewClass;
    viewClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    RegisterClassW(&viewClass);
    engine->view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent,
                                   nullptr, g_module, nullptr);
    SetWindowLongPtrW(engine->view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    return engine;
}

void* ViewWindow(QmEngine* engine) { return engine->view; }

void SetNextFrameCallback(QmEngine* engine, QmFrameCallback callback, void* context)
{
    engine->callback = callback;
    engine->context = context;
}

void ForceRedraw(QmEngine* engine)
{
    if (engine->view) PostMessageW(engine->view, kDrawFrame, 0, 0);
}

int HandleTopLevelMessage(QmEngine*, void*, uint32_t, uintptr_t, intptr_t, intptr_t*) { return 0; }

void ReloadSystemFonts(QmEngine*) { Log("fonts"); }

QmPluginRegistrar* RegistrarForPlugin(QmEngine* engine, const char* name)
{
    Log("registrar " + std::string(name) + " visible=" + Visible(engine->parent));
    auto* registrar = new QmPluginRegistrar{name};
    engine->registrars.push_back(registrar);
    return registrar;
}

void RegisterPlugin(QmPluginRegistrar* registrar) { Log("register " + registrar->name); }

void ResyncOutputStreams() {}

int HandedOver() { return g_handedOver ? 1 : 0; }

void SetReducedMotion(int32_t reduced) { Log("reduced motion " + std::to_string(reduced)); }

void Release(QmEngine* engine)
{
    Log("release");
    if (engine->view) DestroyWindow(engine->view);
    for (QmPluginRegistrar* registrar : engine->registrars)
        delete registrar;
    delete engine;
}

const QmEngineFunctions kFunctions = {
    sizeof(QmEngineFunctions),
    &Create,
    &ViewWindow,
    &SetNextFrameCallback,
    &ForceRedraw,
    &HandleTopLevelMessage,
    &ReloadSystemFonts,
    &RegistrarForPlugin,
    &RegisterPlugin,
    &ResyncOutputStreams,
    &Release,
    &HandedOver,
    &SetReducedMotion,
};

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

QM_APP_EXPORT const QmEngineFunctions* qm_engine_functions(void) { return &kFunctions; }
