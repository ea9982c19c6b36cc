#pragma once
// An engine table of fakes for the host window's tests: records every call, makes a plain child
// window as the view, and keeps the next-frame callback for the test to run.
#include "app/app_entry.h"
#include "host/win/win32_headers.h"

#include <string>
#include <vector>

namespace qm::host::testing {

struct FakeEngineState
{
    // What the next creation does.
    bool failCreate = false;
    bool noView = false;
    // Creation makes no engine because this start's link went to the copy already running.
    bool handOver = false;
    // A message the top-level hook takes, and its result.
    UINT hookedMessage = 0;
    intptr_t hookedResult = 0;

    // What happened.
    std::vector<std::string> calls;
    int createWidth = 0;
    int createHeight = 0;
    HWND createParent = nullptr;
    std::vector<std::string> arguments;
    std::wstring appLibraryPath;
    HWND view = nullptr;
    QmFrameCallback frameCallback = nullptr;
    void* frameContext = nullptr;
    int releases = 0;

    // Runs the kept next-frame callback, as the engine does after a frame.
    void RunFrameCallback();
};

// Resets the state and gives the table whose calls record into it.
FakeEngineState& ResetFakeEngine();
const QmEngineFunctions* FakeEngineFunctions();

} // namespace qm::host::testing
