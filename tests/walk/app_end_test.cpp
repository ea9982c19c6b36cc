// The application ends when its window closes, whatever is open: each state runs in a child
// process (app_end_child.cpp: the application's own start-up over the demo service), whose
// window then closes as a desktop closes it. Once its event loop has ended, the child must end
// with exit code 0 within a few seconds; one that does not is killed, so a hang in the
// application's end fails here instead of stalling the suite.
#include "wait_limit.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// How long reaching a state may take: a start-up, a sign-in and a page or two.
constexpr int kReachLimitMs = 60'000;
// How long the child may take from its loop's end to its own end: closing the services, writing
// what was queued and the application object's end take well under a second.
constexpr int kEndLimitMs = 3'000;

struct EndRun
{
    QStringList lines;       // what the child printed, line by line
    bool reached = false;    // "ready" came
    bool loopEnded = false;  // "loop ended" came
    bool ended = false;      // the process ended within kEndLimitMs of its loop's end
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
};

// Reads the child's lines until `line` comes or `limitMs` passes.
bool waitForLine(QProcess& child, EndRun& run, const QString& line, int limitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!run.lines.contains(line)) {
        const int left = limitMs - int(elapsed.elapsed());
        if (left <= 0) return false;
        if (!child.waitForReadyRead(left) && child.state() == QProcess::NotRunning) {
            while (child.canReadLine())
                run.lines << QString::fromUtf8(child.readLine()).trimmed();
            return run.lines.contains(line);
        }
        while (child.canReadLine())
            run.lines << QString::fromUtf8(child.readLine()).trimmed();
    }
    return true;
}

EndRun runToTheEnd(const QString& state)
{
    EndRun run;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Under the sanitizers the child is checked for bad memory use as it ends, not for leaks: a
    // process that ends with work on its way leaves the frames of the coroutines still waiting
    // on it, which are never resumed (docs/coroutines.md) and go with the process. The suites
    // that run in one process check leaks.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value(u"ASAN_OPTIONS"_s);
    environment.insert(u"ASAN_OPTIONS"_s, asan.isEmpty() ? u"detect_leaks=0"_s : asan + u":detect_leaks=0"_s);
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(QM_APP_END_CHILD), {state});
    if (!child.waitForStarted()) return run;
    run.reached = waitForLine(child, run, u"ready"_s, qm::testing::scaledWaitMs(kReachLimitMs));
    if (run.reached) run.loopEnded = waitForLine(child, run, u"loop ended"_s, qm::testing::scaledWaitMs(kReachLimitMs));
    if (run.loopEnded) run.ended = child.waitForFinished(qm::testing::scaledWaitMs(kEndLimitMs));
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    while (child.canReadLine())
        run.lines << QString::fromUtf8(child.readLine()).trimmed();
    run.lines << QString::fromUtf8(child.readAll()).split(u'\n', Qt::SkipEmptyParts);
    run.exitCode = child.exitCode();
    run.exitStatus = child.exitStatus();
    return run;
}

TEST(AppEnd, TheProcessEndsOnceItsWindowClosedWhateverIsOpen)
{
    struct Case
    {
        const char* state;
        const char* what;
    };
    for (const Case& c : {Case{"chat", "a class chat with its live stream open"},
                          Case{"answer", "a test being taken with an answer not yet sent"},
                          Case{"upload", "a picture on its way up"},
                          Case{"inbox", "the notices inbox"},
                          Case{"signed-out", "the sign-in page"}}) {
        SCOPED_TRACE(c.what);
        const EndRun run = runToTheEnd(QString::fromLatin1(c.state));
        const std::string printed = run.lines.join(u" | "_s).toStdString();
        ASSERT_TRUE(run.reached) << printed;
        ASSERT_TRUE(run.loopEnded) << "closing the window did not end the event loop: " << printed;
        EXPECT_TRUE(run.ended) << "the process was still running after its loop ended: " << printed;
        if (!run.ended) continue;
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << printed;
        EXPECT_EQ(run.exitCode, 0) << printed;
        EXPECT_TRUE(run.lines.contains(u"services ended"_s)) << printed;
        if (QLatin1String(c.state) == QLatin1String("chat")) {
            EXPECT_TRUE(run.lines.contains(u"stream closed"_s)) << "the service saw the stream close: " << printed;
        }
    }
}

} // namespace
