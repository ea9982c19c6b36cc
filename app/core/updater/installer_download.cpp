#include "app/core/updater/installer_download.h"
#include "app/core/http/reply_wait.h"

#include "app/core/http/secure_address.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace qm {

// Named (not anonymous) so the coroutine frame that holds these keeps external linkage.
namespace installer_download_internal {

// What the reply's signal handlers share with the waiting coroutine.
struct Transfer
{
    QFile file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    qint64 written = 0;
    QString failure; // set by a handler that stopped the transfer
};

void pump(QNetworkReply* reply, Transfer& transfer)
{
    if (!transfer.failure.isEmpty()) return;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty()) return;
    if (transfer.file.write(chunk) != chunk.size()) {
        transfer.failure =
            QStringLiteral("Could not write the installer file: ") + transfer.file.errorString();
        reply->abort();
        return;
    }
    transfer.hash.addData(chunk);
    transfer.written += chunk.size();
}

[[noreturn]] void failWith(Transfer& transfer, const QString& message)
{
    transfer.file.close();
    transfer.file.remove();
    throw DownloadError(message.toStdString());
}

} // namespace installer_download_internal

using namespace installer_download_internal;

bool isAllowedDownloadUrl(const QUrl& url, bool allowLoopbackHttp)
{
    return isSecureAddress(url, allowLoopbackHttp);
}

InstallerDownload::InstallerDownload() : InstallerDownload(Options{}) {}

InstallerDownload::InstallerDownload(Options options) : _options(options)
{
    if (!_options.manager) {
        _ownManager = std::make_unique<QNetworkAccessManager>();
        _options.manager = _ownManager.get();
    }
}

InstallerDownload::~InstallerDownload() = default;

QCoro::Task<DownloadedFile> InstallerDownload::fetch(QUrl url, QString targetPath, Progress progress)
{
    if (!isAllowedDownloadUrl(url, _options.allowLoopbackHttpForTests))
        throw DownloadError("The installer address is not a secure (https) address.");

    auto transfer = std::make_shared<Transfer>();
    transfer->file.setFileName(targetPath);
    if (!transfer->file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DownloadError(
            QString(QStringLiteral("Could not create the installer file: ") + transfer->file.errorString())
                        .toStdString());

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = _options.manager->get(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });

    auto* stall = new QTimer(reply);
    stall->setSingleShot(true);
    std::weak_ptr<Transfer> weak = transfer;
    QObject::connect(stall, &QTimer::timeout, reply, [reply, weak] {
        if (auto held = weak.lock(); held && held->failure.isEmpty())
            held->failure = QStringLiteral("The download stalled.");
        reply->abort();
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, weak, stall, limit = _options.stallLimit] {
        stall->start(limit);
        if (auto held = weak.lock()) pump(reply, *held);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [progress](qint64 received, qint64 total) {
                         if (progress && received > 0) progress(received, total);
                     });
    stall->start(_options.stallLimit);

    auto finished = replyFinished(reply);

    co_await std::move(finished);
    stall->stop();
    pump(reply, *transfer);

    if (!transfer->failure.isEmpty()) failWith(*transfer, transfer->failure);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0)
        failWith(*transfer, QStringLiteral("The download failed: ") + reply->errorString());
    if (status < 200 || status > 299)
        failWith(*transfer, QStringLiteral("The download failed with status %1.").arg(status));
    if (!isAllowedDownloadUrl(reply->url(), _options.allowLoopbackHttpForTests))
        failWith(*transfer, QStringLiteral("The installer address is not a secure (https) address."));
    if (!transfer->file.flush()) failWith(*transfer, QStringLiteral("Could not write the installer file."));
    transfer->file.close();

    DownloadedFile done;
    done.path = targetPath;
    done.sha256Hex = transfer->hash.result().toHex().toLower();
    done.size = transfer->written;
    co_return done;
}

} // namespace qm
