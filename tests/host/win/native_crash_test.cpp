// The application library's native crash handler on Windows (it is Qt-free): a child process
// that crashes under it leaves one whole report in the folder, named by its event, with the
// crash's kind, its text and its time, and ends as the crash would have ended it.
#include "tests/host/win/test_paths.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace qm::host {
namespace {

std::string ReadAll(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the child in `folder` and gives its exit code (or -1 when it did not end in time).
long RunChild(const std::wstring& folder, const wchar_t* how)
{
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring commandLine = L"\"" + testing::FolderOf(own) + L"\\native_crash_child.exe\" \"" + folder +
                               L"\" " + how;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -2;
    long code = -1;
    const auto limit = testing::ScaledWait(std::chrono::milliseconds(30000));
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        code = static_cast<long>(exitCode);
    } else {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Wine ends a thread whose stack overflowed without raising the exception to the process (the
// thread just stops, the process goes on), so that case is left to a real Windows.
bool underWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

TEST(NativeCrashHandler, ACrashLeavesOneWholeReportAndEndsAsItWould)
{
    struct Case
    {
        const wchar_t* how;
        const char* type;
        const char* value;
        long exitCode; // 0: any code but 0
    };
    const Case cases[] = {
        {L"access", "EXCEPTION_ACCESS_VIOLATION", "Access violation", static_cast<long>(0xC0000005)},
        {L"overflow-thread", "EXCEPTION_STACK_OVERFLOW", "Stack overflow", static_cast<long>(0xC00000FD)},
        {L"abort", "SIGABRT", "Aborted", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (std::wstring(c.how) == L"overflow-thread" && underWine()) continue;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const std::wstring folder =
            std::wstring(temp) + L"qm_native_crash_" + std::to_wstring(GetCurrentProcessId()) + L"_" + c.how;
        CreateDirectoryW(folder.c_str(), nullptr);
        DeleteFileW((folder + L"\\event-1.json").c_str());
        const long long before = static_cast<long long>(std::time(nullptr));

        const long code = RunChild(folder, c.how);
        if (c.exitCode != 0)
            EXPECT_EQ(code, c.exitCode);
        else
            EXPECT_NE(code, 0);

        EXPECT_EQ(GetFileAttributesW((folder + L"\\event-1.json.part").c_str()), INVALID_FILE_ATTRIBUTES);
        const std::string report = ReadAll(folder + L"\\event-1.json");
        const std::string start = std::string("{\"type\":\"") + c.type + "\",\"value\":\"" + c.value +
                                  "\",\"timestamp\":";
        ASSERT_EQ(report.rfind(start, 0), 0u) << report;
        ASSERT_EQ(report.back(), '}') << report;
        const long long at = std::stoll(report.substr(start.size(), report.size() - start.size() - 1));
        EXPECT_GE(at, before - 5);
        EXPECT_LE(at, static_cast<long long>(std::time(nullptr)) + 5);
        DeleteFileW((folder + L"\\event-1.json").c_str());
        RemoveDirectoryW(folder.c_str());
    }
}

} // namespace
} // namespace qm::host
