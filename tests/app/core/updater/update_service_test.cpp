// UpdateService against the fake service on loopback: the update decision, the installer's
// download, digest check and start, and the exit 2 s later on a fake clock.
#include "app/core/updater/update_service.h"

#include "app/core/http/network_send_adapter.h"
#include "platform/state/clock.h"

#include "fake_service_fixture.h"
#include "http_test_support.h"
#include "log_capture.h"
#include "qt_printers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qm::UpdateService;
using qm::UpdateStatus;
using qm::testing::finish;

const std::string kManifest = "/api/v1/app/update-manifest";
const QString kCheckFailed = QStringLiteral("Update check failed (non-fatal)");

QCoro::Task<qm::PackageInfo> installedBuild(QString build)
{
    co_return qm::PackageInfo{QStringLiteral("1.0.0"), build};
}

QCoro::Task<qm::PackageInfo> unreadablePackage()
{
    throw qm::PackageInfoError("no package information");
    co_return qm::PackageInfo{};
}

bool warned(const qm::testing::LogCapture& log, const QString& text)
{
    for (const QString& line : log.texts(QtWarningMsg, QStringLiteral("UpdateService")))
        if (line.startsWith(text)) return true;
    return false;
}

struct Launch
{
    QString program;
    QStringList arguments;
    QByteArray contentAtStart;
};

class UpdateServiceTest : public qm::test::FakeServiceTest
{
protected:
    std::shared_ptr<UpdateService> makeService(QString build = QStringLiteral("41"), bool windows = true)
    {
        UpdateService::Options options;
        options.transport = std::make_shared<qm::NetworkSendAdapter>(QUrl(baseUrl()));
        qm::InstallerDownload::Options download;
        download.allowLoopbackHttpForTests = allowLoopbackHttp;
        options.download = std::make_shared<qm::InstallerDownload>(download);
        options.packageInfo = [build] { return installedBuild(build); };
        options.launchInstaller = [this](const QString& program, const QStringList& arguments) {
            QFile file(program);
            file.open(QIODevice::ReadOnly);
            launches.push_back({program, arguments, file.readAll()});
            return launchSucceeds;
        };
        options.exitApplication = [this](int code) { exits.push_back(code); };
        options.selfUpdateSupported = windows;
        options.temporaryRoot = temp.path();
        return std::make_shared<UpdateService>(std::move(options));
    }

    UpdateStatus checkWith(std::shared_ptr<UpdateService> updates)
    {
        auto probe = finish(updates->check());
        EXPECT_TRUE(probe->succeeded());
        return probe->value.value_or(UpdateStatus::idle);
    }

    // A manifest whose Windows release is the installer served by the fake service.
    void serveRelease(const QByteArray& bytes, const QString& sha256,
                      const std::string& versionName = "2.0.0")
    {
        service().route("GET", "/files/setup.exe", [bytes](const qm::test::FakeRequest&) {
            return qm::test::FakeResponse::text(200, bytes.toStdString(), "application/octet-stream");
        });
        const std::string url = baseUrl().toStdString() + "/files/setup.exe";
        service().json("GET", kManifest, 200,
                       R"({"targetVersionName":"2.0.0","minSupportedVersionCode":1,"releaseNotes":"Notes",)"
                       R"("windows":{"downloadUrl":")" +
                           url + R"(","versionName":")" + versionName + R"(","versionCode":42,"sha256":")" +
                           sha256.toStdString() + R"("}})");
    }

    static QString sha256Of(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    QTemporaryDir temp;
    bool allowLoopbackHttp = true;
    bool launchSucceeds = true;
    std::vector<Launch> launches;
    std::vector<int> exits;
};

// --- The update decision ---

struct DecisionCase
{
    const char* name;
    int status;
    std::string body;
    const char* installedBuild;
    UpdateStatus expected;
};

class UpdateDecisionTest : public UpdateServiceTest, public ::testing::WithParamInterface<DecisionCase>
{};

TEST_P(UpdateDecisionTest, ComparesTheWindowsReleaseWithTheInstalledBuild)
{
    const DecisionCase& c = GetParam();
    if (c.status == 204)
        service().route("GET", kManifest, [](const auto&) { return qm::test::FakeResponse::noContent(); });
    else
        service().route("GET", kManifest, [c](const auto&) {
            return qm::test::FakeResponse::text(c.status, c.body, "application/json");
        });
    auto updates = makeService(QString::fromLatin1(c.installedBuild));
    EXPECT_EQ(checkWith(updates), c.expected) << c.name;
    EXPECT_EQ(updates->status().peek(), c.expected) << c.name;
}

