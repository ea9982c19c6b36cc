// The host program a user runs (bin/app, which loads bin/data/app.so) ends once its window
// closes, with the chat's live stream open. It runs as a person runs it: on a private X display
// (Xvfb), in a fresh home folder, on a session bus of its own with a throw-away unlocked keyring
// for its secure store, over the demo service at the address it was built for (in a network of
// the test's own where it may make one, see PrivateNetwork). The student signs in by typing into
// the sign-in page (xdotool); her chat policy was agreed to beforehand, so the chat's live stream
// connects as the home feed opens. Then the window gets the window manager's close request
// (WM_DELETE_WINDOW), and the process must end with exit code 0 within a few seconds; one that
// does not is killed, so a hang in the application's end fails here instead of stalling the suite.
//
// The test is skipped, with the reason, where a tool is missing (Xvfb, xdotool, dbus-run-session,
// gnome-keyring-daemon), the private display does not start, or, without a network of its own,
// the demo service cannot take the host's port (another demo service, `./dev run` say, holds it):
// the program's service address is fixed when it is built.
#include "demo_data.h"
#include "fake_service.h"
#include "shots_setting.h"
#include "wait_limit.h"
#include "x_display.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

// What the application's end step logs once it has run (at debug level, turned on below).
constexpr QLatin1StringView kEndStepLine("AppEnd: the services closed and the storage flushed;");
using qm::testing::scaledWaitMs;

// How long reaching the state may take in all: the window, the sign-in page, the sign-in and the
// stream (about two seconds; the limit is scaled, and stays below the test runner's own).
constexpr int kReachLimitMs = 25'000;
// How long the program may take from its window's close request to its own end: the loop ends,
// the services close, what was queued is written, the application object and the session bus go.
constexpr int kEndLimitMs = 5'000;

const QByteArray kWindowTitle = "Quillmere";
// It only guards the throw-away keyring of one run (a keyring without a password would ask for
// one).
constexpr const char* kKeyringSecret = "qm-test-keyring";
// The session's exit code when its keyring did not start.
constexpr int kNoKeyring = 70;

struct Tools
{
    QString xvfb, xdotool, dbusRunSession, keyring;
    QStringList missing;
};

Tools findTools()
{
    Tools tools;
    auto find = [&tools](const char* name) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (path.isEmpty()) tools.missing << QString::fromLatin1(name);
        return path;
    };
    tools.xvfb = find("Xvfb");
    tools.xdotool = find("xdotool");
    tools.dbusRunSession = find("dbus-run-session");
    tools.keyring = find("gnome-keyring-daemon");
    return tools;
}

// What is left of `deadline`, in milliseconds.
int left(const QDeadlineTimer& deadline) { return int(std::max<qint64>(0, deadline.remainingTime())); }

// Says how far the run came, so that a run the test runner ends shows where it stood.
void step(const char* what, const QDeadlineTimer& reach)
{
    std::printf("[ HOST END ] %s (%lld ms)\n", what,
                static_cast<long long>(scaledWaitMs(kReachLimitMs) - reach.remainingTime()));
    std::fflush(stdout);
}

// The student's chat policy agreed to, as her first visit to the chat would: the demo keeps it
// for her account, so the application finds it agreed. Empty when it went, else why not.
QString agreeToTheChatPolicy(int port)
{
    httplib::Client client("127.0.0.1", port);
    const std::string login = QJsonDocument(QJsonObject{{"email", qm::test::demoStudentEmail},
                                                        {"password", qm::test::demoPassword}})
                                  .toJson()
                                  .toStdString();
    const auto signedIn = client.Post("/api/v1/auth/login", login, "application/json");
    if (!signedIn || signedIn->status != 200) return u"the student could not sign in"_s;
    const QString token = QJsonDocument::fromJson(QByteArray::fromStdString(signedIn->body))
                              .object()
                              .value("accessToken")
                              .toString();
    const httplib::Headers as{{"Authorization", "Bearer " + token.toStdString()}};
    const auto policy = client.Get("/api/v1/chat/policy", as);
    if (!policy || policy->status != 200) return u"the chat policy could not be read"_s;
    const int version =
        QJsonDocument::fromJson(QByteArray::fromStdString(policy->body)).object().value("version").toInt(-1);
    const std::string agreement = QJsonDocument(QJsonObject{{"version", version}}).toJson().toStdString();
    const auto agreed = client.Post("/api/v1/chat/policy/acceptance", as, agreement, "application/json");
    if (!agreed || agreed->status != 200) return u"the chat policy was not agreed to"_s;
    return {};
}

