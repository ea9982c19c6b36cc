#pragma once
// Shared checks of the fuzz targets. A target reads its input as a wire type; a read may fail
// only with JsonReadError (of which JsonFormatError is one). What reads must write, and what it
// writes must read back to the same text: a difference aborts, so libFuzzer keeps the input.
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/text_form.h"

#include <QByteArray>
#include <QJsonValue>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace qm::fuzz {

[[noreturn]] inline void fail(const char* what, const QByteArray& a, const QByteArray& b = {})
{
    std::fprintf(stderr, "fuzz check failed: %s\n  first:  %.400s\n  second: %.400s\n", what, a.constData(),
                 b.constData());
    std::abort();
}

// Reads T as fromJson does and through the parsed document alone (what fromJson falls back to
// when its quick reader gives up): both must give the same value or the same error.
template <class T>
std::optional<T> readBothWays(const QByteArray& input)
{
    std::optional<T> value;
    QByteArray error;
    try {
        value = api::fromJson<T>(input);
    } catch (const api::JsonReadError& e) {
        error = e.what();
    }
    std::optional<T> throughDocument;
    QByteArray documentError;
    try {
        auto document = api::parseJsonDocument(input);
        const api::JsonIn& root = *document;
        throughDocument = api::fromJson<T>(root, std::move(document));
    } catch (const api::JsonReadError& e) {
        documentError = e.what();
    }
    if (error != documentError) fail("the two readers fail differently", error, documentError);
    if (value && api::toJson(*value) != api::toJson(*throughDocument))
        fail("the two readers read differently", api::toJson(*value), api::toJson(*throughDocument));
    return value;
}

// Reads T, writes it, reads the written text again and writes it again: both texts must agree.
template <class T>
std::optional<T> readAndRewrite(const QByteArray& input)
{
    std::optional<T> value = readBothWays<T>(input);
    if (!value) return std::nullopt;
    const QByteArray first = api::toJson(*value);
    QByteArray second;
    try {
        second = api::toJson(api::fromJson<T>(first));
    } catch (const api::JsonReadError& e) {
        fail(e.what(), first);
    }
    if (first != second) fail("the written text does not read back to itself", first, second);
    if constexpr (requires { api::hashValue(*value); }) (void)api::hashValue(*value);
    if constexpr (requires { toString(*value); }) (void)toString(*value);
    return value;
}

// Every walk over an "any JSON value": conversion, writing, hashing, copying, equality.
inline void walk(const api::JsonValue& value)
{
    (void)value.toQJsonValue();
    const QByteArray text = value.toJson();
    (void)api::hashValue(value);
    const api::JsonValue copy = api::JsonValue::copyOf(value.value());
    if (!(copy == value)) fail("a copy differs from its value", text, copy.toJson());
    const api::JsonValue again = api::JsonValue::parse(text);
    if (again.toJson() != text) fail("a written value does not read back to itself", text, again.toJson());
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace qm::fuzz
