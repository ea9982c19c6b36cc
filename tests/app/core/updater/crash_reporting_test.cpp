// Crash reporting: the events posted to the fake service (their contents and what they never
// carry), the options the service sets, reporting off without a DSN, and pending reports.
#include "app/core/updater/crash_report_client.h"
#include "app/core/updater/crash_reporting_service.h"
#include "app/core/updater/package_info.h"

#include "fake_service_fixture.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using qm::CrashReportClient;
using qm::CrashReportingService;
using qm::testing::finish;

const char* kKey = "f0e1d2c3b4a5968778695a4b3c2d1e0f";
const std::string kStore = "/api/:project/store/";

QCoro::Task<qm::PackageInfo> unreadable()
{
    throw qm::PackageInfoError("no package information");
    co_return qm::PackageInfo{};
}

QCoro::Task<qm::PackageInfo> installed()
{
    co_return qm::PackageInfo{QStringLiteral("1.4.0"), QStringLiteral("57")};
}

QCoro::Task<> failingStart()
{
    throw std::runtime_error("store could not open");
    co_return;
}

class CrashReportingTest : public qm::test::FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        service().json("POST", kStore, 200, R"({"id":"e1"})");
    }

    // A report an earlier run left unsent.
    bool leaveAReport()
    {
        QFile left(pending.filePath("left.json"));
        if (!left.open(QIODevice::WriteOnly)) return false;
        left.write(R"({"event_id":"0123456789abcdef0123456789abcdef","level":"fatal"})");
        return true;
    }

    std::unique_ptr<CrashReportClient> makeClient(QString dist = {})
    {
        CrashReportClient::Settings settings;
        settings.allowLoopbackHttpForTests = true;
        settings.pendingFolder = pending.path();
        settings.environment = [dist](const char* name) {
            return QByteArray(name) == "SENTRY_DIST" ? dist : QString();
        };
        return std::make_unique<CrashReportClient>(settings);
    }

    QString dsn()
    {
        return QStringLiteral("http://%1@127.0.0.1:%2/42").arg(QLatin1String(kKey)).arg(service().port());
    }

    QJsonObject nthEvent(std::size_t nth)
    {
        const auto request = service().waitForRequestTo("POST", kStore, nth);
        EXPECT_TRUE(request.has_value());
        return request ? request->json.object() : QJsonObject();
    }

    bool nthEventsNone() { return service().requestsTo("POST", kStore).empty(); }

    QTemporaryDir pending;
};

TEST_F(CrashReportingTest, AFailedStartUpIsReportedWithTheBuildsOptionsAndPassedOn)
{
    auto client = makeClient(QStringLiteral("beta-2"));
    CrashReportingService crash(dsn(), *client);
    auto run =
        finish(crash.runWithReporting(QStringLiteral("quillmere@1.4.0+57"), [] { return failingStart(); }));
    ASSERT_TRUE(run->failed());
    EXPECT_TRUE(run->errorAs<std::runtime_error>());
    EXPECT_TRUE(crash.reportingOn());
    EXPECT_EQ(client->options().tracesSampleRate, 0.0);
    EXPECT_FALSE(client->options().debug);

    const auto request = service().waitForRequestTo("POST", kStore);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, "/api/42/store/");
    EXPECT_NE(request->header("X-Sentry-Auth").find(std::string("sentry_key=") + kKey), std::string::npos);
    EXPECT_FALSE(request->hasHeader("Authorization"));
    const QJsonObject event = request->json.object();
    EXPECT_EQ(event.value("environment").toString(), "production");
    EXPECT_EQ(event.value("release").toString(), "quillmere@1.4.0+57");
    EXPECT_EQ(event.value("dist").toString(), "beta-2");
    EXPECT_EQ(event.value("level").toString(), "fatal");
    EXPECT_EQ(event.value("event_id").toString().size(), 32);
    const QJsonObject exception =
        event.value("exception").toObject().value("values").toArray().at(0).toObject();
    EXPECT_EQ(exception.value("type").toString(), "std::runtime_error");
    EXPECT_EQ(exception.value("value").toString(), "store could not open");
    EXPECT_FALSE(exception.value("mechanism").toObject().value("handled").toBool(true));
    for (const char* absent : {"user", "request", "breadcrumbs", "spans", "transaction"})
        EXPECT_FALSE(event.contains(QLatin1String(absent))) << absent;
    ASSERT_TRUE(qm::testing::spinUntil([&] { return client->pendingCount() == 0; }));
}

