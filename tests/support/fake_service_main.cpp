// fake_service --port N [--demo [--switch NAME]...] [--quiet]
// Serves the fake Quillmere service on 127.0.0.1:N until SIGINT or SIGTERM; --switch turns a demo
// switch on (demo_data.h: an edge case a screen also handles).
#include "demo_data.h"
#include "fake_service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <pthread.h>

namespace {

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s --port N [--demo [--switch NAME]...] [--quiet]\n", program);
    return 2;
}

bool parsePort(const char* text, int* port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 65535) return false;
    *port = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    bool demo = false;
    bool quiet = false;
    std::vector<std::string> switches;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            if (!parsePort(argv[++i], &port)) {
                std::fprintf(stderr, "fake_service: invalid port\n");
                return 2;
            }
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--switch" && i + 1 < argc) {
            switches.emplace_back(argv[++i]);
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return usage(argv[0]);
        }
    }
    if (port == 0) return usage(argv[0]);

    // Block the stop signals in every thread (the server's threads inherit the mask) and take
    // them synchronously below; a dead client must never kill the service either.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    qm::test::FakeService::Options options;
    options.port = port;
    options.logRequests = !quiet;
    qm::test::FakeService service(options);
    if (demo) qm::test::installDemoData(service);
    for (const std::string& name : switches)
        qm::test::setDemoSwitch(service, name, true);
    try {
        service.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "[fake_service] listening on %s%s\n", service.baseUrl().toStdString().c_str(),
                 demo ? " with demo data" : "");
    std::fflush(stderr);

    int received = 0;
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "[fake_service] %s, stopping\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    service.stop();
    return 0;
}
