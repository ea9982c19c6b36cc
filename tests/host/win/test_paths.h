#pragma once
// Where the host's tests find the built program: <build>\bin\app.exe and <build>\bin\data\app.so
// (the test engine), the tests themselves being in <build>\tests\bin.
#include "host/win/win32_headers.h"

#include <chrono>
#include <cwchar>
#include <string>

namespace qm::host::testing {

// A bounded wait of these tests, stretched by QM_TEST_WAIT_SCALE (default 1) on a loaded machine.
inline std::chrono::milliseconds ScaledWait(std::chrono::milliseconds limit)
{
    wchar_t text[16] = {};
    const DWORD length = GetEnvironmentVariableW(L"QM_TEST_WAIT_SCALE", text, 16);
    const double scale = length > 0 && length < 16 ? std::wcstod(text, nullptr) : 1.0;
    return scale > 1.0
               ? std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * scale))
               : limit;
}

inline std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

inline std::wstring BuiltProgramFolder()
{
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    return FolderOf(FolderOf(FolderOf(own))) + L"\\bin";
}

} // namespace qm::host::testing
