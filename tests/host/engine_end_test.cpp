// A host without Qt (the Windows host's way, engine_end_child.cpp) ends its process once it has
// released its last engine: the library's own application object then lives on until the
// process goes, so the application's end step, run by the release, is what closes the
// services. The child must print that the engine was released, log the end step and end with
// exit code 0 within a few seconds; one that does not is killed.
#include "wait_limit.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Start-up, one release and the end: well under a second on an idle machine.
constexpr int kRunLimitMs = 20'000;

TEST(AppEnd, TheNativeEngineRunsTheEndStepWhenItsLastEngineIsReleased)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(name), data.filePath(QString::fromLatin1(name)));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // The application's end step says that it ran.
    environment.insert(u"QT_LOGGING_RULES"_s, u"AppEnd.debug=true"_s);
    // Checked for bad memory use as it ends, not for leaks: the application object of a host
    // without Qt is never destroyed, by design, and what it holds goes with the process.
    const QString asan = environment.value(u"ASAN_OPTIONS"_s);
    environment.insert(u"ASAN_OPTIONS"_s, asan.isEmpty() ? u"detect_leaks=0"_s : asan + u":detect_leaks=0"_s);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(QM_ENGINE_END_CHILD), {QStringLiteral(QM_APP_LIBRARY)});
    ASSERT_TRUE(child.waitForStarted());
    const bool ended = child.waitForFinished(qm::testing::scaledWaitMs(kRunLimitMs));
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    const std::string printed = QString(u"\nits output:\n"_s + out + u"its log:\n"_s + err).toStdString();
    ASSERT_TRUE(ended) << "the host was still running and was killed" << printed;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << printed;
    EXPECT_EQ(child.exitCode(), 0) << printed;
    EXPECT_TRUE(out.contains(u"engine started\nengine released\n"_s)) << printed;
    EXPECT_TRUE(err.contains(u"AppEnd: the services closed and the storage flushed;"_s))
        << "releasing the last engine did not run the application's end step" << printed;
}

} // namespace
