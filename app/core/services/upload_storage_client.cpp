#include "app/core/services/upload_storage_client.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/network_transport.h"

#include <QCoro/QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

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

NetworkUploadStorageClient::NetworkUploadStorageClient() : _manager(std::make_unique<QNetworkAccessManager>())
{
    _manager->setAutoDeleteReplies(false);
}

NetworkUploadStorageClient::~NetworkUploadStorageClient() = default;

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

    auto* device = new PartBodyDevice(put.bytes, put.offset, put.length);
    device->open(QIODevice::ReadOnly);
    QNetworkReply* reply = _manager->put(request, device);
    device->setParent(reply);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });

    bool cancelled = false;
    if (put.onProgress) {
        const auto progress = put.onProgress;
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [progress](qint64 sent, qint64 total) {
            // The reply's closing report (0 of 0) is no progress.
            if (total > 0) progress(sent);
        });
    }
    int cancelId = 0;
    if (put.cancel) {
        QNetworkReply* const target = reply;
        bool* const flag = &cancelled;
        cancelId = put.cancel->onCancel([target, flag] {
            *flag = true;
            target->abort();
        });
    }
    if (!reply->isFinished()) co_await reply;
    if (put.cancel) put.cancel->removeCallback(cancelId);
    QObject::disconnect(reply, &QNetworkReply::uploadProgress, reply, nullptr);

    if (cancelled)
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