const std::string kWin = R"("windows":{"downloadUrl":"https://dl.example/q.exe","sha256":"ab")";

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateDecisionTest,
    ::testing::Values(
        DecisionCase{"no content", 204, "", "41", UpdateStatus::upToDate},
        DecisionCase{"empty body", 200, "", "41", UpdateStatus::upToDate},
        DecisionCase{"blank body", 200, "  \n\t ", "41", UpdateStatus::upToDate},
        DecisionCase{"no windows", 200, R"({"minSupportedVersionCode":99,"isMandatory":true})", "41",
                     UpdateStatus::upToDate},
        DecisionCase{"empty download url", 200,
                     R"({"isMandatory":true,"windows":{"downloadUrl":"","versionCode":42}})", "41",
                     UpdateStatus::upToDate},
        DecisionCase{"newer, allowed", 200,
                     "{\"minSupportedVersionCode\":40," + kWin + ",\"versionCode\":42}}", "41",
                     UpdateStatus::available},
        DecisionCase{"below the minimum", 200,
                     "{\"minSupportedVersionCode\":42," + kWin + ",\"versionCode\":42}}", "41",
                     UpdateStatus::mandatory},
        DecisionCase{"marked mandatory", 200, "{\"isMandatory\":true," + kWin + ",\"versionCode\":42}}", "41",
                     UpdateStatus::mandatory},
        DecisionCase{"mandatory as text is not", 200,
                     "{\"isMandatory\":\"true\"," + kWin + ",\"versionCode\":42}}", "41",
                     UpdateStatus::available},
        DecisionCase{"same build", 200,
                     "{\"isMandatory\":true,\"minSupportedVersionCode\":42," + kWin + ",\"versionCode\":42}}",
                     "42", UpdateStatus::upToDate},
        DecisionCase{"code as text", 200, "{" + kWin + ",\"versionCode\":\"42\"}}", "41",
                     UpdateStatus::available},
        DecisionCase{"code as fraction", 200, "{" + kWin + ",\"versionCode\":42.0}}", "41",
                     UpdateStatus::available},
        DecisionCase{"code from the target", 200, "{\"targetVersionCode\":42," + kWin + "}}", "41",
                     UpdateStatus::available},
        DecisionCase{"unreadable installed build counts as 0", 200, "{" + kWin + ",\"versionCode\":1}}",
                     "beta", UpdateStatus::available},
        DecisionCase{"server error", 500, R"({"windows":{"downloadUrl":"https://x/q.exe","versionCode":99}})",
                     "41", UpdateStatus::upToDate},
        DecisionCase{"not found still counts as an answer", 404, R"({"code":"NOT_FOUND","message":"no"})",
                     "41", UpdateStatus::upToDate},
        DecisionCase{"not a JSON object", 200, "[1,2]", "41", UpdateStatus::upToDate}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(UpdateServiceTest, AsksWithoutABearerTokenAndKeepsTheManifest)
{
    service().json("GET", kManifest, 200,
                   "{\"targetVersionName\":\"2.0.0\"," + kWin + ",\"versionCode\":42}}");
    auto updates = makeService();
    EXPECT_EQ(updates->targetVersionName(), "");
    EXPECT_EQ(checkWith(updates), UpdateStatus::available);
    const auto asked = service().requestsTo("GET", kManifest);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked.front().hasHeader("Authorization"));
    ASSERT_TRUE(updates->manifest());
    EXPECT_EQ(updates->targetVersionName(), "2.0.0"); // the release takes the target's name
}

