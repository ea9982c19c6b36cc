#pragma once
// Where the host's tests find the built program: <build>\bin\app.exe and <build>\bin\data\app.so
// (the test engine), the tests themselves being in <build>\tests\bin.
#include "host/win/win32_headers.h"

#include <string>

namespace qm::host::testing {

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
