// The child of the native crash handler's test under Windows: prepares a report in the folder
// given, installs the handler and crashes as told: an access violation, or abort().
//   native_crash_child.exe <folder> access|abort
#include "app/core/updater/native_crash_handler.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// What the system does with an unhandled exception, without a dialog: the process ends with
// the exception's code. The handler hands the exception on to it.
LONG WINAPI endWithTheCode(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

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
    } else if (how == "abort") {
        std::abort();
    }
    return 0;
}
