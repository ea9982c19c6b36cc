// The host program as a user starts it: a real process, its exit code and what it prints.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace {

struct HostRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

HostRun runHost(const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QM_HOST_PROGRAM), {QStringLiteral("--some-arg"), QStringLiteral("ä")});
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

} // namespace

TEST(Host, WithoutAnyDisplaySaysSoAndExitsOne)
{
    const HostRun run = runHost(cleanEnvironment());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no display"))) << run.err.toStdString();
}

TEST(Host, UnknownPlatformIsReportedNotAborted)
{
    QProcessEnvironment env = cleanEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    const HostRun run = runHost(env);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no-such-platform"))) << run.err.toStdString();
}

TEST(Host, OffscreenPaintsFirstFrameAndReportsFigures)
{
    QProcessEnvironment env = cleanEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QM_HOST_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    const HostRun run = runHost(env);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("first_frame_ms="))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("peak_rss_kib="))) << run.out.toStdString();
}
