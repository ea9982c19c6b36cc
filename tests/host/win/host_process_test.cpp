// The built app.exe started as a user starts it, with the test engine as its data\app.so: each
// test lays out a program folder of its own, starts the program, watches its window from
// outside and reads the engine's log.
#include "tests/host/win/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qm::host {
namespace {

using namespace std::chrono_literals;

// The longest wait for a state of the program.
std::chrono::milliseconds WaitLimit() { return testing::ScaledWait(20s); }

std::string Utf8(const std::wstring& text)
{
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A program folder of its own: <temp>\qm_host_<n>\{program\app.exe, program\data\app.so, log.txt}.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        static int counter = 0;
        root_ = std::wstring(temp) + L"qm_host_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++counter);
        program_ = root_ + L"\\program";
        CreateDirectoryW(root_.c_str(), nullptr);
        CreateDirectoryW(program_.c_str(), nullptr);
        CreateDirectoryW((program_ + L"\\data").c_str(), nullptr);
        const std::wstring built = testing::BuiltProgramFolder();
        EXPECT_TRUE(CopyFileW((built + L"\\app.exe").c_str(), (program_ + L"\\app.exe").c_str(), FALSE));
        EXPECT_TRUE(
            CopyFileW((built + L"\\data\\app.so").c_str(), (program_ + L"\\data\\app.so").c_str(), FALSE));
        log_ = root_ + L"\\log.txt";
        DeleteFileW(log_.c_str());
    }

    // A folder elsewhere that holds a data\app.so of its own.
    std::wstring MakeDecoyFolder() const
    {
        const std::wstring decoy = root_ + L"\\decoy";
        CreateDirectoryW(decoy.c_str(), nullptr);
        CreateDirectoryW((decoy + L"\\data").c_str(), nullptr);
        EXPECT_TRUE(
            CopyFileW((program_ + L"\\data\\app.so").c_str(), (decoy + L"\\data\\app.so").c_str(), FALSE));
        return decoy;
    }

    const std::wstring& Program() const { return program_; }
    const std::wstring& LogPath() const { return log_; }

    std::vector<std::string> LogLines() const
    {
        std::ifstream in(Utf8(log_));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::wstring root_;
    std::wstring program_;
    std::wstring log_;
};

class RunningProgram
{
public:
    RunningProgram(const ProgramFolder& folder, const std::wstring& arguments,
                   const std::wstring& workingFolder, const wchar_t* failure = nullptr)
    {
        SetEnvironmentVariableW(L"QM_TEST_ENGINE_LOG", folder.LogPath().c_str());
        SetEnvironmentVariableW(L"QM_TEST_ENGINE_FAIL", failure);
        std::wstring commandLine = L"\"" + folder.Program() + L"\\app.exe\"" + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // Wine on a loaded machine now and then refuses to create a process at all: CreateProcessW
        // returns FALSE before the program has run a line (its engine has logged nothing). Such a
        // start is made again, twice at most, each refusal reported; a program that cannot start
        // still fails the test.
        for (int attempt = 1; attempt <= 3 && !started_; ++attempt) {
            started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup,
                                      &process_) != 0;
            if (started_) break;
            startError_ = GetLastError();
            std::fprintf(stderr, "app.exe did not start (CreateProcessW error %lu)%s\n", startError_,
                         attempt < 3 ? "; starting it again" : "");
        }
        SetEnvironmentVariableW(L"QM_TEST_ENGINE_FAIL", nullptr);
    }

