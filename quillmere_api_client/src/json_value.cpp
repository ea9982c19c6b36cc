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
#include <string_view>
#include <unordered_map>
#include <vector>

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
    case rapidjson::kNullType:
        return QJsonValue(QJsonValue::Null);
    case rapidjson::kFalseType:
        return QJsonValue(false);
    case rapidjson::kTrueType:
        return QJsonValue(true);
    case rapidjson::kStringType:
        return QJsonValue(QString::fromUtf8(v.GetString(), v.GetStringLength()));
    case rapidjson::kNumberType:
        if (v.IsInt64()) return QJsonValue(static_cast<qint64>(v.GetInt64()));
        return QJsonValue(v.GetDouble());
    case rapidjson::kArrayType: {
        QJsonArray a;
        for (const auto& e : v.GetArray())
            a.append(jsonValueToQt(e));
        return a;
    }
    case rapidjson::kObjectType: {
        QJsonObject o;
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
            o.insert(QString::fromUtf8(it->name.GetString(), it->name.GetStringLength()),
                     jsonValueToQt(it->value));
        return o;
    }
    }
    return QJsonValue();
}

std::string_view jsonNameOf(const rapidjson::Value::ConstMemberIterator& member)
{
    return std::string_view(member->name.GetString(), member->name.GetStringLength());
}

// The members of an object that count: a name given more than once stands for its last value,
// as everywhere else a key that comes twice is read. Keyed by name.
std::unordered_map<std::string_view, const rapidjson::Value*> jsonEffectiveMembers(const rapidjson::Value& v)
{
    std::unordered_map<std::string_view, const rapidjson::Value*> members;
    members.reserve(v.MemberCount());
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
        members[jsonNameOf(it)] = &it->value;
    return members;
}

// Equality of any JSON values: member order does not count, and of a name given more than once
// only its last value does (RapidJSON's own comparison looks up the first one, so a value with
// repeated names could differ from its own copy).
bool jsonValuesEqual(const rapidjson::Value& a, const rapidjson::Value& b)
{
    if (a.GetType() != b.GetType()) return false;
    switch (a.GetType()) {
    case rapidjson::kNullType:
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        return true;
    case rapidjson::kStringType:
        return a.GetStringLength() == b.GetStringLength() &&
               std::string_view(a.GetString(), a.GetStringLength()) ==
                   std::string_view(b.GetString(), b.GetStringLength());
    case rapidjson::kNumberType:
        return a == b;
    case rapidjson::kArrayType: {
        if (a.Size() != b.Size()) return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (!jsonValuesEqual(a[i], b[i])) return false;
        return true;
    }
    case rapidjson::kObjectType: {
        const auto left = jsonEffectiveMembers(a);
        const auto right = jsonEffectiveMembers(b);
        if (left.size() != right.size()) return false;
        for (const auto& [name, value] : left) {
            const auto other = right.find(name);
            if (other == right.end() || !jsonValuesEqual(*value, *other->second)) return false;
        }
        return true;
    }
    }
    return false;
}

quint32 jsonValueHash(const rapidjson::Value& v)
{
    switch (v.GetType()) {
    case rapidjson::kNullType:
        return 0;
    case rapidjson::kFalseType:
        return hashValue(false);
    case rapidjson::kTrueType:
        return hashValue(true);
    case rapidjson::kStringType:
        return hashValue(QString::fromUtf8(v.GetString(), v.GetStringLength()));
    case rapidjson::kNumberType:
        return hashValue(v.GetDouble());
    case rapidjson::kArrayType: {
        HashCombiner h;
        for (const auto& e : v.GetArray())
            h.add(jsonValueHash(e));
        return h.finish();
    }
    case rapidjson::kObjectType: {
        // Order-independent and over the members that count, as equality is.
        quint32 sum = 0;
        for (const auto& [name, value] : jsonEffectiveMembers(v)) {
            HashCombiner h;
            h.add(hashValue(QString::fromUtf8(name.data(), qsizetype(name.size()))));
            h.add(jsonValueHash(*value));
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
{}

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
    return a.value_ == b.value_ || jsonValuesEqual(*a.value_, *b.value_);
}

quint32 hashValue(const JsonValue& value) { return jsonValueHash(value.value()); }

} // namespace qm::api
