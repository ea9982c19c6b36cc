// The real Win32 functions of the capture-affinity table (Windows builds only; free of Qt).
#include "app/core/platform/win/capture_affinity.h"

#include <windows.h>

namespace qm::win {

namespace {

using FindWindowExWFn = HWND(WINAPI*)(HWND, HWND, LPCWSTR, LPCWSTR);
using GetWindowThreadProcessIdFn = DWORD(WINAPI*)(HWND, LPDWORD);
using SetWindowDisplayAffinityFn = BOOL(WINAPI*)(HWND, DWORD);
using GetCurrentProcessIdFn = DWORD(WINAPI*)();

template <class Fn>
Fn lookUp(HMODULE library, const char* name)
{
    return library ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

HWND toHwnd(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }

} // namespace

std::optional<CaptureFunctions> loadCaptureFunctions()
{
    // Both libraries are loaded into every GUI process; the references are never released.
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    HMODULE kernel32 = LoadLibraryW(L"kernel32.dll");
    const auto findWindowEx = lookUp<FindWindowExWFn>(user32, "FindWindowExW");
    const auto threadProcessId = lookUp<GetWindowThreadProcessIdFn>(user32, "GetWindowThreadProcessId");
    const auto displayAffinity = lookUp<SetWindowDisplayAffinityFn>(user32, "SetWindowDisplayAffinity");
    const auto currentProcessId = lookUp<GetCurrentProcessIdFn>(kernel32, "GetCurrentProcessId");
    if (!findWindowEx || !threadProcessId || !displayAffinity || !currentProcessId) return std::nullopt;

    CaptureFunctions functions;
    functions.findWindowEx = [findWindowEx](WindowHandle parent, WindowHandle after,
                                            const char16_t* className, const char16_t* windowName) {
        return reinterpret_cast<WindowHandle>(findWindowEx(toHwnd(parent), toHwnd(after),
                                                           reinterpret_cast<LPCWSTR>(className),
                                                           reinterpret_cast<LPCWSTR>(windowName)));
    };
    functions.getWindowThreadProcessId = [threadProcessId](WindowHandle window, std::uint32_t* processId) {
        DWORD id = 0;
        const DWORD thread = threadProcessId(toHwnd(window), &id);
        if (processId) *processId = static_cast<std::uint32_t>(id);
        return static_cast<std::uint32_t>(thread);
    };
    functions.setWindowDisplayAffinity = [displayAffinity](WindowHandle window, std::uint32_t affinity) {
        return static_cast<std::int32_t>(displayAffinity(toHwnd(window), static_cast<DWORD>(affinity)));
    };
    functions.getCurrentProcessId = [currentProcessId] {
        return static_cast<std::uint32_t>(currentProcessId());
    };
    return functions;
}

} // namespace qm::win
