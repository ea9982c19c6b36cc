#include "app/core/organisation/direct_requests.h"

#include "quillmere_api_client/src/api_call.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <rapidjson/document.h>

#include <utility>

namespace qm {

namespace {

[[noreturn]] void directWrongShape(const DirectObject& object, const QString& what)
{
    throw qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, object._request, what, object._raw);
}

} // namespace

std::optional<double> DirectObject::number(const char* key) const
{
    const rapidjson::Value& root = _value.value();
    const auto member = root.FindMember(key);
    if (member == root.MemberEnd() || member->value.IsNull()) return std::nullopt;
    if (!member->value.IsNumber())
        directWrongShape(*this,
                         QStringLiteral("The answer's \"%1\" is not a number.").arg(QLatin1String(key)));
    return member->value.GetDouble();
}

std::optional<QString> DirectObject::text(const char* key) const
{
    const rapidjson::Value& root = _value.value();
    const auto member = root.FindMember(key);
    if (member == root.MemberEnd() || member->value.IsNull()) return std::nullopt;
    if (!member->value.IsString())
        directWrongShape(*this, QStringLiteral("The answer's \"%1\" is not a text.").arg(QLatin1String(key)));
    return QString::fromUtf8(member->value.GetString(), int(member->value.GetStringLength()));
}

std::vector<qm::api::JsonValue> DirectObject::objects(const char* key) const
{
    std::vector<qm::api::JsonValue> items;
    const rapidjson::Value& root = _value.value();
    const auto member = root.FindMember(key);
    if (member == root.MemberEnd() || member->value.IsNull()) return items;
    if (!member->value.IsArray())
        directWrongShape(*this, QStringLiteral("The answer's \"%1\" is not a list.").arg(QLatin1String(key)));
    for (const auto& item : member->value.GetArray()) {
        if (!item.IsObject())
            directWrongShape(*this,
                             QStringLiteral("An item of \"%1\" is not an object.").arg(QLatin1String(key)));
        items.push_back(qm::api::JsonValue::copyOf(item));
    }
    return items;
}

QString directPath(const QStringList& segments)
{
    QStringList encoded;
    encoded.reserve(segments.size());
    for (const QString& segment : segments)
        encoded << qm::api::encodePathSegment(segment);
    return QStringLiteral("/api/v1/") + encoded.join(QLatin1Char('/'));
}

QCoro::Task<DirectObject> sendDirect(std::shared_ptr<qm::api::Transport> transport, QByteArray method,
                                     QString path, QList<QPair<QString, QString>> query,
                                     std::optional<QByteArray> body, qm::api::CallOptions options)
{
    qm::api::ApiRequest request;
    request.options = std::move(options);
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = std::move(query);
    if (body) {
        request.contentType = QByteArrayLiteral("application/json");
        request.body = std::move(body);
    }
    request.secure = {qm::api::SecurityScheme{}};
    DirectObject object;
    object._request = request;
    object._raw = co_await transport->send(std::move(request));
    const QByteArray answer = object._raw.body.trimmed();
    if (answer.isEmpty()) {
        object._value = qm::api::JsonValue::parse("{}");
        co_return object;
    }
    try {
        object._value = qm::api::JsonValue::parse(answer);
    } catch (const std::exception& error) {
        directWrongShape(object,
                         QStringLiteral("The answer is not JSON: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!object._value.value().IsObject())
        directWrongShape(object, QStringLiteral("The answer is not a JSON object."));
    co_return object;
}

} // namespace qm
