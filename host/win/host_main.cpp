#include "host/win/host_main.h"
#include "host/win/host_window.h"
#include "host/win/text_utils.h"

#include <objbase.h>

#include <cstdio>
#include <io.h>
#include <iostream>
#include <memory>

namespace qm::host {

namespace {

bool HasStandardOutput()
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output != nullptr && output != INVALID_HANDLE_VALUE && _fileno(stdout) >= 0;
}

void ResyncEngineStreams(const EngineLibrary* engine)
{
    if (engine && engine->Functions().resyncOutputStreams) engine->Functions().resyncOutputStreams();
}

// A GUI program started from a console has no usable standard streams even once it is attached
// to that console; they are pointed at it unless they were handed over (redirected) already.
void UseAttachedConsole(const EngineLibrary* engine)
{
    if (HasStandardOutput()) return;
    if (!std::freopen("CONOUT$", "w", stdout)) return;
    if (!std::freopen("CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio(true);
    ResyncEngineStreams(engine);
}

} // namespace

void AttachDebugConsole(const EngineLibrary* engine)
{
    if (!AllocConsole()) return;
    if (!std::freopen("CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
    if (!std::freopen("CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio(true);
    ResyncEngineStreams(engine);
}

int HostMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    // Every path comes from the program's own folder, never from the working folder.
    EngineProject project = MakeEngineProject(ProgramFolder() + L"\\data");
    // The application library holds the engine; without it the window cannot open (exit 1).
    const std::unique_ptr<EngineLibrary> library = EngineLibrary::Load(project.appLibraryPath);

    if (AttachConsole(ATTACH_PARENT_PROCESS))
        UseAttachedConsole(library.get());
    else if (IsDebuggerPresent())
        AttachDebugConsole(library.get());

    // Single-threaded apartment for the main thread; a failure is not fatal.
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    project.entryPointArguments = CollectCommandLineArguments();

    auto window = std::make_unique<HostWindow>(project, library ? &library->Functions() : nullptr);
    if (!window->OpenWindow(kWindowTitle, kWindowOrigin, kWindowSize)) {
        // A start whose link went to the copy already running ends quietly; anything else is
        // the window that could not open.
        const bool handedOver = window->HandedOver();
        window.reset();
        return handedOver ? 0 : 1;
    }
    window->QuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    window.reset();
    return 0;
}

} // namespace qm::host
