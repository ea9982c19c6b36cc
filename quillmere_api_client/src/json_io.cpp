#include "quillmere_api_client/src/json_io.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/json_pull.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace qm::api {

namespace {

const char* jsonIoKindName(const JsonIn& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType:
        return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        return "a boolean";
    case rapidjson::kObjectType:
        return "an object";
    case rapidjson::kArrayType:
        return "an array";
    case rapidjson::kStringType:
        return "a string";
    case rapidjson::kNumberType:
        return value.IsDouble() ? "a number with a fraction" : "an integer";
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
    throw JsonReadError(QStringLiteral("expected %1, found %2") .arg(QLatin1String(expected),
                                                                     QLatin1String(jsonIoKindName(value))));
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
    const QString field = QString::fromUtf8(key.GetString(), key.GetStringLength());
    try {
        throw;
    } catch (JsonFormatError& e) {
        // A date or time text that does not parse passes on as it is, with only its place.
        e.prependPath(QLatin1String(className) + QLatin1Char('.') + field + QLatin1String(": "));
        throw;
    } catch (...) {
        // The model's read failed in this field: the failure is reported in the model's words,
        // with the field on the path ("Deserializing to 'PersonRef' failed due to: avatar: ...").
        rethrowUnder(QStringLiteral("Deserializing to '%1' failed due to: %2: ").arg(QLatin1String(className), field));
    }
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

void rethrowInIndex(std::size_t index) { rethrowUnder(QStringLiteral("[%1]: ").arg(index)); }

void readJson(const JsonIn& in, ReadContext&, QString& out)
{
    if (!in.IsString()) throwWrongKind("a string", in);
    out = QString::fromUtf8(in.GetString(), static_cast<qsizetype>(in.GetStringLength()));
}

void readJson(const JsonIn& in, ReadContext&, qint64& out)
{
    if (!in.IsInt64()) {
        // Integers beyond 64 bits are kept as doubles; they are out of range here, not fractions.
        if (in.IsUint64() || (in.IsDouble() && std::fabs(in.GetDouble()) >= 9223372036854775808.0))
            throw JsonReadError(QStringLiteral("integer out of range"));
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
    // Most texts of the wire are ASCII (ids, enumeration texts, numbers written as text): those
    // are narrowed into a buffer on the stack instead of a QByteArray allocated for each field.
    const qsizetype n = value.size();
    const ushort* const s = value.utf16();
    QVarLengthArray<char, 256> ascii(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] >= 0x80) {
            const QByteArray utf8 = value.toUtf8();
            w.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
            return;
        }
        ascii[i] = static_cast<char>(s[i]);
    }
    w.String(ascii.constData(), static_cast<rapidjson::SizeType>(n));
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
struct JsonIoInsituDocument
{
    explicit JsonIoInsituDocument(std::size_t chunk) : pool(chunk), document(&pool) {}
    rapidjson::MemoryPoolAllocator<> pool;
    std::unique_ptr<char[]> buffer;
    rapidjson::Document document;
};

constexpr std::size_t kJsonIoMinChunk = 256;

// The reader hands every number over as its text, which jsonIoConvertNumber rounds correctly;
// arrays and objects deeper than kJsonMaxDepth stop the parse. A text is read first by the
// recursive reader (about a fifth faster than the iterative one), which stops at once when the
// nesting passes kJsonIoRecursionDepth, so its stack stays a few kilobytes deep; only such a deep
// text is read again, by the iterative reader, which never recurses.
constexpr unsigned kJsonIoParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
constexpr unsigned kJsonIoShallowFlags = rapidjson::kParseNumbersAsStringsFlag;
constexpr unsigned kJsonIoRecursionDepth = 64;

bool jsonIoIsDigit(char c) { return c >= '0' && c <= '9'; }

// For a number text whose value rounds to zero or to infinity: whether it rounds to zero, from the
// decimal exponent of its first significant digit.
bool jsonIoRoundsToZero(const char* p, const char* end)
{
    if (p != end && *p == '-') ++p;
    long long magnitude = 0;
    bool significant = false;
    for (; p != end && jsonIoIsDigit(*p); ++p) {
        if (*p != '0') significant = true;
        if (significant) ++magnitude;
    }
    if (p != end && *p == '.') {
        for (++p; p != end && jsonIoIsDigit(*p); ++p) {
            if (significant) continue;
            if (*p == '0')
                --magnitude;
            else
                significant = true;
        }
    }
    long long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        for (; p != end && jsonIoIsDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent <= 0;
}

enum class JsonIoNumberKind { Signed, Unsigned, Fraction, OutOfRange };

struct JsonIoNumber
{
    JsonIoNumberKind kind = JsonIoNumberKind::Signed;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
};

// Converts a text of the JSON number grammar. A text without fraction or exponent is an integer
// (64 bits, signed or else unsigned); anything else, and integers beyond 64 bits, is the double
// nearest to the exact value. Values that round to zero read as zero; beyond the double range
// is OutOfRange.
JsonIoNumber jsonIoConvertNumber(const char* s, std::size_t n)
{
    const char* end = s + n;
    JsonIoNumber out;
    bool fraction = false;
    for (const char* p = s; p != end; ++p) {
        if (*p == '.' || *p == 'e' || *p == 'E') {
            fraction = true;
            break;
        }
    }
    if (!fraction) {
        auto r = std::from_chars(s, end, out.i);
        if (r.ec == std::errc() && r.ptr == end) return out;
        if (*s != '-') {
            r = std::from_chars(s, end, out.u);
            if (r.ec == std::errc() && r.ptr == end) {
                out.kind = JsonIoNumberKind::Unsigned;
                return out;
            }
        }
    }
    out.kind = JsonIoNumberKind::Fraction;
    const auto r = std::from_chars(s, end, out.d, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == end) return out;
    if (r.ec == std::errc::result_out_of_range && jsonIoRoundsToZero(s, end)) {
        out.d = *s == '-' ? -0.0 : 0.0;
        return out;
    }
    out.kind = JsonIoNumberKind::OutOfRange;
    return out;
}

} // namespace

bool jsonNumberValue(const char* text, std::size_t length, JsonIn& out)
{
    const JsonIoNumber number = jsonIoConvertNumber(text, length);
    switch (number.kind) {
    case JsonIoNumberKind::Signed:
        out.SetInt64(number.i);
        return true;
    case JsonIoNumberKind::Unsigned:
        out.SetUint64(number.u);
        return true;
    case JsonIoNumberKind::Fraction:
        out.SetDouble(number.d);
        return true;
    case JsonIoNumberKind::OutOfRange:
        break;
    }
    return false;
}

namespace {

enum class JsonIoStop { None, TooDeep, NumberOutOfRange, DeeperThanRecursion };

// Builds the document from the reader's events, counting the depth and converting numbers.
class JsonIoBuilder
{
public:
    // `recursionDepth`: the recursive reader's limit (a deeper text is read again iteratively);
    // 0 for the iterative reader, which only has kJsonMaxDepth.
    JsonIoBuilder(rapidjson::Document& document, unsigned recursionDepth)
        : document_(document), recursionDepth_(recursionDepth)
    {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned i) { return document_.Uint(i); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t i) { return document_.Uint64(i); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const JsonIoNumber number = jsonIoConvertNumber(text, length);
        switch (number.kind) {
        case JsonIoNumberKind::Signed:
            return document_.Int64(number.i);
        case JsonIoNumberKind::Unsigned:
            return document_.Uint64(number.u);
        case JsonIoNumberKind::Fraction:
            return document_.Double(number.d);
        case JsonIoNumberKind::OutOfRange:
            break;
        }
        stop = JsonIoStop::NumberOutOfRange;
        return false;
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        return document_.Key(text, length, copy);
    }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        --depth_;
        return document_.EndObject(count);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --depth_;
        return document_.EndArray(count);
    }

    JsonIoStop stop = JsonIoStop::None;

private:
    bool enter()
    {
        ++depth_;
        if (recursionDepth_ > 0 && depth_ > recursionDepth_) {
            stop = JsonIoStop::DeeperThanRecursion;
            return false;
        }
        if (depth_ <= kJsonMaxDepth) return true;
        stop = JsonIoStop::TooDeep;
        return false;
    }

    rapidjson::Document& document_;
    unsigned recursionDepth_;
    unsigned depth_ = 0;
};

struct JsonIoParseOutcome
{
    rapidjson::ParseResult result;
    JsonIoStop stop = JsonIoStop::None;
};

// Runs the reader over `stream` into `document` (which stays null when the parse fails).
template <unsigned flags, class Stream>
JsonIoParseOutcome jsonIoParse(rapidjson::Document& document, Stream& stream)
{
    JsonIoParseOutcome outcome;
    auto generator = [&](rapidjson::Document& target) {
        constexpr bool iterative = (flags & rapidjson::kParseIterativeFlag) != 0;
        JsonIoBuilder builder(target, iterative ? 0 : kJsonIoRecursionDepth);
        rapidjson::Reader reader;
        outcome.result = reader.Parse<flags>(stream, builder);
        outcome.stop = builder.stop;
        return !outcome.result.IsError();
    };
    document.Populate(generator);
    return outcome;
}

[[noreturn]] void jsonIoThrowOutOfRange(std::size_t offset)
{
    throw JsonFormatError(QStringLiteral("Invalid JSON at offset %1: Number out of range.").arg(offset));
}

void jsonIoThrowIfFailed(const JsonIoParseOutcome& outcome)
{
    if (!outcome.result.IsError()) return;
    const std::size_t offset = outcome.result.Offset();
    switch (outcome.stop) {
    case JsonIoStop::TooDeep:
        throw JsonFormatError(
            QStringLiteral("Invalid JSON at offset %1: Arrays and objects nested deeper than %2 levels.")
                               .arg(offset)
                               .arg(kJsonMaxDepth));
    case JsonIoStop::NumberOutOfRange:
        jsonIoThrowOutOfRange(offset);
    case JsonIoStop::DeeperThanRecursion: // read again iteratively before it comes here
    case JsonIoStop::None:
        break;
    }
    throw JsonFormatError(QStringLiteral("Invalid JSON at offset %1: %2") .arg(offset).arg(
        QLatin1String(rapidjson::GetParseError_En(outcome.result.Code()))));
}

// The end of the number text at `p` (the longest match of the JSON grammar), or `p` when none.
const char* jsonIoNumberEnd(const char* p, const char* end)
{
    const char* q = p;
    if (q != end && *q == '-') ++q;
    if (q == end || !jsonIoIsDigit(*q)) return p;
    if (*q == '0')
        ++q;
    else
        while (q != end && jsonIoIsDigit(*q))
            ++q;
    if (q != end && *q == '.') {
        if (q + 1 == end || !jsonIoIsDigit(q[1])) return q;
        q += 2;
        while (q != end && jsonIoIsDigit(*q))
            ++q;
    }
    if (q != end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e != end && (*e == '+' || *e == '-')) ++e;
        if (e == end || !jsonIoIsDigit(*e)) return q;
        while (e != end && jsonIoIsDigit(*e))
            ++e;
        q = e;
    }
    return q;
}

// RapidJSON refuses some numbers of the double range before it hands their text over: an exponent
// above 308 less the fraction digits (0e400, 0.001e310) and very long integer parts. Every number
// with an exponent or a long integer part is written again as the same double in its shortest
// form, padded with spaces, so that a second parse takes them; a number beyond the double range
// is the read error it is.
std::string jsonIoShortenNumbers(QByteArrayView json)
{
    std::string text(json.data(), static_cast<std::size_t>(json.size()));
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* p = begin;
    while (p != end) {
        if (*p == '"') {
            for (++p; p != end && *p != '"'; ++p)
                if (*p == '\\' && p + 1 != end) ++p;
            if (p != end) ++p;
            continue;
        }
        if (*p != '-' && !jsonIoIsDigit(*p)) {
            ++p;
            continue;
        }
        char* const tokenEnd = const_cast<char*>(jsonIoNumberEnd(p, end));
        if (tokenEnd == p) {
            ++p;
            continue;
        }
        const auto length = static_cast<std::size_t>(tokenEnd - p);
        const bool exponent =
            std::find_if(p, tokenEnd, [](char c) { return c == 'e' || c == 'E'; }) != tokenEnd;
        if (exponent || length > 300) {
            const JsonIoNumber number = jsonIoConvertNumber(p, length);
            if (number.kind == JsonIoNumberKind::OutOfRange)
                jsonIoThrowOutOfRange(static_cast<std::size_t>(p - begin));
            if (number.kind == JsonIoNumberKind::Fraction) {
                char shortest[40];
                const auto r = std::to_chars(shortest, shortest + sizeof shortest, number.d,
                                             std::chars_format::scientific);
                char* const last = std::remove(shortest, r.ptr, '+');
                const auto shortLength = static_cast<std::size_t>(last - shortest);
                if (shortLength <= length) {
                    std::memcpy(p, shortest, shortLength);
                    std::memset(p + shortLength, ' ', length - shortLength);
                }
            }
        }
        p = tokenEnd;
    }
    return text;
}

template <unsigned flags>
std::shared_ptr<rapidjson::Document> jsonIoParseInsituWith(const char* text, std::size_t length,
                                                           JsonIoParseOutcome& outcome)
{
    auto holder = std::make_shared<JsonIoInsituDocument>(std::max(kJsonIoMinChunk, length * 2));
    holder->buffer.reset(new char[length + 1]);
    std::memcpy(holder->buffer.get(), text, length);
    holder->buffer[length] = '\0';
    rapidjson::InsituStringStream stream(holder->buffer.get());
    outcome = jsonIoParse<flags | rapidjson::kParseInsituFlag>(holder->document, stream);
    return std::shared_ptr<rapidjson::Document>(holder, &holder->document);
}

// The recursive reader first; a text nested deeper than it goes is read again (from a fresh copy,
// since a parse in place changes its buffer) by the iterative one.
std::shared_ptr<rapidjson::Document> jsonIoParseInsitu(const char* text, std::size_t length,
                                                       JsonIoParseOutcome& outcome)
{
    auto result = jsonIoParseInsituWith<kJsonIoShallowFlags>(text, length, outcome);
    if (outcome.stop != JsonIoStop::DeeperThanRecursion) return result;
    return jsonIoParseInsituWith<kJsonIoParseFlags>(text, length, outcome);
}

} // namespace

std::shared_ptr<const rapidjson::Document> parseJsonDocument(QByteArrayView json, bool nullTerminated)
{
    (void)nullTerminated;
    const auto length = static_cast<std::size_t>(json.size());
    JsonIoParseOutcome outcome;
    std::shared_ptr<rapidjson::Document> result;
    if (std::memchr(json.data(), '\0', length) == nullptr) {
        // Parsing a private copy in place is the fastest reader (no string copies into the pool).
        result = jsonIoParseInsitu(json.data(), length, outcome);
        if (outcome.result.Code() == rapidjson::kParseErrorNumberTooBig) {
            const std::string shortened = jsonIoShortenNumbers(json);
            result = jsonIoParseInsitu(shortened.data(), shortened.size(), outcome);
        }
    } else {
        result = std::make_shared<rapidjson::Document>();
        rapidjson::MemoryStream memory(json.data(), length);
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
        outcome = jsonIoParse<kJsonIoParseFlags>(*result, stream);
    }
    jsonIoThrowIfFailed(outcome);
    return result;
}

} // namespace qm::api