TEST_F(CrashReportingTest, ReportsCarryTheUsersIdAloneAndNeverATokenInTheirText)
{
    auto client = makeClient();
    CrashReportingService crash(dsn(), *client);
    bool started = false;
    crash.runWithReportingNow(QStringLiteral("quillmere@1.4.0+57"), [&] { started = true; });
    ASSERT_TRUE(started);
    EXPECT_TRUE(nthEventsNone());

    crash.setUser(QStringLiteral("u-17"));
    client->captureException(std::make_exception_ptr(std::runtime_error(
                                 "request failed; Authorization: Bearer eyJ.secret-token.part")),
                             /*handled=*/true);
    const QJsonObject signedIn = nthEvent(1);
    EXPECT_EQ(signedIn.value("user").toObject(), (QJsonObject{{"id", "u-17"}}));
    const QString text = QString::fromUtf8(QJsonDocument(signedIn).toJson());
    EXPECT_FALSE(text.contains("secret-token"));
    EXPECT_TRUE(text.contains("Bearer [masked]"));
    EXPECT_EQ(signedIn.value("level").toString(), "error");
    EXPECT_FALSE(signedIn.contains("dist")); // SENTRY_DIST unset

    crash.setUser(std::nullopt); // sign-out
    client->captureException(std::make_exception_ptr(std::logic_error("later")), true);
    EXPECT_FALSE(nthEvent(2).contains("user"));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return client->pendingCount() == 0; }));
}

TEST_F(CrashReportingTest, WithoutADsnStartUpRunsDirectlyAndNothingIsSent)
{
    auto client = makeClient();
    CrashReportingService crash(QString(), *client);
    EXPECT_THROW(crash.runWithReportingNow(
        QStringLiteral("quillmere@unknown"), [] { throw std::runtime_error("boom"); }), std::runtime_error);
    bool ran = false;
    auto run = finish(crash.runWithReporting(QStringLiteral("quillmere@unknown"), [&ran]() -> QCoro::Task<> {
        ran = true;
        return []() -> QCoro::Task<> { co_return; }();
    }));
    EXPECT_TRUE(run->succeeded());
    EXPECT_TRUE(ran);
    crash.setUser(QStringLiteral("u1"));
    client->captureException(std::make_exception_ptr(std::runtime_error("x")), false);
    EXPECT_FALSE(crash.reportingOn());
    EXPECT_FALSE(client->enabled());
    EXPECT_EQ(client->pendingCount(), 0);
    EXPECT_EQ(service().requestCount(), 0u);
}

TEST_F(CrashReportingTest, AnInvalidOrPlainHttpDsnLeavesReportingOff)
{
    for (const QString& bad :
         {QStringLiteral("http://%1@dl.example/42").arg(QLatin1String(kKey)), QStringLiteral("not a dsn")}) {
        CrashReportClient::Settings settings; // no test override: the real rules
        settings.pendingFolder = pending.path();
        CrashReportClient client(settings);
        CrashReportingService crash(bad, client);
        EXPECT_THROW(crash.runWithReportingNow(QStringLiteral("r"), [] { throw std::runtime_error("boom"); }),
                                               std::runtime_error);
        EXPECT_FALSE(crash.reportingOn()) << bad.toStdString();
        EXPECT_EQ(client.pendingCount(), 0);
    }
}

TEST(CrashReportDsnTest, ParsesOnlySecureProjectAddresses)
{
    const auto ok = qm::CrashReportDsn::parse(
        QStringLiteral("https://%1@o1.ingest.example.io/4501").arg(QLatin1String(kKey)));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->publicKey, QLatin1String(kKey));
    EXPECT_EQ(ok->projectId, "4501");
    EXPECT_EQ(ok->storeUrl.toString(), "https://o1.ingest.example.io/api/4501/store/");
    struct Case
    {
        const char* dsn;
        bool withTestOverride;
    };
    for (const Case& c : {Case{"", false}, Case{"https://o1.ingest.example.io/4501", false},
                          Case{"https://key@o1.ingest.example.io/", false},
                          Case{"https://key@o1.ingest.example.io/a/4501", false},
                          Case{"https://key:secret@o1.ingest.example.io/4501", false},
                          Case{"http://key@o1.ingest.example.io/4501", false},
                          Case{"ftp://key@127.0.0.1/1", false}, Case{"http://key@127.0.0.1:9/1", true}}) {
        EXPECT_FALSE(qm::CrashReportDsn::parse(QString::fromLatin1(c.dsn))) << c.dsn;
        EXPECT_EQ(qm::CrashReportDsn::parse(QString::fromLatin1(c.dsn), true).has_value(), c.withTestOverride)
            << c.dsn;
    }
}

TEST_F(CrashReportingTest, ReportsLeftByAnEarlierRunGoOutAtStartAndUnsentOnesWait)
{
    ASSERT_TRUE(leaveAReport());

    auto client = makeClient();
    CrashReportingService crash(dsn(), *client);
    crash.runWithReportingNow(QStringLiteral("quillmere@1.4.0+57"), [] {});
    EXPECT_EQ(nthEvent(1).value("event_id").toString(), "0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(qm::testing::spinUntil([&] { return client->pendingCount() == 0; }));

    // The service cannot take it now: the report waits for the next start.
    service().failAlways("POST", kStore, qm::test::Failure::status(503));
    client->captureException(std::make_exception_ptr(std::runtime_error("x")), false);
    nthEvent(2);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return client->inFlight() == 0; }));
    EXPECT_EQ(client->pendingCount(), 1);
}