TEST_F(UpdateServiceTest, FailuresAnswerUpToDateWithAWarningAndKeepTheEarlierManifest)
{
    service().json("GET", kManifest, 200, "{" + kWin + ",\"versionName\":\"3.0\",\"versionCode\":42}}");
    auto updates = makeService();
    ASSERT_EQ(checkWith(updates), UpdateStatus::available);

    for (const auto& failure : {qm::test::Failure::status(503),
                                qm::test::Failure::answer(qm::test::FakeResponse::text(200, "<html>"))}) {
        qm::testing::LogCapture log;
        service().failNext("GET", kManifest, failure);
        EXPECT_EQ(checkWith(updates), UpdateStatus::upToDate);
        EXPECT_TRUE(warned(log, kCheckFailed));
        ASSERT_TRUE(updates->manifest());
        EXPECT_EQ(updates->targetVersionName(), "3.0");
    }

    qm::testing::LogCapture log;
    service().stop(); // no network
    EXPECT_EQ(checkWith(updates), UpdateStatus::upToDate);
    EXPECT_TRUE(warned(log, kCheckFailed));
}

TEST_F(UpdateServiceTest, UnreadablePackageInformationIsANonFatalCheckFailure)
{
    service().json("GET", kManifest, 200, "{" + kWin + ",\"versionCode\":42}}");
    UpdateService::Options options;
    options.transport = std::make_shared<qm::NetworkSendAdapter>(QUrl(baseUrl()));
    options.packageInfo = [] { return unreadablePackage(); };
    options.selfUpdateSupported = true;
    UpdateService updates(std::move(options));
    qm::testing::LogCapture log;
    EXPECT_EQ(finish(updates.check())->value, UpdateStatus::upToDate);
    EXPECT_TRUE(warned(log, kCheckFailed));

    auto version = finish(updates.installedVersion());
    ASSERT_TRUE(version->succeeded());
    EXPECT_EQ(*version->value, std::nullopt);
    EXPECT_TRUE(warned(log, QStringLiteral("Could not read the installed version (non-fatal)")));
}

TEST_F(UpdateServiceTest, InstalledVersionNamesVersionAndBuild)
{
    auto updates = makeService(QStringLiteral("57"));
    EXPECT_EQ(*finish(updates->installedVersion())->value,
              std::optional<QString>(QStringLiteral("1.0.0 (57)")));
}

TEST_F(UpdateServiceTest, OffWindowsTheCheckAnswersAtOnceWithoutAsking)
{
    service().json("GET", kManifest, 200, "{\"isMandatory\":true," + kWin + ",\"versionCode\":42}}");
    auto updates = makeService(QStringLiteral("41"), /*windows=*/false);
    auto probe = qm::testing::watch(updates->check());
    ASSERT_TRUE(probe->done); // nothing awaited
    EXPECT_EQ(probe->value, UpdateStatus::upToDate);
    EXPECT_EQ(service().requestCount(), 0u);
}

// --- Download, digest check and start ---

TEST_F(UpdateServiceTest, StartsTheVerifiedInstallerWithItsSwitchesAndExitsTwoSecondsLater)
{
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock(clock);
    const QByteArray installer(200'000, 'Q');
    // The digest in upper case is the same digest.
    serveRelease(installer, sha256Of(installer).toUpper(), "../../evil name");
    auto updates = makeService();
    ASSERT_EQ(checkWith(updates), UpdateStatus::available);

    std::vector<double> progress;
    auto stop = updates->progress().subscribe([&](const double& value) { progress.push_back(value); });
    std::vector<UpdateStatus> seen;
    auto stopStatus = updates->status().subscribe([&](const UpdateStatus& value) { seen.push_back(value); });
    auto run = qm::testing::startTask(updates->downloadAndInstall());
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !launches.empty(); }));
    stop();
    stopStatus();

    EXPECT_EQ(seen, (std::vector<UpdateStatus>{UpdateStatus::downloading, UpdateStatus::verifying,
                                               UpdateStatus::installing}));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments,
              (QStringList{"/SILENT", "/CLOSEAPPLICATIONS", "/RESTARTAPPLICATIONS", "/NORESTART"}));
    // A fixed name in a private folder under the temporary root; nothing of the server's text.
    const QFileInfo file(launches[0].program);
    EXPECT_EQ(file.fileName(), "QuillmereSetup.exe");
    EXPECT_EQ(file.absoluteDir().absolutePath().section('/', 0, -2), QDir(temp.path()).absolutePath());
    EXPECT_FALSE(launches[0].program.contains("evil"));
    EXPECT_EQ(launches[0].contentAtStart, installer);
#ifdef Q_OS_UNIX
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              0);
#endif
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_EQ(updates->error().peek(), std::nullopt);

    clock.advance(1999ms);
    EXPECT_TRUE(exits.empty());
    clock.advance(1ms);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(run->succeeded());
}

