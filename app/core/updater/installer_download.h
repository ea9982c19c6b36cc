#pragma once
// InstallerDownload: streams one installer from an HTTPS address into a new file, computing its
// SHA-256 digest on the way, so the digest checked is the digest of the bytes written and the
// file is never read back.
//
//   qm::InstallerDownload download;
//   qm::DownloadedFile file = co_await download.fetch(url, folder + "/QuillmereSetup.exe",
//       [](qint64 received, qint64 total) { ... });        // total -1 when unknown
//
// Rules:
//   - the address must be https (a plain-http loopback address only with the explicit test
//     override); redirects never lead from https to http;
//   - the target file must not exist yet (it is created, never overwritten);
//   - a status outside 200-299, a transfer failure, a write failure or a pause of more than
//     `stallLimit` between bytes fails with DownloadError; the partial file is removed.
// UI thread (the thread of the network manager).
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

class QNetworkAccessManager;

namespace qm {

class DownloadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct DownloadedFile
{
    QString path;
    QByteArray sha256Hex; // lower-case hexadecimal
    qint64 size = 0;
};

// Whether `url` may carry an installer: https with a host; with `allowLoopbackHttp` also
// http on 127.0.0.1, ::1 or localhost (tests only).
bool isAllowedDownloadUrl(const QUrl& url, bool allowLoopbackHttp = false);

class InstallerDownload
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    struct Options
    {
        // Test-only: lets a plain-http loopback address through (the fake service).
        bool allowLoopbackHttpForTests = false;
        std::chrono::milliseconds stallLimit{60'000};
        // Must outlive the calls; none: one owned by this object.
        QNetworkAccessManager* manager = nullptr;
    };

    InstallerDownload();
    explicit InstallerDownload(Options options);
    virtual ~InstallerDownload();
    InstallerDownload(const InstallerDownload&) = delete;
    InstallerDownload& operator=(const InstallerDownload&) = delete;

    // Virtual so tests can stand in for the network.
    [[nodiscard]] virtual QCoro::Task<DownloadedFile> fetch(QUrl url, QString targetPath, Progress progress);

private:
    Options _options;
    std::unique_ptr<QNetworkAccessManager> _ownManager;
};

} // namespace qm
