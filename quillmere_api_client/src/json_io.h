#pragma once
// Reading and writing helpers that the generated models build on. Every type of the wire has
//   void readJson(const JsonIn&, ReadContext&, T& out);    // throws JsonReadError; `out` starts as T{}
//   void writeJson(JsonWriter&, const T&);
// Generated readers call them per field; std::optional, std::vector and std::map compose them.
#include "quillmere_api_client/src/date.h"
#include "quillmere_api_client/src/instant.h"
#include "quillmere_api_client/src/json_fwd.h"
#include "quillmere_api_client/src/json_value.h"
#include "quillmere_api_client/src/number.h"

#include <QString>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace qm::api {

static_assert(std::is_same_v<JsonWriter, rapidjson::Writer<rapidjson::StringBuffer>>);

// Carried through one read: the document that "any JSON value" fields may share instead of copying.
struct ReadContext
{
    std::shared_ptr<const rapidjson::Document> owner;
};

// An empty JSON object, for required nested models that are absent.
const JsonIn& emptyJsonObject();

[[noreturn]] void throwWrongKind(const char* expected, const JsonIn& value);
// Rethrows the error in flight with "Deserializing to '<className>' failed due to: <key>: " in
// front of its message (its type kept), so each enclosing model read wraps again.
[[noreturn]] void rethrowInField(const char* className, const JsonIn& key);
[[noreturn]] void rethrowInIndex(std::size_t index);
// For a nested value whose incompleteness the model reports itself: a missing-field or nested-field
// error in flight becomes NestedFieldError(className, field, its text); anything else (a wrong
// kind, an enumeration text) goes on as rethrowInField does.
[[noreturn]] void rethrowAsNestedField(const char* className, const char* field, const JsonIn& key);

void readJson(const JsonIn& in, ReadContext& ctx, QString& out);
void readJson(const JsonIn& in, ReadContext& ctx, qint64& out);
void readJson(const JsonIn& in, ReadContext& ctx, bool& out);
void readJson(const JsonIn& in, ReadContext& ctx, double& out);
void readJson(const JsonIn& in, ReadContext& ctx, Number& out);
void readJson(const JsonIn& in, ReadContext& ctx, Instant& out);
void readJson(const JsonIn& in, ReadContext& ctx, Date& out);
void readJson(const JsonIn& in, ReadContext& ctx, JsonValue& out);

void writeJson(JsonWriter& w, const QString& value);
void writeJson(JsonWriter& w, qint64 value);
void writeJson(JsonWriter& w, bool value);
void writeJson(JsonWriter& w, double value); // NaN and infinities as "NaN", "INF", "-INF"
void writeJson(JsonWriter& w, const Number& value);
void writeJson(JsonWriter& w, const Instant& value);
void writeJson(JsonWriter& w, const Date& value);
void writeJson(JsonWriter& w, const JsonValue& value);
void writeJsonValue(JsonWriter& w, const JsonIn& value);

// Declared first so that the templates find each other for element types outside this namespace.
template <class T>
void readJson(const JsonIn& in, ReadContext& ctx, std::optional<T>& out);
template <class T>
void readJson(const JsonIn& in, ReadContext& ctx, std::vector<T>& out);
template <class T>
void readJson(const JsonIn& in, ReadContext& ctx, std::map<QString, T>& out);
template <class T>
void writeJson(JsonWriter& w, const std::optional<T>& value);
template <class T>
void writeJson(JsonWriter& w, const std::vector<T>& value);
template <class T>
void writeJson(JsonWriter& w, const std::map<QString, T>& value);

// A JSON null reads as absent (list elements and map values that may be null).
template <class T>
void readJson(const JsonIn& in, ReadContext& ctx, std::optional<T>& out)
{
    if (in.IsNull()) {
        out.reset();
        return;
    }
    readJson(in, ctx, out.emplace());
}

template <class T>
void readJson(const JsonIn& in, ReadContext& ctx, std::vector<T>& out)
{
    if (!in.IsArray()) throwWrongKind("an array", in);
    out.clear();
    out.reserve(in.Size());
    std::size_t index = 0;
    try {
        for (const auto& element : in.GetArray()) {
            readJson(element, ctx, out.emplace_back());
            ++index;
        }
    } catch (const std::exception&) {
        rethrowInIndex(index);
    }
}

template <class T>
void readJson(const JsonIn& in, ReadContext& ctx, std::map<QString, T>& out)
{
    if (!in.IsObject()) throwWrongKind("an object", in);
    out.clear();
    for (auto it = in.MemberBegin(); it != in.MemberEnd(); ++it) {
        QString key = QString::fromUtf8(it->name.GetString(), it->name.GetStringLength());
        try {
            T& slot = out[key];
            slot = T{}; // a repeated key starts afresh
            readJson(it->value, ctx, slot);
        } catch (const std::exception&) {
            rethrowInField("map", it->name);
        }
    }
}

template <class T>
void writeJson(JsonWriter& w, const std::optional<T>& value)
{
    if (value)
        writeJson(w, *value);
    else
        w.Null();
}

template <class T>
void writeJson(JsonWriter& w, const std::vector<T>& value)
{
    w.StartArray();
    for (const auto& element : value)
        writeJson(w, element);
    w.EndArray();
}

template <class T>
void writeJson(JsonWriter& w, const std::map<QString, T>& value)
{
    w.StartObject();
    for (const auto& [key, element] : value) {
        const QByteArray k = key.toUtf8();
        w.Key(k.constData(), static_cast<rapidjson::SizeType>(k.size()));
        writeJson(w, element);
    }
    w.EndObject();
}

} // namespace qm::api