    ~RunningProgram()
    {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    bool Started() const { return started_; }
    // Why the start failed: the system's error code.
    std::string StartError() const
    {
        return "CreateProcessW failed with error " + std::to_string(startError_);
    }

    // The program's window of the host class, or none.
    HWND FindWindow() const
    {
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, L"HOST_RUNNER_WIN32_WINDOW", nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == process_.dwProcessId) return window;
        }
        return nullptr;
    }

    // Waits until the program's window is visible; none when the program ended or time ran out.
    HWND WaitForVisibleWindow() const
    {
        const auto deadline = std::chrono::steady_clock::now() + WaitLimit();
        while (std::chrono::steady_clock::now() < deadline) {
            HWND window = FindWindow();
            if (window && IsWindowVisible(window)) return window;
            if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }

    // The exit code, or -1 when the program is still running after the wait. While waiting,
    // `sawVisible` records whether a window of the program was ever visible.
    long WaitForExit(bool* sawVisible = nullptr) const
    {
        const auto deadline = std::chrono::steady_clock::now() + WaitLimit();
        while (std::chrono::steady_clock::now() < deadline) {
            if (sawVisible) {
                HWND window = FindWindow();
                if (window && IsWindowVisible(window)) *sawVisible = true;
            }
            if (WaitForSingleObject(process_.hProcess, 10) == WAIT_OBJECT_0) {
                DWORD code = 0;
                GetExitCodeProcess(process_.hProcess, &code);
                return static_cast<long>(code);
            }
        }
        return -1;
    }

private:
    bool started_ = false;
    DWORD startError_ = 0;
    PROCESS_INFORMATION process_{};
};

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

std::string LineAfter(const std::vector<std::string>& lines, const std::string& prefix)
{
    const std::vector<std::string> found = Matching(lines, prefix);
    return found.empty() ? std::string() : found.front().substr(prefix.size());
}

TEST(HostProgram, RevealsAtTheFirstFrameFollowsResizesAndExitsZeroOnClose)
{
    ProgramFolder folder;
    RunningProgram program(folder, L" first \"second with blank\" \u00e4", {});
    ASSERT_TRUE(program.Started()) << program.StartError();
    HWND window = program.WaitForVisibleWindow();
    ASSERT_NE(window, nullptr);

    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    EXPECT_STREQ(title, L"app");

    // The view fills the client area, also after a resize.
    HWND view = GetWindow(window, GW_CHILD);
    ASSERT_NE(view, nullptr);
    auto expectFilled = [&](const char* when) {
        RECT client{};
        GetClientRect(window, &client);
        RECT content{};
        GetWindowRect(view, &content);
        EXPECT_EQ(content.right - content.left, client.right - client.left) << when;
        EXPECT_EQ(content.bottom - content.top, client.bottom - client.top) << when;
    };
    expectFilled("at start");
    SetWindowPos(window, nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    expectFilled("after a resize");

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);

    const std::vector<std::string> lines = folder.LogLines();
    EXPECT_EQ(Matching(lines, "arg "),
              (std::vector<std::string>{"arg first", "arg second with blank", "arg \xC3\xA4"}));
    EXPECT_EQ(LineAfter(lines, "entry "), "[]");
    // Hidden while the engine starts and its plugins register, shown by the first frame.
    EXPECT_EQ(LineAfter(lines, "create "), "visible=0");
    const std::vector<std::string> registrars = Matching(lines, "registrar ");
    const std::vector<std::string> expected = {
        "app_links",  "file_selector", "firebase_core",      "secure_storage",
        "local_auth", "clipboard",     "permission_handler", "crash_reporter",
        "share",      "sqlite",        "url_launcher",
    };
    ASSERT_EQ(registrars.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(registrars[i], "registrar " + expected[i] + " visible=0");
    const std::vector<std::string> registered = Matching(lines, "register ");
    EXPECT_EQ(registered.size(), expected.size() - 1);
    for (const std::string& line : registered)
        EXPECT_NE(line, "register crash_reporter");
    EXPECT_EQ(LineAfter(lines, "frame "), "visible=0");
    EXPECT_EQ(LineAfter(lines, "revealed "), "visible=1");
    EXPECT_EQ(Matching(lines, "release").size(), 1u);
    // The system's animation setting reaches the engine before it starts.
    const auto told = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("reduced motion ", 0) == 0;
    });
    const auto created = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.rfind("create ", 0) == 0; });
    ASSERT_NE(told, lines.end());
    EXPECT_LT(told, created);
    EXPECT_TRUE(*told == "reduced motion 0" || *told == "reduced motion 1") << *told;
}

