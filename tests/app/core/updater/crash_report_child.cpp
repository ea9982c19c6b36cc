// The child process of the crash-report test: starts the process's crash-reporting client (with
// its process-wide hooks) over the pending folder given, as user "u-17", then ends the way it is
// told: a native crash (segfault), a stack overflow on a thread of the thread pool
// (overflow-thread), an uncaught exception (std::terminate), or a detached task that fails
// before a normal exit. overflow-own-thread starts as the application's entry point does: crash
// reporting is set up first, then a thread of its own starts (as the keychain and font threads
// do, before start-up runs) and overflows its stack.
//   crash_report_child <pending folder> segfault|overflow-thread|overflow-own-thread|terminate|detached
#include "app/core/updater/crash_report_client.h"
#include "app/core/updater/crash_reporting_service.h"
#include "platform/state/async.h"
#include "platform/state/thread_start.h"

#include <QCoreApplication>
#include <QFuture>
#include <QtConcurrentRun>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

QCoro::Task<> failingTask()
{
    throw std::runtime_error("the sync step failed");
    co_return;
}

// A depth never reached: the thread's stack runs out long before. Volatile, so the compiler
// neither sees the recursion as endless nor turns it into a loop.
volatile int g_neverReached = 1 << 30;

int recurseUntilTheStackRunsOut(int depth)
{
    volatile char frame[512];
    frame[depth % sizeof frame] = char(depth);
    if (depth == g_neverReached) return frame[0];
    // Work on this frame after the call, so the call can never become a loop.
    const int below = recurseUntilTheStackRunsOut(depth + 1);
    frame[(depth + 1) % sizeof frame] = char(below);
    return frame[depth % sizeof frame];
}

void throwUncaught()
{
    throw std::logic_error("nobody caught this");
}

void crashWithoutCatch() noexcept
{
    // An exception through a noexcept function ends the process by std::terminate. It is thrown
    // one call further in, as the compiler otherwise warns of just that.
    throwUncaught();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    QCoreApplication app(argc, argv);
    qm::CrashReportClient::Settings settings;
    settings.installTerminateHook = true;
    settings.allowLoopbackHttpForTests = true;
    settings.pendingFolder = QString::fromLocal8Bit(argv[1]);
    settings.environment = [](const char*) { return QString(); };
    // Nothing listens on the discard port: every event stays pending for the parent to read.
    static qm::CrashReportClient client(settings);
    const std::string how = argv[2];
    const QString dsn = QStringLiteral("http://f0e1d2c3b4a5968778695a4b3c2d1e0f@127.0.0.1:9/42");
    if (how == "overflow-own-thread") {
        qm::CrashReportingService reporting(dsn, client);
        reporting.setUpNow(QStringLiteral("quillmere@1.4.0+57"));
        client.setUser(QStringLiteral("u-17"));
        std::thread aside([] {
            qm::ThreadStart::run();
            (void)recurseUntilTheStackRunsOut(0);
        });
        aside.join();
        std::puts("ended normally");
        return 0;
    }
    client.start(
        [&dsn](qm::CrashReportOptions& o) {
            o.dsn = dsn;
            o.environment = QStringLiteral("production");
            o.release = QStringLiteral("quillmere@1.4.0+57");
        },
        [&how] {
            client.setUser(QStringLiteral("u-17"));
            if (how == "segfault") {
                // Both volatile: the compiler can neither see where it points nor drop the write.
                // An aligned address in the unmapped first page rather than null, so that the
                // undefined-behaviour checks of the sanitizer build do not stop the child before
                // the fault reaches its handler.
                volatile int* volatile nowhere = reinterpret_cast<volatile int*>(std::uintptr_t{64});
                *nowhere = 1;
            } else if (how == "overflow-thread") {
                QFuture<int> overflowing = QtConcurrent::run([] { return recurseUntilTheStackRunsOut(0); });
                overflowing.waitForFinished();
            } else if (how == "terminate") {
                crashWithoutCatch();
            } else if (how == "detached") {
                qm::detach(failingTask(), QStringLiteral("a background sync"));
            }
        });
    std::puts("ended normally");
    return 0;
}
