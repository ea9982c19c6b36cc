// The Windows host program's entry point (a GUI program; built with -municode).
#include "host/win/host_main.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int showCommand)
{
    return qm::host::HostMain(instance, previous, commandLine, showCommand);
}
