#pragma once
// The minimal real transport: one QNetworkAccessManager request per call against a base address.
// Statuses outside 200-299 fail with ApiException(BadResponse) carrying the answer; network
// errors with ConnectionError, time-outs (CallOptions::timeout or the default) with ReceiveTimeout,
// cancellation (CallOptions::cancel) with Cancel. Hooks (bearer token, refresh) live above it.
#include "quillmere_api_client/src/transport.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace qm::api {

// The URL of `request` under `baseUrl` (the path and query as the request encoded them).
QUrl requestUrl(const QUrl& baseUrl, const ApiRequest& request);
// The network request for `request`: its URL, headers, call-option headers, content type,
// "Accept: application/json" unless set, and no redirects to less safe addresses.
QNetworkRequest networkRequestFor(const QUrl& baseUrl, const ApiRequest& request);

// The answer of a finished reply to `sent`: status, reason, headers, body and redirects.
RawResponse rawResponseOf(QNetworkReply& reply, const QNetworkRequest& sent);
// For a reply that ended without any answer (status 0): throws ApiException of kind
// BadCertificate for a failed TLS handshake, else ConnectionError, with the reply's error text.
[[noreturn]] void throwUnanswered(QNetworkReply& reply, ApiRequest request);

class NetworkTransport : public Transport
{
public:
    // `manager` must outlive the transport's calls; `baseUrl` is the service address ("http://host:port").
    NetworkTransport(QNetworkAccessManager* manager, QUrl baseUrl,
                     std::chrono::milliseconds defaultTimeout = std::chrono::seconds(30));

    QCoro::Task<RawResponse> send(ApiRequest request) override;

    QUrl urlFor(const ApiRequest& request) const;

private:
    QPointer<QNetworkAccessManager> manager_;
    QUrl baseUrl_;
    std::chrono::milliseconds defaultTimeout_;
};

} // namespace qm::api
