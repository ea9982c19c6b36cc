#include "quillmere_api_client/src/api_call.h"

#include <QLocale>
#include <QUrl>

namespace qm::api {

QString encodePathSegment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
QString encodePathSegment(qint64 value) { return QString::number(value); }
QString rawPathValue(const QString& value) { return value; }
QString rawPathValue(qint64 value) { return QString::number(value); }

QString queryText(const QString& value) { return value; }
QString queryText(qint64 value) { return QString::number(value); }
QString queryText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString queryText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }
QString queryText(const Number& value)
{
    return value.isInteger() ? queryText(value.toInteger()) : queryText(value.toDouble());
}
QString queryText(const Instant& value) { return value.toIso(); }
QString queryText(const Date& value) { return value.toString(); }

QString encodeQuery(const QList<QPair<QString, QString>>& query)
{
    QString out;
    for (const auto& [key, value] : query) {
        if (!out.isEmpty()) out.append(QLatin1Char('&'));
        out.append(QString::fromLatin1(QUrl::toPercentEncoding(key)));
        out.append(QLatin1Char('='));
        out.append(QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return out;
}

ApiRequest startRequest(const char* method, QString path, bool bearer, CallOptions options)
{
    ApiRequest request;
    request.method = QByteArray(method);
    request.path = std::move(path);
    if (bearer) request.secure.push_back(SecurityScheme{});
    request.options = std::move(options);
    return request;
}

bool answerIsEmpty(const RawResponse& raw)
{
    const QByteArray trimmed = raw.body.trimmed();
    return trimmed.isEmpty() || trimmed == "null";
}

void throwUnreadableAnswer(const ApiRequest& request, RawResponse raw, const std::exception& error)
{
    throw ApiException(ApiExceptionKind::Unknown, request,
                       QStringLiteral("The answer could not be read."), std::move(raw),
                                      QString::fromUtf8(error.what()));
}

QCoro::Task<RawResponse> sendRaw(std::shared_ptr<Transport> transport, ApiRequest request)
{
    co_return co_await transport->send(std::move(request));
}

} // namespace qm::api