// A private X display: Xvfb on the first free display number, which it names itself.
class PrivateDisplay
{
public:
    explicit PrivateDisplay(const QString& xvfb)
    {
        _server.setProcessChannelMode(QProcess::SeparateChannels);
        // It goes with this test's process, even one that is killed.
        _server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        _server.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1400x900x24"_s, u"-nolisten"_s,
                             u"tcp"_s});
        if (!_server.waitForStarted()) return;
        // It writes the display's number once it listens.
        QByteArray said;
        const QDeadlineTimer named(scaledWaitMs(5'000));
        while (!said.contains('\n') && _server.state() == QProcess::Running && !named.hasExpired()) {
            _server.waitForReadyRead(left(named));
            said += _server.readAllStandardOutput();
        }
        bool isNumber = false;
        const int number = said.trimmed().toInt(&isNumber);
        if (said.contains('\n') && isNumber && _server.state() == QProcess::Running)
            _name = ":" + QByteArray::number(number);
    }
    ~PrivateDisplay()
    {
        if (_server.state() == QProcess::NotRunning) return;
        _server.terminate();
        if (!_server.waitForFinished(5'000)) {
            _server.kill();
            _server.waitForFinished();
        }
    }

    // ":N", empty when the server did not start.
    const QByteArray& name() const { return _name; }
    QString errors() { return QString::fromLocal8Bit(_server.readAllStandardError()); }

private:
    QProcess _server;
    QByteArray _name;
};

// The host program, started as a desktop session starts it: its own session bus
// (dbus-run-session), a throw-away keyring unlocked on it, then the program itself in place of
// the shell. It runs in a process group of its own, so a program that does not end is killed
// with the bus it started (the keyring ends with its bus; and should this test's process be
// killed instead, the session goes with it, and the program with its display).
class HostRun
{
public:
    HostRun(const Tools& tools, const QProcessEnvironment& environment)
    {
        _process.setProcessChannelMode(QProcess::MergedChannels);
        _process.setProcessEnvironment(environment);
        _process.setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        const QString session =
            uR"(printf '%s' "$QM_KEYRING_SECRET" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit %1; exec "$1")"_s
                .arg(kNoKeyring);
        _process.start(tools.dbusRunSession,
                       {u"--"_s, u"sh"_s, u"-c"_s, session, u"sh"_s, QStringLiteral(QM_HOST_PROGRAM)});
        _process.waitForStarted();
    }
    ~HostRun() { killAll(); }

    // (Without an event loop here, QProcess learns of the end only when asked to wait for it.)
    bool running()
    {
        if (_process.state() != QProcess::NotRunning) _process.waitForFinished(0);
        return _process.state() != QProcess::NotRunning;
    }
    bool waitForEnd(int limitMs) { return _process.waitForFinished(limitMs); }
    // Returns once the program printed something (kept for output()) or ended, or after `limitMs`.
    void waitForOutputOrEnd(int limitMs)
    {
        if (_process.waitForReadyRead(limitMs)) _printed += QString::fromLocal8Bit(_process.readAll());
    }
    void killAll()
    {
        if (!running()) return;
        ::kill(-pid_t(_process.processId()), SIGKILL);
        _process.waitForFinished();
    }
    int exitCode() const { return _process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return _process.exitStatus(); }
    // What the program and its session printed so far.
    QString output()
    {
        if (_process.state() != QProcess::NotRunning) _process.waitForReadyRead(0);
        _printed += QString::fromLocal8Bit(_process.readAll());
        return _printed;
    }

private:
    QProcess _process;
    QString _printed;
};

QProcessEnvironment hostEnvironment(const QTemporaryDir& scratch, const QByteArray& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing of the desktop or the session this test runs in, and none of the host's developer
    // hooks: the program runs as a user's start of it.
    for (const char* name :
         {"DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE", "WAYLAND_DISPLAY",
          "XAUTHORITY", "SESSION_MANAGER", "GNOME_KEYRING_CONTROL", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
          "QM_SHOT", "QM_SHOT_ROUTE", "QM_SHOT_SETTLE_MS", "QM_HOST_EXIT_AFTER_FIRST_FRAME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"DISPLAY"_s, QString::fromLatin1(display));
    // The application's end step says that it ran (the one line of its own this turns on).
    environment.insert(u"QT_LOGGING_RULES"_s, u"AppEnd.debug=true"_s);
    const QString home = scratch.filePath(u"home"_s);
    const QString runtime = scratch.filePath(u"runtime"_s);
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    environment.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    environment.insert(u"XDG_STATE_HOME"_s, home + u"/.local/state"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
    environment.insert(u"QM_KEYRING_SECRET"_s, QString::fromLatin1(kKeyringSecret));
    // Under the sanitizers the program is checked for bad memory use as it ends, not for leaks:
    // a process that ends with work on its way leaves the frames of the coroutines still waiting
    // on it (docs/coroutines.md). The suites that run in one process check leaks.
    const QString asan = environment.value(u"ASAN_OPTIONS"_s);
    environment.insert(u"ASAN_OPTIONS"_s, asan.isEmpty() ? u"detect_leaks=0"_s : asan + u":detect_leaks=0"_s);
    return environment;
}

// Runs xdotool on the display with the given commands; false when it failed.
bool drive(const Tools& tools, const QByteArray& display, const QStringList& commands, int limitMs)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, QString::fromLatin1(display));
    xdotool.setProcessEnvironment(environment);
    xdotool.start(tools.xdotool, commands);
    if (!xdotool.waitForFinished(limitMs)) {
        xdotool.kill();
        xdotool.waitForFinished();
        return false;
    }
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// Saves what the window shows as host-end.png among the tests' shots (where they are written), to
// see where a failing run stood; says where it went.
std::string shotOf(const qm::test::XDisplay& screen, unsigned long window)
{
    if (!qm::test::shotsWritten() || qEnvironmentVariableIsEmpty("QM_SHOTS_DIR")) return {};
    const QString path = QDir(qEnvironmentVariable("QM_SHOTS_DIR")).filePath(u"host-end.png"_s);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!screen.grab(window).save(path)) return {};
    return "\nwhat the window showed: " + path.toStdString();
}

// A network of this test's own: this thread enters a new network namespace whose loopback it
// brings up, so the demo service it starts (its threads are this thread's), and the processes it
// starts, share a loopback that nothing else on the machine reaches. Every development build on
// the machine looks for its service at the same address: there, the host's port is always free,
// no other program's requests reach this test's service, and this one's reach no other. Left
// when it goes. Without the right to make one (it takes root), nothing changes.
class PrivateNetwork
{
public:
    PrivateNetwork()
    {
        _original = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (_original < 0 || ::unshare(CLONE_NEWNET) != 0) return;
        _entered = true;
        const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq loopback{};
        std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
        _up = probe >= 0 && ::ioctl(probe, SIOCGIFFLAGS, &loopback) == 0 &&
              (loopback.ifr_flags |= IFF_UP, ::ioctl(probe, SIOCSIFFLAGS, &loopback) == 0);
        if (probe >= 0) ::close(probe);
    }
    ~PrivateNetwork()
    {
        if (_entered) ::setns(_original, CLONE_NEWNET);
        if (_original >= 0) ::close(_original);
    }
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

    // In a network of its own with its loopback up.
    bool entered() const { return _entered && _up; }
    // Entered, but its loopback could not be brought up.
    bool broken() const { return _entered && !_up; }

private:
    int _original = -1;
    bool _entered = false;
    bool _up = false;
};

// The requests the demo service saw, one a line, for a failure's message.
std::string seen(const qm::test::FakeService& service)
{
    std::string lines;
    for (const qm::test::FakeRequest& request : service.requests())
        lines += "  " + request.method + " " + request.path + "\n";
    return lines;
}

TEST(AppEnd, TheHostEndsOnceItsWindowClosesWithTheChatStreamOpen)
{
    if (!qm::test::XDisplay::built()) GTEST_SKIP() << "built without Xlib's headers (libx11-dev)";
    const Tools tools = findTools();
    if (!tools.missing.isEmpty())
        GTEST_SKIP() << "needs " << tools.missing.join(u", "_s).toStdString() << " (not installed)";

    // The program reads the service at the address it was built with.
    const QUrl address(QStringLiteral(QM_HOST_SERVICE_URL));
    const bool local = address.host() == u"127.0.0.1"_s || address.host() == u"localhost"_s;
    if (address.scheme() != u"http"_s || !local || address.port() <= 0)
        GTEST_SKIP() << "the host program is built for the service at " << QM_HOST_SERVICE_URL
                     << ", not a demo service on this machine";
    const PrivateNetwork network;
    ASSERT_FALSE(network.broken()) << "the private network's loopback did not come up";
    std::printf("[ HOST END ] %s\n", network.entered() ? "in a network of its own"
                                                       : "on the machine's loopback (no private network)");
    qm::test::FakeService::Options options;
    options.port = address.port();
    qm::test::FakeService service(options);
    qm::test::installDemoData(service);
    try {
        service.start();
    } catch (const std::exception& error) {
        GTEST_SKIP() << "the demo service cannot listen on port " << address.port()
                     << ", where the host program looks for it (another demo service holds it?): "
                     << error.what();
    }
    const QString notAgreed = agreeToTheChatPolicy(service.port());
    ASSERT_TRUE(notAgreed.isEmpty()) << notAgreed.toStdString();
    service.clearRequests();

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    PrivateDisplay display(tools.xvfb);
    if (display.name().isEmpty())
        GTEST_SKIP() << "the private X display did not start: " << display.errors().toStdString();
    const qm::test::XDisplay screen(display.name());
    if (!screen.isOpen())
        GTEST_SKIP() << "the private X display " << display.name().constData() << " cannot be opened";

    std::printf("[ HOST END ] the private display is %s\n", display.name().constData());
    const QDeadlineTimer reach(scaledWaitMs(kReachLimitMs));
    HostRun host(tools, hostEnvironment(scratch, display.name()));
    ASSERT_TRUE(host.running()) << host.output().toStdString();
    auto printed = [&] {
        return "\nthe program printed:\n" + host.output().toStdString() + "the service saw:\n" +
               seen(service);
    };

    // The window on the screen, and the sign-in page in it: the page asks whether codes by e-mail
    // are offered as it opens.
    // Looked for again whenever the program printed something or a moment passed, and not once
    // it ended.
    unsigned long window = 0;
    while (!(window = screen.shownWindow(kWindowTitle)) && host.running() && !reach.hasExpired())
        host.waitForOutputOrEnd(std::min(20, left(reach)));
    if (!window && !host.running()) {
        // The session ended before the program could start: its bus or its keyring did not.
        if (host.exitCode() == kNoKeyring)
            GTEST_SKIP() << "the throw-away keyring did not start" << printed();
        if (host.output().contains(u"dbus-run-session:"_s))
            GTEST_SKIP() << "the session bus did not start" << printed();
    }
    ASSERT_NE(window, 0u) << "the window did not show" << printed();
    step("the window shows", reach);
    ASSERT_TRUE(service.waitForRequestTo("GET", "/api/v1/auth/email-codes/available", 1,
                                         std::chrono::milliseconds(left(reach))))
        << "the sign-in page did not open" << printed() << shotOf(screen, window);
    step("the sign-in page opened", reach);

    // A click on the window's empty corner makes it the active window; Tab enters the e-mail
    // field, Return moves to the password and then signs in.
    const QSize size = screen.size(window);
    // (xdotool's "type" takes every word after it as its text: each text is a call of its own.)
    const QString email = QString::fromLatin1(qm::test::demoStudentEmail);
    const QString password = QString::fromLatin1(qm::test::demoPassword);
    const QString corner = QString::number(size.height() - 4);
    const QStringList typing[] = {{u"mousemove"_s, u"--window"_s, QString::number(window), u"4"_s, corner,
                                   u"click"_s, u"1"_s, u"key"_s, u"Tab"_s},
                                  {u"type"_s, u"--delay"_s, u"20"_s, email},
                                  {u"key"_s, u"Return"_s},
                                  {u"type"_s, u"--delay"_s, u"20"_s, password},
                                  {u"key"_s, u"Return"_s}};
    bool typed = true;
    for (const QStringList& commands : typing)
        typed = typed && drive(tools, display.name(), commands, left(reach));
    ASSERT_TRUE(typed) << "xdotool could not type into the window" << printed() << shotOf(screen, window);
    step("the e-mail address and the password were typed", reach);
    ASSERT_TRUE(service.waitForRequestTo("POST", "/api/v1/auth/login", 1, std::chrono::milliseconds(left(reach))))
        << "the sign-in was not sent" << printed() << shotOf(screen, window);
    EXPECT_EQ(service.requestsTo("POST", "/api/v1/auth/login")
                  .front()
                  .json.object()
                  .value("email")
                  .toString()
                  .toStdString(),
              qm::test::demoStudentEmail);
    ASSERT_TRUE(service.waitForStreamClients(1, std::chrono::milliseconds(left(reach))))
        << "the chat's live stream did not connect" << printed() << shotOf(screen, window);
    step("the student signed in and the chat's live stream connected", reach);

    // The window manager's close request, as a desktop's close button sends it.
    ASSERT_TRUE(screen.askToClose(window)) << printed();
    QElapsedTimer sinceClose;
    sinceClose.start();
    const bool ended = host.waitForEnd(scaledWaitMs(kEndLimitMs));
    const qint64 endMs = sinceClose.elapsed();
    if (!ended) host.killAll();
    ASSERT_TRUE(ended) << "the program was still running " << endMs
                       << " ms after its window was asked to close, and was killed" << printed();
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << printed();
    EXPECT_EQ(host.exitCode(), 0) << printed();
    // The host ran the application's end step once the loop had ended: without it the process
    // still ends (the registry clears itself as the application object goes), but past the point
    // where what the services let go can still be delivered.
    EXPECT_TRUE(host.output().contains(kEndStepLine))
        << "the host did not run the application's end step" << printed();
    // Its connection went with the process at the latest. (The service's own waits scale their
    // limits themselves.)
    EXPECT_TRUE(service.waitForStreamClients(0, std::chrono::milliseconds(2'000)))
        << "the demo service did not see the stream close" << printed();
    std::printf("[ HOST END ] the program ended %lld ms after its window was asked to close, exit code %d\n",
                static_cast<long long>(endMs), host.exitCode());
    std::fflush(stdout);
}

} // namespace
