#pragma once
// A cheap shared handle to an immutable parsed JSON value ("any JSON value" fields, page items).
// Copies share the parsed document; nothing is copied when a model is read from a document.
//
//   JsonValue v = JsonValue::parse(R"({"a":[1,2]})");
//   v.toQJsonValue();   v.toJson() == R"({"a":[1,2]})"
//   fromJson<PersonRef>(v)   // read an item as a model (json_codec.h)
#include <QByteArray>
#include <QByteArrayView>

#include <rapidjson/fwd.h>

#include <memory>

class QJsonValue;

namespace qm::api {

class JsonValue
{
public:
    JsonValue(); // JSON null
    // Shares ownership of `owner`; `value` must live inside it.
    JsonValue(std::shared_ptr<const void> owner, const rapidjson::Value* value);

    static JsonValue parse(QByteArrayView json);            // throws JsonFormatError
    static JsonValue copyOf(const rapidjson::Value& value); // deep copy into a document of its own
    static JsonValue fromQJsonValue(const QJsonValue& value);

    const rapidjson::Value& value() const { return *value_; }
    bool isNull() const;
    QJsonValue toQJsonValue() const;
    QByteArray toJson() const;

    // Deep structural equality (object member order does not matter; 1 == 1.0).
    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    std::shared_ptr<const void> owner_;
    const rapidjson::Value* value_;
};

quint32 hashValue(const JsonValue& value);

} // namespace qm::api
