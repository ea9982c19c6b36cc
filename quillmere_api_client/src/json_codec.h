#pragma once
// The generic entry for reading and writing any wire type outside the API groups (error bodies,
// page items, stored records):
//
//   ErrorResponse e = fromJson<ErrorResponse>(bytes);            // throws JsonReadError
//   auto items = fromJson<std::vector<std::optional<JsonValue>>>(bytes);
//   ProfileReportDto r = fromJson<ProfileReportDto>(page.items->at(0).value());
//   QByteArray text = toJson(e);                                 // keys in declaration order
//
// T is any type with readJson/writeJson overloads: a model, an enum, a scalar, std::optional,
// std::vector or std::map<QString, ...> of those. Reading JSON null as a non-optional T fails.
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_io.h"
#include "quillmere_api_client/src/json_pull.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace qm::api {

// Arrays and objects nest at most this deep in a parsed text (far beyond any real answer); the
// later walks over "any JSON value" recurse, so a deeper text is refused when it is parsed.
inline constexpr unsigned kJsonMaxDepth = 512;

// Parses JSON text into a shared document; throws JsonFormatError for text that is not JSON, for
// nesting deeper than kJsonMaxDepth and for numbers beyond the double range. Recursion stays a
// few levels deep: a text nested deeper is read by an iterative reader.
// Numbers: a text without fraction or exponent is an integer (int64, else uint64, else a double);
// every other number is the double nearest to its exact value (1e-400 is 0, 1e309 an error).
// `nullTerminated`: json.data()[json.size()] is readable and '\0' (QByteArray guarantees it).
std::shared_ptr<const rapidjson::Document> parseJsonDocument(QByteArrayView json,
                                                             bool nullTerminated = false);
inline std::shared_ptr<const rapidjson::Document> parseJsonDocument(const QByteArray& json)
{
    return parseJsonDocument(QByteArrayView(json), true);
}

template <class T>
T fromJson(const JsonIn& value, std::shared_ptr<const rapidjson::Document> owner = {})
{
    ReadContext ctx{std::move(owner)};
    T out{};
    readJson(value, ctx, out);
    return out;
}

// A text is read by the quick reader (json_pull.h) first; a text it gives up on is read again
// through the document, which decides the error.
template <class T>
T fromJson(QByteArrayView json)
{
    {
        T out{};
        if (readJsonQuickly(json, out)) return out;
    }
    auto document = parseJsonDocument(json, false);
    const JsonIn& root = *document;
    return fromJson<T>(root, std::move(document));
}

template <class T>
T fromJson(const QByteArray& json)
{
    return fromJson<T>(QByteArrayView(json));
}

template <class T>
T fromJson(const JsonValue& value)
{
    ReadContext ctx;
    T out{};
    readJson(value.value(), ctx, out);
    return out;
}

template <class T>
void toJson(const T& value, rapidjson::StringBuffer& buffer)
{
    JsonWriter writer(buffer);
    writeJson(writer, value);
}

template <class T>
QByteArray toJson(const T& value)
{
    rapidjson::StringBuffer buffer;
    toJson(value, buffer);
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

template <class T>
JsonValue toJsonValue(const T& value)
{
    return JsonValue::parse(toJson(value));
}

} // namespace qm::api