TEST_F(UpdateServiceTest, ADigestMismatchNeverStartsTheInstallerAndMayBeRetried)
{
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock(clock);
    const QByteArray installer("MZ-the-real-installer");
    for (const QString& wrong : {sha256Of("MZ-something-else"), QString()}) {
        serveRelease(installer, wrong);
        auto updates = makeService();
        ASSERT_EQ(checkWith(updates), UpdateStatus::available);
        auto run = finish(updates->downloadAndInstall());
        ASSERT_TRUE(run->succeeded());
        EXPECT_EQ(updates->status().peek(), UpdateStatus::failed);
        EXPECT_EQ(updates->error().peek(), UpdateService::checksumMismatchMessage);
        EXPECT_TRUE(launches.empty());
        clock.advance(10s);
        EXPECT_TRUE(exits.empty());
        // The rejected file does not stay behind.
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // From failed, the same service tries again once the manifest has the right digest.
    serveRelease(installer, sha256Of(installer));
    auto updates = makeService();
    ASSERT_EQ(checkWith(updates), UpdateStatus::available);
    service().failNext("GET", "/files/setup.exe",
                       qm::test::Failure::answer(qm::test::FakeResponse::text(200, "tampered")));
    finish(updates->downloadAndInstall());
    EXPECT_EQ(updates->status().peek(), UpdateStatus::failed);
    EXPECT_TRUE(launches.empty());
    auto retry = qm::testing::startTask(updates->downloadAndInstall()); // then waits 2 s on the fake clock
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !launches.empty(); }));
    EXPECT_EQ(updates->status().peek(), UpdateStatus::installing);
    EXPECT_EQ(updates->error().peek(), std::nullopt);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].contentAtStart, installer);
    clock.advance(2s);
    EXPECT_TRUE(retry->done);
    EXPECT_EQ(exits.size(), 1u);
}

TEST_F(UpdateServiceTest, DownloadFailuresEndInUpdateFailed)
{
    struct Case
    {
        const char* name;
        std::function<void(qm::test::FakeService&)> arrange;
        QString error;
    };
    const QByteArray installer("MZ");
    const std::vector<Case> cases = {
        {"not found",
         [](qm::test::FakeService& s) {
             s.failNext("GET", "/files/setup.exe", qm::test::Failure::status(404));
         },
         QStringLiteral("Update failed: The download failed with status 404.")},
         {"dropped",
          [](qm::test::FakeService& s) {
              s.failNext("GET", "/files/setup.exe", qm::test::Failure::drop(), 2);
          },
          QStringLiteral("Update failed: The download failed: ")},
        };
    for (const Case& c : cases) {
        serveRelease(installer, sha256Of(installer));
        auto updates = makeService();
        ASSERT_EQ(checkWith(updates), UpdateStatus::available);
        c.arrange(service());
        qm::testing::LogCapture log;
        finish(updates->downloadAndInstall());
        EXPECT_EQ(updates->status().peek(), UpdateStatus::failed) << c.name;
        EXPECT_TRUE(updates->error().peek().value_or(QString()).startsWith(c.error))
            << c.name << " " << updates->error().peek().value_or("-").toStdString();
        EXPECT_TRUE(warned(log, QStringLiteral("Update download/install failed"))) << c.name;
        EXPECT_TRUE(launches.empty()) << c.name;
    }
}

TEST_F(UpdateServiceTest, APlainHttpInstallerAddressIsNeverFetched)
{
    allowLoopbackHttp = false; // the real rule: https only
    const QByteArray installer("MZ");
    serveRelease(installer, sha256Of(installer));
    auto updates = makeService();
    ASSERT_EQ(checkWith(updates), UpdateStatus::available);
    finish(updates->downloadAndInstall());
    EXPECT_EQ(updates->status().peek(), UpdateStatus::failed);
    EXPECT_EQ(updates->error().peek(),
              QStringLiteral("Update failed: The installer address is not a secure (https) address."));
    EXPECT_TRUE(service().requestsTo("GET", "/files/setup.exe").empty());
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdateServiceTest, AnInstallerThatCannotStartFailsWithoutExiting)
{
    qm::FakeClock clock;
    qm::ScopedClockOverride useClock(clock);
    launchSucceeds = false;
    const QByteArray installer("MZ");
    serveRelease(installer, sha256Of(installer));
    auto updates = makeService();
    ASSERT_EQ(checkWith(updates), UpdateStatus::available);
    finish(updates->downloadAndInstall());
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_EQ(updates->status().peek(), UpdateStatus::failed);
    EXPECT_EQ(updates->error().peek(), QStringLiteral("Update failed: Could not start the installer."));
    clock.advance(5s);
    EXPECT_TRUE(exits.empty());
}

