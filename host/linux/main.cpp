// The Linux host program: starts the engine and the application library beside it.
#include "host/host_startup.h"

int main(int argc, char** argv)
{
    return qm::host::runHost(argc, argv, qm::host::optionsFromEnvironment(argc, argv));
}
