// The child of the native crash handler's test under Windows: prepares a report in the folder
// given, installs the handler and crashes as told: an access violation, a stack overflow on a
// second thread that prepared itself at its start, or abort().
//   native_crash_child.exe <folder> access|overflow-thread|abort
#include "app/core/updater/native_crash_handler.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// What the system does with an unhandled exception, without a dialog: the process ends with
// the exception's code. The handler hands the exception on to it.
LONG WINAPI endWithTheCode(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

// A depth never reached: the thread's stack runs out long before. Volatile, so the compiler
// neither sees the recursion as endless nor turns it into a loop.
volatile int g_neverReached = 1 << 30;

int recurseUntilTheStackRunsOut(int depth)
{
    volatile char frame[512];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    if (depth == g_neverReached) return frame[0];
    // Work on this frame after the call, so the call can never become a loop.
    const int below = recurseUntilTheStackRunsOut(depth + 1);
    frame[(depth + 1) % sizeof frame] = static_cast<char>(below);
    return frame[depth % sizeof frame];
}

DWORD WINAPI overflowOnThisThread(void*)
{
    qm::NativeCrashHandler::prepareThread();
    return static_cast<DWORD>(recurseUntilTheStackRunsOut(0));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    SetUnhandledExceptionFilter(&endWithTheCode);
    using Handler = qm::NativeCrashHandler;
    Handler::prepare(argv[1], "event-1",
                     {{"{\"type\":\"", Handler::Slot::type},
                      {"\",\"value\":\"", Handler::Slot::value},
                      {"\",\"timestamp\":", Handler::Slot::time},
                      {"}", Handler::Slot::none}});
    Handler::install();
    const std::string how = argv[2];
    if (how == "access") {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (how == "overflow-thread") {
        HANDLE thread = CreateThread(nullptr, 0, &overflowOnThisThread, nullptr, 0, nullptr);
        if (thread) WaitForSingleObject(thread, INFINITE);
    } else if (how == "abort") {
        std::abort();
    }
    return 0;
}