TEST_F(CrashReportingTest, SetUpFirstTakesTheOptionsAndTheLaterRunOnlyStartsUpAndSendsWhatWasLeft)
{
    ASSERT_TRUE(leaveAReport());

    auto client = makeClient();
    CrashReportingService crash(dsn(), *client);
    crash.setUpNow(QStringLiteral("quillmere@1.4.0+57"));
    EXPECT_TRUE(crash.reportingOn());
    EXPECT_EQ(client->options().release, QStringLiteral("quillmere@1.4.0+57"));
    EXPECT_EQ(client->options().environment, QStringLiteral("production"));
    // Set up, not started: what an earlier run left waits for start-up.
    EXPECT_EQ(client->inFlight(), 0);

    int starts = 0;
    crash.runWithReportingNow(QStringLiteral("quillmere@other"), [&starts] { ++starts; });
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(client->options().release, QStringLiteral("quillmere@1.4.0+57"));
    EXPECT_EQ(nthEvent(1).value("event_id").toString(), "0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(qm::testing::spinUntil([&] { return client->pendingCount() == 0; }));

    // Without a key nothing is set up, and start-up still runs.
    auto off = makeClient();
    CrashReportingService none(QString(), *off);
    none.setUpNow(QStringLiteral("quillmere@1.4.0+57"));
    EXPECT_FALSE(off->enabled());
    none.runWithReportingNow(QStringLiteral("quillmere@1.4.0+57"), [&starts] { ++starts; });
    EXPECT_EQ(starts, 2);
}

TEST(ReleaseNameTest, NamesVersionAndBuildOrUnknown)
{
    EXPECT_EQ(*finish(qm::releaseName([] { return installed(); }))->value, "quillmere@1.4.0+57");
    EXPECT_EQ(*finish(qm::releaseName([] { return unreadable(); }))->value, "quillmere@unknown");
}

// ---- The process's hooks, in a child process of their own ----------------------------------

struct ChildEnd
{
    const char* how;
    bool crashes;     // the process ends by a signal
    const char* type; // the one event it leaves pending
    const char* value;
};

TEST(CrashReportHooksTest, NativeCrashesUncaughtExceptionsAndFailedDetachedTasksLeaveOneEvent)
{
    const ChildEnd ends[] = {
        {"segfault", true, "SIGSEGV", "Segmentation fault"},
        // Not on the thread that installed the handler: the pool's thread has its own room.
        {"overflow-thread", true, "SIGSEGV", "Segmentation fault"},
        // A thread of the process's own, started after crash reporting was set up and before the
        // start-up it runs: it got its room as it started.
        {"overflow-own-thread", true, "SIGSEGV", "Segmentation fault"},
        {"terminate", true, "std::logic_error", "nobody caught this"},
        {"detached", false, "std::runtime_error", "the sync step failed"},
    };
    for (const ChildEnd& end : ends) {
        SCOPED_TRACE(end.how);
        QTemporaryDir pending;
        ASSERT_TRUE(pending.isValid());
        QProcess child;
        // Under AddressSanitizer the deliberate fault would end in the sanitizer's report instead
        // of the child's own handler, which is what is tested here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QStringList sanitizerOptions = environment.value(QStringLiteral("ASAN_OPTIONS")).split(u':', Qt::SkipEmptyParts);
        sanitizerOptions << QStringLiteral("handle_segv=0");
        environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizerOptions.join(u':'));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(QM_CRASH_REPORT_CHILD), {pending.path(), QString::fromLatin1(end.how)});
        ASSERT_TRUE(child.waitForFinished(30'000));
        EXPECT_EQ(child.exitStatus() == QProcess::CrashExit, end.crashes);
        const qint64 now = QDateTime::currentSecsSinceEpoch();

        // One whole event (the abort after an uncaught exception adds none), nothing half-written.
        QDir folder(pending.path());
        EXPECT_TRUE(folder.entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
        const QStringList events = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
        ASSERT_EQ(events.size(), 1) << events.join(QLatin1Char(' ')).toStdString();
        QFile file(folder.filePath(events.front()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonObject event = QJsonDocument::fromJson(file.readAll(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        const QJsonObject exception = event.value("exception").toObject().value("values").toArray().at(0).toObject();
        EXPECT_EQ(exception.value("type").toString(), QString::fromLatin1(end.type));
        EXPECT_EQ(exception.value("value").toString(), QString::fromLatin1(end.value));
        EXPECT_EQ(exception.value("mechanism").toObject().value("handled"), QJsonValue(false));
        EXPECT_EQ(event.value("level").toString(), "fatal");
        EXPECT_EQ(event.value("environment").toString(), "production");
        EXPECT_EQ(event.value("release").toString(), "quillmere@1.4.0+57");
        EXPECT_EQ(event.value("user").toObject(), (QJsonObject{{"id", "u-17"}}));
        // A native crash stamps its own moment, in whole seconds.
        const QJsonValue stamp = event.value("timestamp");
        const qint64 at = stamp.isDouble() ? qint64(stamp.toDouble())
                                           : QDateTime::fromString(stamp.toString(), Qt::ISODateWithMs)
                                                 .toSecsSinceEpoch();
        EXPECT_LE(std::abs(now - at), 60);
    }
}

} // namespace

