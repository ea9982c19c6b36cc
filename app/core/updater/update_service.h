#pragma once
// UpdateService: the desktop application's self-updater. It reads the update manifest, compares
// the Windows release with the installed build, and on request downloads the installer, checks
// its SHA-256 digest, starts it detached for a silent install that closes and restarts the
// application, and ends the application 2 s later.
//
//   auto updates = registry.find<qm::UpdateService>();
//   qm::UpdateStatus found = co_await updates->check();     // never fails
//   if (found == qm::UpdateStatus::available || found == qm::UpdateStatus::mandatory)
//       co_await showUpdateDialog(updates, found == qm::UpdateStatus::mandatory);
//   ... the prompt binds status(), progress(), error() and calls downloadAndInstall() ...
//
// The manifest: GET "/api/v1/app/update-manifest" on the built-in base address through a plain
// transport of its own (no bearer token, cache, server clock or other hook of the shared client).
// Every answer below 500 counts; 204 or a blank body means up to date. Self-update runs only on
// Windows: elsewhere check() answers upToDate at once.
//
// The installer is written under a private temporary folder with a fixed name (nothing of the
// server's text reaches the path), from an https address only, hashed while it streams in and
// started right after the digest matched; a release without a digest, or with another one, is
// never started. The application then ends through the event loop (QCoreApplication::exit), so
// queued key-value writes are flushed first. Starting the installer and ending the application
// are injectable for tests.
//
// Failures: check() logs "Update check failed (non-fatal)" and answers upToDate;
// downloadAndInstall() ends in `failed` with error() set ("The download was corrupted (checksum
// mismatch). Please try again." or "Update failed: <reason>"). Logger "UpdateService".
// UI thread only; the service (permanent, registered at start-up) outlives its calls.
#include "app/core/updater/app_update_manifest.h"
#include "app/core/updater/installer_download.h"
#include "app/core/updater/package_info.h"
#include "app/core/updater/update_status.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

namespace api {
class Transport;
}

class UpdateService : public Lifecycle
{
public:
    static inline const QString manifestPath = QStringLiteral("/api/v1/app/update-manifest");
    static inline const QString checksumMismatchMessage =
        QStringLiteral("The download was corrupted (checksum mismatch). Please try again.");
    // The installer's switches: silent, closing and restarting the application, no reboot.
    static inline const QStringList installerArguments = {QStringLiteral("/SILENT"), QStringLiteral("/CLOSEAPPLICATIONS"), QStringLiteral("/RESTARTAPPLICATIONS"),
                                                                         QStringLiteral("/NORESTART")};
    // The installer's file name inside its private folder.
    static inline const QString installerFileName = QStringLiteral("QuillmereSetup.exe");

    // Starts `program` detached with `arguments`; false when it could not be started.
    using InstallerLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
    // Ends the application with an exit code.
    using ApplicationExit = std::function<void(int code)>;

    struct Options
    {
        // Sends the manifest request; none: a plain NetworkSendAdapter on the built-in base address.
        std::shared_ptr<qm::api::Transport> transport;
        // Downloads the installer; none: an InstallerDownload of its own.
        std::shared_ptr<InstallerDownload> download;
        // none: PackageInfo::read (this build's values).
        PackageInfoReader packageInfo;
        // none: QProcess::startDetached.
        InstallerLauncher launchInstaller;
        // none: QCoreApplication::exit (the event loop returns, pending writes are flushed).
        ApplicationExit exitApplication;
        // Whether this platform updates itself; none: true on Windows only.
        std::optional<bool> selfUpdateSupported;
        // Where the private installer folders are made; empty: the system's temporary folder.
        QString temporaryRoot;
    };

    UpdateService();
    explicit UpdateService(Options options);
    ~UpdateService() override;
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;

    Rx<UpdateStatus>& status() { return _status; }
    Rx<double>& progress() { return _progress; }
    Rx<std::optional<QString>>& error() { return _error; }
    // The manifest of the last successful check (a failed check keeps the earlier one).
    const std::optional<AppUpdateManifest>& manifest() const { return _manifest; }

    // upToDate, available or mandatory; never fails.
    [[nodiscard]] QCoro::Task<UpdateStatus> check();
    // Downloads, verifies and starts the Windows installer, then ends the application 2 s
    // later; otherwise status() ends as failed. Nothing happens without a Windows release, or
    // while a download, verification or start is already under way.
    [[nodiscard]] QCoro::Task<> downloadAndInstall();
    // The Windows release's version name, else the manifest's target version name; "" without
    // a manifest.
    QString targetVersionName() const;
    // version name, " (", build number, ")"; none when the package information is unreadable.
    [[nodiscard]] QCoro::Task<std::optional<QString>> installedVersion();

private:
    [[nodiscard]] QCoro::Task<UpdateStatus> runCheck();
    [[nodiscard]] QCoro::Task<> runDownload(PlatformRelease release);
    void fail(const QString& message);

    Options _options;
    Rx<UpdateStatus> _status{UpdateStatus::idle};
    Rx<double> _progress{0.0};
    Rx<std::optional<QString>> _error{std::nullopt};
    std::optional<AppUpdateManifest> _manifest;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace qm