TEST_F(UpdateServiceTest, WithoutAWindowsReleaseOrWhileBusyNothingHappens)
{
    auto updates = makeService();
    finish(updates->downloadAndInstall()); // no manifest yet
    EXPECT_EQ(updates->status().peek(), UpdateStatus::idle);

    service().json("GET", kManifest, 200, R"({"targetVersionName":"2.0.0","releaseNotes":"x"})");
    ASSERT_EQ(checkWith(updates), UpdateStatus::upToDate);
    EXPECT_EQ(updates->targetVersionName(), "2.0.0");
    finish(updates->downloadAndInstall());
    EXPECT_EQ(updates->status().peek(), UpdateStatus::upToDate);

    const QByteArray installer(100'000, 'x');
    serveRelease(installer, sha256Of(installer));
    qm::test::FakeGate download;
    service().failAlways("GET", "/files/setup.exe", qm::test::Failure::held(download));
    ASSERT_EQ(checkWith(updates), UpdateStatus::available);
    auto first = qm::testing::startTask(updates->downloadAndInstall());
    ASSERT_TRUE(download.waitForHeld());
    auto second = finish(updates->downloadAndInstall()); // ignored: a download runs
    EXPECT_TRUE(second->succeeded());
    download.open();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return first->done; }));
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/files/setup.exe").size(), 1u);
}

// --- The download itself ---

class FakeDownload : public qm::InstallerDownload
{
public:
    std::vector<std::pair<qint64, qint64>> reports;
    QByteArray bytes = "MZ";

    QCoro::Task<qm::DownloadedFile> fetch(QUrl, QString targetPath, Progress progress) override
    {
        QFile file(targetPath);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        for (const auto& [received, total] : reports)
            progress(received, total);
        co_return qm::DownloadedFile{
            targetPath, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), bytes.size()};
    }
};

TEST_F(UpdateServiceTest, ADownloadOfUnknownSizeLeavesProgressAtZero)
{
    serveRelease("MZ", sha256Of("MZ"));
    auto download = std::make_shared<FakeDownload>();
    download->reports = {{1, -1}, {2, -1}};
    UpdateService::Options options;
    options.transport = std::make_shared<qm::NetworkSendAdapter>(QUrl(baseUrl()));
    options.download = download;
    options.packageInfo = [] { return installedBuild(QStringLiteral("1")); };
    options.launchInstaller = [](const QString&, const QStringList&) { return false; };
    options.selfUpdateSupported = true;
    options.temporaryRoot = temp.path();
    UpdateService updates(std::move(options));
    ASSERT_EQ(finish(updates.check())->value, UpdateStatus::available);
    std::vector<double> progress;
    auto stop = updates.progress().subscribe([&](const double& value) { progress.push_back(value); });
    finish(updates.downloadAndInstall());
    stop();
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(updates.progress().peek(), 0.0);
}

TEST(InstallerDownloadTest, OnlySecureAddressesCarryAnInstaller)
{
    struct Case
    {
        const char* url;
        bool allowed;
        bool allowedWithTestOverride;
    };
    for (const Case& c : std::vector<Case>{{"https://dl.example/q.exe", true, true},
                                           {"HTTPS://dl.example/q.exe", true, true},
                                           {"http://dl.example/q.exe", false, false},
                                           {"http://127.0.0.1:8080/q.exe", false, true},
                                           {"http://localhost/q.exe", false, true},
                                           {"http://10.0.0.1/q.exe", false, false},
                                           {"ftp://dl.example/q.exe", false, false},
                                           {"file:///tmp/q.exe", false, false},
                                           {"https:///q.exe", false, false},
                                           {"/q.exe", false, false}}) {
        EXPECT_EQ(qm::isAllowedDownloadUrl(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
        EXPECT_EQ(qm::isAllowedDownloadUrl(QUrl(QString::fromLatin1(c.url)), true), c.allowedWithTestOverride)
            << c.url;
    }
}

} // namespace
