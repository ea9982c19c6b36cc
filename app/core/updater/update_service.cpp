#include "app/core/updater/update_service.h"

#include "app/app_config.h"
#include "app/core/http/network_send_adapter.h"
#include "platform/state/clock.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <exception>

namespace qm {

Q_LOGGING_CATEGORY(lcUpdateService, "UpdateService")

// Named (not anonymous) so coroutine frames that hold these types keep external linkage.
namespace update_service_internal {

constexpr std::chrono::milliseconds kExitDelay{2000};

// Log records are made outside coroutines (the logging macros' holder has internal linkage).
void updateLogWarning(const QString& text, const QString& error)
{
    qCWarning(lcUpdateService).noquote() << text << error;
}

QString updateErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const qm::api::ApiException& e) {
        const auto status = e.statusCode();
        return status ? QStringLiteral("%1 (status %2)").arg(e.message()).arg(*status) : e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

bool startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void exitThroughEventLoop(int code) { QCoreApplication::exit(code); }

// Reports download progress of a known size to `progress` while the service lives.
InstallerDownload::Progress progressInto(Rx<double>* progress, std::weak_ptr<bool> alive)
{
    return [progress, alive](qint64 received, qint64 total) {
        const auto held = alive.lock();
        if (held && *held && total > 0)
            progress->set(static_cast<double>(received) / static_cast<double>(total));
    };
}

// A decimal build number, 0 when it is not one.
qint64 buildNumberOf(const PackageInfo& info)
{
    bool ok = false;
    const qint64 number = info.buildNumber.trimmed().toLongLong(&ok, 10);
    return ok ? number : 0;
}

} // namespace update_service_internal

using namespace update_service_internal;

UpdateService::UpdateService() : UpdateService(Options{}) {}

UpdateService::UpdateService(Options options) : _options(std::move(options))
{
    if (!_options.transport)
        _options.transport =
            std::make_shared<NetworkSendAdapter>(QUrl(QString::fromUtf8(config::apiBaseUrl)));
    if (!_options.download) _options.download = std::make_shared<InstallerDownload>();
    if (!_options.packageInfo) _options.packageInfo = &PackageInfo::read;
    if (!_options.launchInstaller) _options.launchInstaller = &startDetached;
    if (!_options.exitApplication) _options.exitApplication = &exitThroughEventLoop;
    if (!_options.selfUpdateSupported) {
#ifdef Q_OS_WIN
        _options.selfUpdateSupported = true;
#else
        _options.selfUpdateSupported = false;
#endif
    }
    if (_options.temporaryRoot.isEmpty()) _options.temporaryRoot = QDir::tempPath();
}

UpdateService::~UpdateService() { *_alive = false; }

QCoro::Task<UpdateStatus> UpdateService::check()
{
    if (!*_options.selfUpdateSupported) {
        _status.set(UpdateStatus::upToDate);
        co_return UpdateStatus::upToDate;
    }
    _status.set(UpdateStatus::checking);
    const std::shared_ptr<bool> alive = _alive;
    UpdateStatus result = UpdateStatus::upToDate;
    std::exception_ptr failure;
    try {
        result = co_await runCheck();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) co_return result;
    if (failure) {
        updateLogWarning(QStringLiteral("Update check failed (non-fatal)"), updateErrorText(failure));
        result = UpdateStatus::upToDate;
    }
    _status.set(result);
    co_return result;
}

QCoro::Task<UpdateStatus> UpdateService::runCheck()
{
    qm::api::ApiRequest request;
    request.method = "GET";
    request.path = manifestPath;
    const std::shared_ptr<qm::api::Transport> transport = _options.transport;
    const qm::api::RawResponse answer = co_await transport->send(std::move(request));
    if (answer.statusCode >= 500)
        throw std::runtime_error(
            QStringLiteral("The service answered with status %1.").arg(answer.statusCode).toStdString());
    if (answer.statusCode == 204 || QString::fromUtf8(answer.body).trimmed().isEmpty())
        co_return UpdateStatus::upToDate;

    _manifest = AppUpdateManifest::fromJson(answer.body);
    const std::optional<PlatformRelease> windows = _manifest->windows;
    const AppUpdateManifest manifest = *_manifest;

    const PackageInfoReader reader = _options.packageInfo;
    const PackageInfo installed = co_await reader();
    const qint64 build = buildNumberOf(installed);
    if (!windows || build >= windows->versionCode) co_return UpdateStatus::upToDate;
    if (manifest.isMandatory || build < manifest.minSupportedVersionCode) co_return UpdateStatus::mandatory;
    co_return UpdateStatus::available;
}

QCoro::Task<> UpdateService::downloadAndInstall()
{
    if (!_manifest || !_manifest->windows || isBusy(_status.peek())) co_return;
    const PlatformRelease release = *_manifest->windows;
    _error.set(std::nullopt);
    _status.set(UpdateStatus::downloading);
    _progress.set(0.0);
    co_await runDownload(release);
}

QCoro::Task<> UpdateService::runDownload(PlatformRelease release)
{
    const std::shared_ptr<bool> alive = _alive;
    // A folder of this user's own (owner-only on Unix, the user's profile on Windows), and a
    // name of ours: the server's text never reaches the path.
    auto folder =
        std::make_shared<QTemporaryDir>(_options.temporaryRoot + QStringLiteral("/Quillmere-update-XXXXXX"));
    std::exception_ptr failure;
    DownloadedFile file;
    try {
        if (!folder->isValid()) throw DownloadError("Could not create a temporary folder for the installer.");
        const std::shared_ptr<InstallerDownload> download = _options.download;
        InstallerDownload::Progress report = progressInto(&_progress, alive);
        file = co_await download->fetch(QUrl(release.downloadUrl), folder->filePath(installerFileName),
                                        std::move(report));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) co_return;
    if (failure) {
        updateLogWarning(QStringLiteral("Update download/install failed"), updateErrorText(failure));
        fail(QStringLiteral("Update failed: ") + updateErrorText(failure));
        co_return;
    }

    // The digest was computed from the bytes as they were written; nothing is awaited between
    // this check and the start of the installer.
    _status.set(UpdateStatus::verifying);
    const QByteArray expected = release.sha256.trimmed().toLower().toLatin1();
    if (expected.isEmpty() || expected != file.sha256Hex.toLower()) {
        fail(checksumMismatchMessage);
        co_return; // the folder and the file go with `folder`
    }

    _status.set(UpdateStatus::installing);
    if (!_options.launchInstaller(QDir::toNativeSeparators(file.path), installerArguments)) {
        updateLogWarning(QStringLiteral("Update download/install failed"),
                                        QStringLiteral("Could not start the installer."));
        fail(QStringLiteral("Update failed: Could not start the installer."));
        co_return;
    }
    // The installer runs from the folder: it stays.
    folder->setAutoRemove(false);
    const ApplicationExit exitApplication = _options.exitApplication;
    co_await Clock::instance().sleep(kExitDelay);
    exitApplication(0);
}

void UpdateService::fail(const QString& message)
{
    _error.set(message);
    _status.set(UpdateStatus::failed);
}

QString UpdateService::targetVersionName() const
{
    if (!_manifest) return {};
    if (_manifest->windows) return _manifest->windows->versionName;
    return _manifest->targetVersionName;
}

QCoro::Task<std::optional<QString>> UpdateService::installedVersion()
{
    std::optional<QString> text;
    std::exception_ptr failure;
    try {
        const PackageInfoReader reader = _options.packageInfo;
        const PackageInfo info = co_await reader();
        text = installedVersionText(info);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        updateLogWarning(QStringLiteral("Could not read the installed version (non-fatal)"),
                                        updateErrorText(failure));
    co_return text;
}

} // namespace qm
