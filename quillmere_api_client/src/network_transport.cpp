#include "quillmere_api_client/src/network_transport.h"

#include "quillmere_api_client/src/api_exceptions.h"

#include <QCoro/QCoroNetworkReply>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace qm::api {

NetworkTransport::NetworkTransport(QNetworkAccessManager* manager, QUrl baseUrl,
                                   std::chrono::milliseconds defaultTimeout)
    : manager_(manager), baseUrl_(std::move(baseUrl)), defaultTimeout_(defaultTimeout)
{}

QUrl requestUrl(const QUrl& baseUrl, const ApiRequest& request)
{
    QByteArray base = baseUrl.toEncoded();
    while (base.endsWith('/'))
        base.chop(1);
    return QUrl::fromEncoded(base + request.encodedPathAndQuery(), QUrl::StrictMode);
}

QNetworkRequest networkRequestFor(const QUrl& baseUrl, const ApiRequest& request)
{
    QNetworkRequest nr(requestUrl(baseUrl, request));
    for (const auto& [name, value] : request.headers)
        nr.setRawHeader(name, value);
    for (const auto& [name, value] : request.options.headers)
        nr.setRawHeader(name, value);
    if (!request.contentType.isEmpty()) nr.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    if (!nr.hasRawHeader("Accept")) nr.setRawHeader("Accept", "application/json");
    nr.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return nr;
}

RawResponse rawResponseOf(QNetworkReply& reply, const QNetworkRequest& sent)
{
    RawResponse raw;
    raw.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    raw.statusMessage = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    raw.headers = reply.rawHeaderPairs();
    raw.body = reply.readAll();
    raw.redirected = reply.url() != sent.url();
    if (raw.redirected) raw.redirects.append(reply.url().toString());
    return raw;
}

void throwUnanswered(QNetworkReply& reply, ApiRequest request)
{
    const bool tls = reply.error() == QNetworkReply::SslHandshakeFailedError;
    throw ApiException(tls ? ApiExceptionKind::BadCertificate : ApiExceptionKind::ConnectionError,
                       std::move(request), reply.errorString());
}

QUrl NetworkTransport::urlFor(const ApiRequest& request) const { return requestUrl(baseUrl_, request); }

QCoro::Task<RawResponse> NetworkTransport::send(ApiRequest request)
{
    if (!manager_)
        throw ApiException(ApiExceptionKind::Unknown, std::move(request),
                           QStringLiteral("No network manager."));
    if (request.options.cancel && request.options.cancel->isCancelled())
        throw ApiException(ApiExceptionKind::Cancel, std::move(request),
                           QStringLiteral("The request was cancelled."));

    QNetworkRequest nr = networkRequestFor(baseUrl_, request);
    const auto timeout = request.options.timeout.value_or(defaultTimeout_);
    nr.setTransferTimeout(static_cast<int>(timeout.count()));

    QNetworkReply* reply =
        manager_->sendCustomRequest(nr, request.method, request.body.value_or(QByteArray()));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });
    auto cancelled = std::make_shared<bool>(false);
    int cancelId = 0;
    if (request.options.cancel) {
        QPointer<QNetworkReply> guard(reply);
        cancelId = request.options.cancel->onCancel([guard, cancelled] {
            *cancelled = true;
            if (guard) guard->abort();
        });
    }
    co_await reply;
    if (request.options.cancel) request.options.cancel->removeCallback(cancelId);

    RawResponse raw = rawResponseOf(*reply, nr);

    const auto error = reply->error();
    if (error == QNetworkReply::OperationCanceledError) {
        if (*cancelled)
            throw ApiException(ApiExceptionKind::Cancel, std::move(request),
                               QStringLiteral("The request was cancelled."));
        throw ApiException(ApiExceptionKind::ReceiveTimeout, std::move(request),
                           QStringLiteral("The request timed out."));
    }
    if (raw.statusCode == 0) throwUnanswered(*reply, std::move(request));
    if (raw.statusCode < 200 || raw.statusCode > 299) {
        const QString message = QStringLiteral("The service answered status %1.").arg(raw.statusCode);
        throw ApiException(ApiExceptionKind::BadResponse, std::move(request), message, std::move(raw));
    }
    co_return raw;
}

} // namespace qm::api
