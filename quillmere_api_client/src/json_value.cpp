#include "quillmere_api_client/src/json_value.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/text_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace qm::api {

namespace {

const rapidjson::Value& jsonValueNull()
{
    static const rapidjson::Value null;
    return null;
}

QJsonValue jsonValueToQt(const rapidjson::Value& v)
{
    switch (v.GetType()) {
    case rapidjson::kNullType: return QJsonValue(QJsonValue::Null);
    case rapidjson::kFalseType: return QJsonValue(false);
    case rapidjson::kTrueType: return QJsonValue(true);
    case rapidjson::kStringType: return QJsonValue(QString::fromUtf8(v.GetString(), v.GetStringLength()));
    case rapidjson::kNumberType:
        if (v.IsInt64()) return QJsonValue(static_cast<qint64>(v.GetInt64()));
        return QJsonValue(v.GetDouble());
    case rapidjson::kArrayType: {
        QJsonArray a;
        for (const auto& e : v.GetArray()) a.append(jsonValueToQt(e));
        return a;
    }
    case rapidjson::kObjectType: {
        QJsonObject o;
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
            o.insert(QString::fromUtf8(it->name.GetString(), it->name.GetStringLength()), jsonValueToQt(it->value));
        return o;
    }
    }
    return QJsonValue();
}

quint32 jsonValueHash(const rapidjson::Value& v)
{
    switch (v.GetType()) {
    case rapidjson::kNullType: return 0;
    case rapidjson::kFalseType: return hashValue(false);
    case rapidjson::kTrueType: return hashValue(true);
    case rapidjson::kStringType:
        return hashValue(QString::fromUtf8(v.GetString(), v.GetStringLength()));
    case rapidjson::kNumberType: return hashValue(v.GetDouble());
    case rapidjson::kArrayType: {
        HashCombiner h;
        for (const auto& e : v.GetArray()) h.add(jsonValueHash(e));
        return h.finish();
    }
    case rapidjson::kObjectType: {
        // Order-independent, as equality ignores member order.
        quint32 sum = 0;
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            HashCombiner h;
            h.add(jsonValueHash(it->name));
            h.add(jsonValueHash(it->value));
            sum += h.finish();
        }
        return sum & kHashMask;
    }
    }
    return 0;
}

} // namespace

JsonValue::JsonValue() : value_(&jsonValueNull()) {}

JsonValue::JsonValue(std::shared_ptr<const void> owner, const rapidjson::Value* value)
    : owner_(std::move(owner)), value_(value ? value : &jsonValueNull())
{
}

JsonValue JsonValue::parse(QByteArrayView json)
{
    auto document = parseJsonDocument(json, false);
    const rapidjson::Value* root = document.get();
    return JsonValue(std::move(document), root);
}

JsonValue JsonValue::copyOf(const rapidjson::Value& value)
{
    auto document = std::make_shared<rapidjson::Document>();
    document->CopyFrom(value, document->GetAllocator());
    const rapidjson::Value* root = document.get();
    return JsonValue(std::move(document), root);
}

JsonValue JsonValue::fromQJsonValue(const QJsonValue& value)
{
    if (value.isObject()) return parse(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray()) return parse(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // Scalars: wrap in an array to reuse the document writer.
    QJsonArray wrapper;
    wrapper.append(value);
    JsonValue array = parse(QJsonDocument(wrapper).toJson(QJsonDocument::Compact));
    return JsonValue(array.owner_, &array.value_->GetArray()[0]);
}

bool JsonValue::isNull() const { return value_->IsNull(); }

QJsonValue JsonValue::toQJsonValue() const { return jsonValueToQt(*value_); }

QByteArray JsonValue::toJson() const
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writeJsonValue(writer, *value_);
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

bool operator==(const JsonValue& a, const JsonValue& b)
{
    return a.value_ == b.value_ || *a.value_ == *b.value_;
}

quint32 hashValue(const JsonValue& value) { return jsonValueHash(value.value()); }

} // namespace qm::api
