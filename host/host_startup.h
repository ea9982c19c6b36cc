#pragma once
// The host program's portable start-up: checks that there is somewhere to draw, starts the
// engine (QApplication) and the main window, loads the application library from the folder
// "data" beside the program, hands it the arguments and shows the window once the content has
// painted its first frame.
#include <string>
#include <vector>

namespace qm::host {

struct HostOptions
{
    // Command-line arguments after the program name, as UTF-8.
    std::vector<std::string> appArguments;
    // Developer hooks (start-up figures and screenshots); empty when not asked for.
    bool exitAfterFirstFrame = false;
    std::string shotPath;
    std::string shotRoute;
    int shotSettleMs = 1500;
};

// Why the engine cannot start here, or empty when it can. Never aborts.
std::string platformProblem();

// Runs the host until the window closes; returns the process exit code.
int runHost(int argc, char** argv, const HostOptions& options);

// Reads the developer hooks from the environment (QM_HOST_EXIT_AFTER_FIRST_FRAME, QM_SHOT,
// QM_SHOT_ROUTE, QM_SHOT_SETTLE_MS).
HostOptions optionsFromEnvironment(int argc, char** argv);

} // namespace qm::host
