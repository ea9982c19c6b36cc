#include "app/core/resources/upload_storage_client.h"

#include "app/core/http/reply_wait.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/network_transport.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <cstring>

namespace qm {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;

namespace {

// A read-only device over [offset, offset + length) of a shared buffer, handing out at most
// bodyViewBytes per read.
class PartBodyDevice : public QIODevice
{
public:
    PartBodyDevice(QByteArray bytes, qint64 offset, qint64 length)
        : _bytes(std::move(bytes)), _offset(offset), _length(length)
    {}
    bool isSequential() const override { return false; }
    qint64 size() const override { return _length; }
    bool seek(qint64 pos) override
    {
        if (pos < 0 || pos > _length) return false;
        return QIODevice::seek(pos);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 left = _length - pos();
        if (left <= 0) return -1;
        const qint64 count = std::min({maxSize, left, UploadStorageClient::bodyViewBytes});
        std::memcpy(data, _bytes.constData() + _offset + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray _bytes;
    qint64 _offset;
    qint64 _length;
};

} // namespace

qm::api::ApiRequest storageRequestFor(const QUrl& url)
{
    qm::api::ApiRequest request;
    request.method = "PUT";
    request.path = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
    return request;
}

NetworkUploadStorageClient::NetworkUploadStorageClient() : _manager(new QNetworkAccessManager())
{
    _manager->setAutoDeleteReplies(false);
}

// The last owner may let go from inside one of the manager's own signals (a part that ends the
// run): the manager, and the replies it parents, go once that signal has returned.
NetworkUploadStorageClient::~NetworkUploadStorageClient() { _manager->deleteLater(); }

QCoro::Task<> NetworkUploadStorageClient::put(StoragePut put)
{
    const qm::api::ApiRequest described = storageRequestFor(put.url);
    if (put.cancel && put.cancel->isCancelled())
        throw ApiException(ApiExceptionKind::Cancel, described, QStringLiteral("The upload was cancelled."));
    if (put.offset < 0 || put.length < 0 || put.offset + put.length > put.bytes.size())
        throw ApiException(ApiExceptionKind::Unknown, described,
                           QStringLiteral("The part lies outside the file."));

    QNetworkRequest request(put.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentLengthHeader, put.length);
    if (!put.contentType.isEmpty()) request.setRawHeader("content-type", put.contentType);

    // Held as a QIODevice: the coroutine's frame keeps no file-local type (docs/coroutines.md).
    QIODevice* device = new PartBodyDevice(put.bytes, put.offset, put.length);
    device->open(QIODevice::ReadOnly);
    QNetworkReply* reply = _manager->put(request, device);
    device->setParent(reply);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });

    // The cancel callback and the reply's own signals may come after this call has ended (a
    // watchdog or a pause fires at any time), so they hold the flag and the reply weakly.
    const auto cancelled = std::make_shared<bool>(false);
    if (put.onProgress) {
        const auto progress = put.onProgress;
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [progress](qint64 sent, qint64 total) {
            // The reply's closing report (0 of 0) is no progress.
            if (total > 0) progress(sent);
        });
    }
    int cancelId = 0;
    if (put.cancel) {
        QPointer<QNetworkReply> target(reply);
        cancelId = put.cancel->onCancel([target, cancelled] {
            *cancelled = true;
            // Aborting emits `finished` at once, which would resume this call inside whoever
            // cancelled (a timer, a pause): the abort waits for the event loop instead.
            if (target)
                QMetaObject::invokeMethod(
                    target.data(),
                    [target] {
                        if (target) target->abort();
                    },
                    Qt::QueuedConnection);
        });
    }
    auto finished = replyFinished(reply);
    co_await std::move(finished);
    if (put.cancel) put.cancel->removeCallback(cancelId);
    QObject::disconnect(reply, &QNetworkReply::uploadProgress, reply, nullptr);

    if (*cancelled)
        throw ApiException(ApiExceptionKind::Cancel, described, QStringLiteral("The upload was cancelled."));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) qm::api::throwUnanswered(*reply, described);
    if (status < 200 || status > 299) {
        qm::api::RawResponse raw;
        raw.statusCode = status;
        raw.statusMessage = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        raw.body = reply->readAll();
        throw ApiException(ApiExceptionKind::BadResponse, described,
                           QStringLiteral("The storage answered %1.").arg(status), raw);
    }
}

} // namespace qm
