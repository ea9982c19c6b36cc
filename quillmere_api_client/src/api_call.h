#pragma once
// The steps every generated operation takes (one request, one typed answer).
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/api_request.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/transport.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <exception>
#include <memory>

namespace qm::api {

// Percent-encodes a path value as one segment: everything but A-Z a-z 0-9 - . _ ~ is encoded.
QString encodePathSegment(const QString& value);
QString encodePathSegment(qint64 value);
// A path value inserted unchanged ("pathEncoding": "raw"): "/", "?" and spaces stay as they are;
// integers in decimal. The transport makes the joined address valid.
QString rawPathValue(const QString& value);
QString rawPathValue(qint64 value);

// The text of a query or header value: texts unchanged, integers in decimal, booleans as
// "true"/"false", doubles shortest, date-times as ISO text in UTC, dates as year-month-day.
QString queryText(const QString& value);
QString queryText(qint64 value);
QString queryText(bool value);
QString queryText(double value);
QString queryText(const Number& value);
QString queryText(const Instant& value);
QString queryText(const Date& value);
// The query string of the pairs: "k=v&k=v", each side percent-encoded ("+", "&", " " included).
QString encodeQuery(const QList<QPair<QString, QString>>& query);

// A new request: method, path, the "secure" list (one bearer declaration or none), the options.
ApiRequest startRequest(const char* method, QString path, bool bearer, CallOptions options);

// Writes the body as JSON; a failure becomes ApiException of kind Unknown before anything is sent.
template <class T>
void setJsonBody(ApiRequest& request, const T& body)
{
    try {
        request.body = toJson(body);
    } catch (const std::exception& error) {
        throw ApiException(ApiExceptionKind::Unknown, request,
                           QStringLiteral("The request body could not be written."), std::nullopt,
                                          QString::fromUtf8(error.what()));
    }
    request.contentType = QByteArrayLiteral("application/json");
}

// True when the raw answer carries no data (an empty body or the JSON text null).
bool answerIsEmpty(const RawResponse& raw);
[[noreturn]] void throwUnreadableAnswer(const ApiRequest& request, RawResponse raw,
                                        const std::exception& error);

template <class T>
ApiResponse<T> readAnswer(const ApiRequest& request, RawResponse raw)
{
    ApiResponse<T> answer;
    if (!answerIsEmpty(raw)) {
        try {
            answer.value = fromJson<T>(raw.body);
        } catch (const std::exception& error) {
            throwUnreadableAnswer(request, std::move(raw), error);
        }
    }
    answer.raw = std::move(raw);
    answer.request = request;
    return answer;
}

// Sends and reads: the coroutine behind every operation with an answer type.
template <class T>
QCoro::Task<ApiResponse<T>> sendAndRead(std::shared_ptr<Transport> transport, ApiRequest request)
{
    ApiRequest copy = request;
    RawResponse raw = co_await transport->send(std::move(request));
    co_return readAnswer<T>(copy, std::move(raw));
}

// Operations without an answer type return the raw answer unread.
QCoro::Task<RawResponse> sendRaw(std::shared_ptr<Transport> transport, ApiRequest request);

} // namespace qm::api