TEST(HostProgram, NoArgumentsGiveAnEmptyList)
{
    ProgramFolder folder;
    RunningProgram program(folder, L"", {});
    ASSERT_TRUE(program.Started()) << program.StartError();
    HWND window = program.WaitForVisibleWindow();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);
    const std::vector<std::string> lines = folder.LogLines();
    EXPECT_EQ(LineAfter(lines, "argc "), "0");
    EXPECT_TRUE(Matching(lines, "arg ").empty());
}

TEST(HostProgram, FailedCreationExitsOneWithNothingShown)
{
    for (const wchar_t* failure : {L"create", L"view"}) {
        ProgramFolder folder;
        RunningProgram program(folder, L"", {}, failure);
        ASSERT_TRUE(program.Started()) << program.StartError();
        bool sawVisible = false;
        EXPECT_EQ(program.WaitForExit(&sawVisible), 1);
        EXPECT_FALSE(sawVisible);
        const std::vector<std::string> lines = folder.LogLines();
        EXPECT_EQ(LineAfter(lines, "create "), "visible=0");
        EXPECT_TRUE(Matching(lines, "registrar ").empty());
    }
}

TEST(HostProgram, AStartWhoseLinkGoesToTheRunningCopyEndsZeroWithNothingShown)
{
    ProgramFolder folder;
    RunningProgram first(folder, L"", {});
    ASSERT_TRUE(first.Started()) << first.StartError();
    HWND window = first.WaitForVisibleWindow();
    ASSERT_NE(window, nullptr);

    RunningProgram second(folder, L" quillmere://tests/t1", {});
    ASSERT_TRUE(second.Started()) << second.StartError();
    bool sawVisible = false;
    EXPECT_EQ(second.WaitForExit(&sawVisible), 0);
    EXPECT_FALSE(sawVisible);
    // The running copy goes on as it was, and ends as usual.
    EXPECT_TRUE(IsWindowVisible(window));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.WaitForExit(), 0);

    const std::vector<std::string> lines = folder.LogLines();
    EXPECT_EQ(Matching(lines, "handed over").size(), 1u);
    EXPECT_EQ(Matching(lines, "release").size(), 1u); // only the running copy had an engine
}

TEST(HostProgram, MissingLibraryExitsOne)
{
    ProgramFolder folder;
    ASSERT_TRUE(DeleteFileW((folder.Program() + L"\\data\\app.so").c_str()));
    RunningProgram program(folder, L"", {});
    ASSERT_TRUE(program.Started()) << program.StartError();
    bool sawVisible = false;
    EXPECT_EQ(program.WaitForExit(&sawVisible), 1);
    EXPECT_FALSE(sawVisible);
}

TEST(HostProgram, LoadsTheLibraryBesideItselfWhateverTheWorkingFolder)
{
    ProgramFolder folder;
    const std::wstring decoy = folder.MakeDecoyFolder();
    RunningProgram program(folder, L"", decoy);
    ASSERT_TRUE(program.Started()) << program.StartError();
    HWND window = program.WaitForVisibleWindow();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);

    const std::vector<std::string> lines = folder.LogLines();
    const std::string own = Lower(Utf8(folder.Program() + L"\\data\\app.so"));
    EXPECT_EQ(Lower(LineAfter(lines, "library ")), own);
    EXPECT_EQ(Lower(LineAfter(lines, "project ")), own);
    EXPECT_EQ(Lower(LineAfter(lines, "assets ")), Lower(Utf8(folder.Program() + L"\\data\\assets")));
    EXPECT_EQ(Lower(LineAfter(lines, "icu ")), Lower(Utf8(folder.Program() + L"\\data\\icudtl.dat")));
}

} // namespace
} // namespace qm::host
