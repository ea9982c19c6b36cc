#pragma once
// QueueReadError and the strict member readers of the vetting and filing queue items, which
// the server sends as plain JSON objects rather than as the REST client's models.
//
//   const rapidjson::Value* stem = qm::queue_json::member(item, "stem");    // absent or null: none
//   QString stem = qm::queue_json::text(item, "stem", "VettingQuestion");   // absent: ""
//   bool canVet = qm::queue_json::flag(item, "canVet", "VettingQuestion", true);
//
// A member that is present but of another JSON kind fails with a QueueReadError naming the
// item and the key; JSON null counts as absent. The queue reads of QuestionBankService turn a
// QueueReadError into the HTTP client's ApiException (kind Unknown) carrying the answer.
#include <QString>
#include <QtGlobal>

#include <rapidjson/document.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace qm {

class QueueReadError : public std::runtime_error
{
public:
    explicit QueueReadError(const std::string& what) : std::runtime_error(what) {}
};

namespace queue_json {

// The member's value, or null when absent or JSON null.
inline const rapidjson::Value* member(const rapidjson::Value& object, const char* key)
{
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || found->value.IsNull()) return nullptr;
    return &found->value;
}

[[noreturn]] inline void wrongKind(const char* where, const char* key, const char* expected)
{
    throw QueueReadError(std::string(where) + "." + key + " is not " + expected);
}

inline QString textOf(const rapidjson::Value& value)
{
    return QString::fromUtf8(value.GetString(), int(value.GetStringLength()));
}

inline std::optional<QString> optionalText(const rapidjson::Value& object, const char* key, const char* where)
{
    const rapidjson::Value* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->IsString()) wrongKind(where, key, "a text");
    return textOf(*value);
}

inline QString text(const rapidjson::Value& object, const char* key, const char* where,
                    const QString& fallback = QString())
{
    return optionalText(object, key, where).value_or(fallback);
}

inline bool flag(const rapidjson::Value& object, const char* key, const char* where, bool fallback)
{
    const rapidjson::Value* value = member(object, key);
    if (!value) return fallback;
    if (!value->IsBool()) wrongKind(where, key, "a flag");
    return value->GetBool();
}

// Any JSON number, a fraction cut toward zero; `fallback` when absent.
inline qint64 wholeNumber(const rapidjson::Value& object, const char* key, const char* where, qint64 fallback)
{
    const rapidjson::Value* value = member(object, key);
    if (!value) return fallback;
    if (!value->IsNumber()) wrongKind(where, key, "a number");
    if (value->IsInt64()) return value->GetInt64();
    const double number = value->GetDouble();
    // Beyond what a count can be (2^63): refused rather than wrapped.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(number < kLimit && number > -kLimit)) wrongKind(where, key, "a whole number in range");
    return qint64(number);
}

} // namespace queue_json

} // namespace qm
