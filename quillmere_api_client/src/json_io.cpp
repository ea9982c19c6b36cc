#include "quillmere_api_client/src/json_io.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_codec.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace qm::api {

namespace {

const char* jsonIoKindName(const JsonIn& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType: return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return "a boolean";
    case rapidjson::kObjectType: return "an object";
    case rapidjson::kArrayType: return "an array";
    case rapidjson::kStringType: return "a string";
    case rapidjson::kNumberType: return value.IsDouble() ? "a number with a fraction" : "an integer";
    }
    return "a value";
}

bool jsonIoSpecialDouble(const JsonIn& in, double& out)
{
    if (!in.IsString()) return false;
    const char* s = in.GetString();
    const auto n = in.GetStringLength();
    if (n == 3 && std::memcmp(s, "NaN", 3) == 0) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (n == 3 && std::memcmp(s, "INF", 3) == 0) {
        out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (n == 4 && std::memcmp(s, "-INF", 4) == 0) {
        out = -std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

QString jsonIoPrefixed(const QString& prefix, const std::exception& error)
{
    return prefix + QString::fromUtf8(error.what());
}

} // namespace

const JsonIn& emptyJsonObject()
{
    static const JsonIn empty(rapidjson::kObjectType);
    return empty;
}

void throwWrongKind(const char* expected, const JsonIn& value)
{
    throw JsonReadError(QStringLiteral("expected %1, found %2")
                            .arg(QLatin1String(expected), QLatin1String(jsonIoKindName(value))));
}

namespace {

// Rethrows the failure being handled as a read error whose message starts with `path`.
[[noreturn]] void rethrowUnder(const QString& path)
{
    try {
        throw;
    } catch (JsonReadError& e) {
        e.prependPath(path);
        throw;
    } catch (const std::exception& e) {
        throw JsonReadError(jsonIoPrefixed(path, e));
    }
}

} // namespace

void rethrowInField(const char* className, const JsonIn& key)
{
    rethrowUnder(QLatin1String(className) + QLatin1Char('.') +
                 QString::fromUtf8(key.GetString(), key.GetStringLength()) + QLatin1String(": "));
}

void rethrowAsNestedField(const char* className, const char* field, const JsonIn& key)
{
    try {
        throw;
    } catch (const MissingFieldError& e) {
        throw NestedFieldError(className, field, e.message());
    } catch (const NestedFieldError& e) {
        throw NestedFieldError(className, field, e.message());
    } catch (...) {
        rethrowInField(className, key);
    }
}

void rethrowInIndex(std::size_t index)
{
    rethrowUnder(QStringLiteral("[%1]: ").arg(index));
}

void readJson(const JsonIn& in, ReadContext&, QString& out)
{
    if (!in.IsString()) throwWrongKind("a string", in);
    out = QString::fromUtf8(in.GetString(), static_cast<qsizetype>(in.GetStringLength()));
}

void readJson(const JsonIn& in, ReadContext&, qint64& out)
{
    if (!in.IsInt64()) {
        if (in.IsUint64()) throw JsonReadError(QStringLiteral("integer out of range"));
        throwWrongKind("an integer", in);
    }
    out = in.GetInt64();
}

void readJson(const JsonIn& in, ReadContext&, bool& out)
{
    if (!in.IsBool()) throwWrongKind("a boolean", in);
    out = in.GetBool();
}

void readJson(const JsonIn& in, ReadContext&, double& out)
{
    if (in.IsNumber()) {
        out = in.GetDouble();
        return;
    }
    if (!jsonIoSpecialDouble(in, out)) throwWrongKind("a number", in);
}

void readJson(const JsonIn& in, ReadContext&, Number& out)
{
    if (in.IsInt64()) {
        out = Number(static_cast<qint64>(in.GetInt64()));
        return;
    }
    double d = 0;
    if (in.IsNumber()) {
        out = Number(in.GetDouble());
        return;
    }
    if (!jsonIoSpecialDouble(in, d)) throwWrongKind("a number", in);
    out = Number(d);
}

void readJson(const JsonIn& in, ReadContext&, Instant& out)
{
    if (!in.IsString()) throwWrongKind("a date-time string", in);
    out = Instant::parseIso(in.GetString(), in.GetStringLength());
}

void readJson(const JsonIn& in, ReadContext&, Date& out)
{
    if (!in.IsString()) throwWrongKind("a date string", in);
    out = Date::parse(in.GetString(), in.GetStringLength());
}

void readJson(const JsonIn& in, ReadContext& ctx, JsonValue& out)
{
    if (ctx.owner)
        out = JsonValue(ctx.owner, &in);
    else
        out = JsonValue::copyOf(in);
}

void writeJson(JsonWriter& w, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    w.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void writeJson(JsonWriter& w, qint64 value) { w.Int64(value); }
void writeJson(JsonWriter& w, bool value) { w.Bool(value); }

void writeJson(JsonWriter& w, double value)
{
    if (std::isnan(value))
        w.String("NaN", 3);
    else if (std::isinf(value))
        value > 0 ? w.String("INF", 3) : w.String("-INF", 4);
    else
        w.Double(value);
}

void writeJson(JsonWriter& w, const Number& value)
{
    if (value.isInteger())
        w.Int64(value.toInteger());
    else
        writeJson(w, value.toDouble());
}

void writeJson(JsonWriter& w, const Instant& value)
{
    const QByteArray text = value.toIso().toLatin1();
    w.String(text.constData(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeJson(JsonWriter& w, const Date& value)
{
    const QByteArray text = value.toString().toLatin1();
    w.String(text.constData(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeJson(JsonWriter& w, const JsonValue& value) { writeJsonValue(w, value.value()); }

void writeJsonValue(JsonWriter& w, const JsonIn& value)
{
    // Doubles that are NaN or infinite cannot occur in a parsed value; Accept writes the rest as is.
    value.Accept(w);
}

namespace {

// A document parsed in place: its strings point into the buffer it owns, and its values come from
// one pool sized for the text, so a large answer costs a few allocations instead of many.
struct JsonIoInsituDocument {
    explicit JsonIoInsituDocument(std::size_t chunk) : pool(chunk), document(&pool) {}
    rapidjson::MemoryPoolAllocator<> pool;
    std::unique_ptr<char[]> buffer;
    rapidjson::Document document;
};

constexpr std::size_t kJsonIoMinChunk = 64 * 1024;

} // namespace

std::shared_ptr<const rapidjson::Document> parseJsonDocument(QByteArrayView json, bool nullTerminated)
{
    (void)nullTerminated;
    constexpr unsigned flags = rapidjson::kParseFullPrecisionFlag;
    const auto length = static_cast<std::size_t>(json.size());
    std::shared_ptr<rapidjson::Document> result;
    if (std::memchr(json.data(), '\0', length) == nullptr) {
        // Parsing a private copy in place is the fastest reader (no string copies into the pool).
        auto holder = std::make_shared<JsonIoInsituDocument>(std::max(kJsonIoMinChunk, length * 2));
        holder->buffer.reset(new char[length + 1]);
        std::memcpy(holder->buffer.get(), json.data(), length);
        holder->buffer[length] = '\0';
        holder->document.ParseInsitu<flags>(holder->buffer.get());
        result = std::shared_ptr<rapidjson::Document>(holder, &holder->document);
    } else {
        result = std::make_shared<rapidjson::Document>();
        result->Parse<flags>(json.data(), length);
    }
    if (result->HasParseError())
        throw JsonFormatError(QStringLiteral("Invalid JSON at offset %1: %2")
                                  .arg(result->GetErrorOffset())
                                  .arg(QLatin1String(rapidjson::GetParseError_En(result->GetParseError()))));
    return result;
}

} // namespace qm::api
