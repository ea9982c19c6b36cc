#pragma once
// UploadStorageClient: the plain HTTP client that puts file bytes at the signed storage
// addresses the server hands out. No base address, no bearer token, no cache, no hooks and no
// time-outs of its own (the resumable upload has its stall watchdog).
//
//   qm::StoragePut put{.url = signedUrl, .bytes = fileBytes, .offset = 0, .length = n,
//                      .contentType = "application/octet-stream"};
//   put.onProgress = [](qint64 sentOfThisBody) { ... };
//   co_await client->put(std::move(put));
//
// The body is read as views of `bytes` (16 KiB at a time), never copied as a whole; the
// storage's answer body and headers are not used. Failures are ApiExceptions: BadResponse with
// the answer for a status outside 2xx, ConnectionError (BadCertificate for a failed TLS
// handshake) without one, Cancel once `cancel` fired. The request an exception carries names
// the address without its query, so signatures never reach a log.
#include "quillmere_api_client/src/api_request.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qm {

struct StoragePut
{
    QUrl url;
    QByteArray bytes; // the whole buffer; the body is [offset, offset + length)
    qint64 offset = 0;
    qint64 length = 0;
    QByteArray contentType; // empty: no "content-type" header
    std::optional<qm::api::CancelToken> cancel;
    std::function<void(qint64 sent)> onProgress; // bytes of this body handed over so far
};

class UploadStorageClient
{
public:
    // The largest piece of the body read at once.
    static constexpr qint64 bodyViewBytes = 16 * 1024;

    virtual ~UploadStorageClient() = default;
    [[nodiscard]] virtual QCoro::Task<> put(StoragePut put) = 0;
};

// The client on a QNetworkAccessManager of its own. UI thread only.
class NetworkUploadStorageClient : public UploadStorageClient
{
public:
    NetworkUploadStorageClient();
    ~NetworkUploadStorageClient() override;
    [[nodiscard]] QCoro::Task<> put(StoragePut put) override;

private:
    QNetworkAccessManager* _manager; // deleted later, see the destructor
};

// The request an exception of a storage call carries: PUT and the address without its query.
qm::api::ApiRequest storageRequestFor(const QUrl& url);

} // namespace qm
