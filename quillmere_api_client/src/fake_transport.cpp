#include "quillmere_api_client/src/fake_transport.h"

#include "quillmere_api_client/src/api_exceptions.h"

namespace qm::api {

void FakeTransport::respondWith(int statusCode, QByteArray body)
{
    RawResponse r;
    r.statusCode = statusCode;
    r.body = std::move(body);
    if (!r.body.isEmpty())
        r.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    respond(std::move(r));
}

QCoro::Task<RawResponse> FakeTransport::send(ApiRequest request)
{
    requests_.append(request);
    if (request.options.cancel && request.options.cancel->isCancelled())
        throw ApiException(ApiExceptionKind::Cancel, std::move(request),
                           QStringLiteral("The request was cancelled."));
    if (!queue_.empty()) {
        RawResponse r = std::move(queue_.front());
        queue_.pop_front();
        co_return r;
    }
    if (handler_) co_return handler_(request);
    RawResponse empty;
    empty.statusCode = 200;
    co_return empty;
}

} // namespace qm::api
