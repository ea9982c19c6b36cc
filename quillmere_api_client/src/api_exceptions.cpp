#include "quillmere_api_client/src/api_exceptions.h"

namespace qm::api {

namespace {

// A failure while a value of `type` was read, as every model read reports it; each enclosing read
// wraps again (json_io.cpp's rethrowInField).
QString deserializationText(QLatin1String type, const QString& cause)
{
    return QStringLiteral("Deserializing to '%1' failed due to: %2").arg(type, cause);
}

// The cause inside one such wrapping, for the builder's own texts that quote the inner failure.
QString causeOf(const QString& text)
{
    static const QString start = QStringLiteral("Deserializing to '");
    static const QString dueTo = QStringLiteral("' failed due to: ");
    if (!text.startsWith(start)) return text;
    const qsizetype at = text.indexOf(dueTo, start.size());
    return at < 0 ? text : text.mid(at + dueTo.size());
}

} // namespace

JsonReadError::JsonReadError(const QString& message) : text_(message.toStdString()) {}

void JsonReadError::prependPath(const QString& path) { text_.insert(0, path.toStdString()); }

MissingFieldError::MissingFieldError(const char* className, const char* field)
    : JsonReadError(
          deserializationText(
              QLatin1String(className),
              QStringLiteral("Tried to construct class \"%1\" with null for non-nullable field \"%2\".") .arg(
                  QLatin1String(className), QLatin1String(field)))),
          className_(QLatin1String(className)), field_(QLatin1String(field))
{}

// `inner` is the nested model's failure as it was reported; the builder's text quotes its cause.
NestedFieldError::NestedFieldError(const char* className, const char* field, const QString& inner)
    : JsonReadError(
          deserializationText(
              QLatin1String(className),
              QStringLiteral("Tried to build class \"%1\" but nested builder for field \"%2\" threw: %3")
                                 .arg(QLatin1String(className), QLatin1String(field), causeOf(inner)))),
          className_(QLatin1String(className)), field_(QLatin1String(field)), inner_(causeOf(inner))
{}

EnumValueError::EnumValueError(const char* enumName, const QString& text)
    : JsonReadError(QStringLiteral("\"%1\" is no value of %2").arg(text, QLatin1String(enumName))),
                    text_(text)
{}

const char* toString(ApiExceptionKind kind)
{
    switch (kind) {
    case ApiExceptionKind::ConnectionTimeout:
        return "connectionTimeout";
    case ApiExceptionKind::SendTimeout:
        return "sendTimeout";
    case ApiExceptionKind::ReceiveTimeout:
        return "receiveTimeout";
    case ApiExceptionKind::BadCertificate:
        return "badCertificate";
    case ApiExceptionKind::BadResponse:
        return "badResponse";
    case ApiExceptionKind::Cancel:
        return "cancel";
    case ApiExceptionKind::ConnectionError:
        return "connectionError";
    case ApiExceptionKind::Unknown:
        return "unknown";
    }
    return "unknown";
}

ApiException::ApiException(ApiExceptionKind kind, ApiRequest request, QString message,
                           std::optional<RawResponse> response, QString cause)
    : std::runtime_error(
          QString(QLatin1String(toString(kind)) + QLatin1String(": ") + message +
                  (cause.isEmpty() ? QString() : QString(QLatin1String(" (") + cause + QLatin1Char(')'))))
              .toStdString()),
      kind_(kind),
      request_(std::move(request)),
      message_(std::move(message)),
      response_(std::move(response)),
      cause_(std::move(cause))
{}

std::optional<int> ApiException::statusCode() const
{
    if (!response_) return std::nullopt;
    return response_->statusCode;
}

} // namespace qm::api
