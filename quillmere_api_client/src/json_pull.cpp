#include "quillmere_api_client/src/json_pull.h"

#include "quillmere_api_client/src/json_codec.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QM_JSON_PULL_SSE2 1
#endif

namespace qm::api {

namespace {

bool jsonPullIsDigit(char c) { return c >= '0' && c <= '9'; }

int jsonPullHexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Where a plain run of string text from `p` ends: at a quote, a backslash or a control character
// (which JSON does not allow unescaped), or at `end`; and whether a byte before that is beyond
// ASCII.
struct JsonPullRun
{
    const char* stop;
    bool ascii;
};

[[gnu::always_inline]] inline JsonPullRun jsonPullStringRun(const char* p, const char* end)
{
    unsigned high = 0;
#ifdef QM_JSON_PULL_SSE2
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1f);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stops = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
            _mm_cmpeq_epi8(_mm_max_epu8(bytes, control), control)); // bytes <= 0x1f
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        const auto highBits = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (mask != 0) {
            // The bits below the stop: mask ^ (mask - 1) keeps the lowest set bit and those under it.
            high |= highBits & (mask ^ (mask - 1));
            return {p + std::countr_zero(mask), high == 0};
        }
        high |= highBits;
        p += 16;
    }
#endif
    for (; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20) break;
        high |= c & 0x80;
    }
    return {p, high == 0};
}

void jsonPullAppendUtf8(std::string& out, std::uint32_t codepoint)
{
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (codepoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3f)));
    } else if (codepoint < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (codepoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (codepoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3f)));
    }
}

} // namespace

void JsonPull::giveUp() { throw GiveUp{}; }

namespace {

// A short text as two words: its first eight bytes and its last eight (overlapping when it is
// shorter than 16, zero-padded when shorter than 8). With the length they are the whole text.
struct JsonPullWords
{
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

JsonPullWords jsonPullWords(const char* text, std::size_t length)
{
    JsonPullWords words;
    if (length >= 8) {
        std::memcpy(&words.first, text, 8);
        std::memcpy(&words.last, text + length - 8, 8);
    } else {
        std::memcpy(&words.first, text, length);
    }
    return words;
}

} // namespace

QString JsonPull::takeText()
{
    const QByteArrayView text(text_, static_cast<qsizetype>(length_));
    if (length_ == 0 || length_ > kSharedLength) return convert(text);
    const JsonPullWords words = jsonPullWords(text_, length_);
    const std::uint64_t hash = (words.first * 0x9e3779b97f4a7c15ULL) ^ (words.last * 0xc2b2ae3d27d4eb4fULL) ^ length_;
    SharedText& slot = shared_[static_cast<std::size_t>(hash >> 58) % kSharedSlots];
    if (slot.length == length_ && slot.first == words.first && slot.last == words.last) return slot.text;
    slot.length = length_;
    slot.first = words.first;
    slot.last = words.last;
    slot.text = convert(text);
    return slot.text;
}

// ASCII widens as Latin-1 does, without the UTF-8 decoder's checks.
QString JsonPull::convert(QByteArrayView text) const
{
    return ascii_ ? QString::fromLatin1(text) : QString::fromUtf8(text);
}

void JsonPull::finish()
{
    skipWhitespace();
    if (p_ != end_) giveUp();
}

void JsonPull::enter()
{
    if (++depth_ > kMaxDepth) giveUp();
    fresh_ = true;
}

void JsonPull::beginObject()
{
    if (kind_ != Kind::Object) giveUp();
    enter();
}

void JsonPull::beginArray()
{
    if (kind_ != Kind::Array) giveUp();
    enter();
}

// Past the comma before the next member or element; false (and out of the object or array) at
// its closing bracket.
[[gnu::always_inline]] inline bool JsonPull::nextItem(char close)
{
    skipWhitespace();
    if (p_ == end_) giveUp();
    if (*p_ == close) {
        ++p_;
        --depth_;
        fresh_ = false;
        return false;
    }
    if (fresh_) {
        fresh_ = false;
        return true;
    }
    if (*p_ != ',') giveUp();
    ++p_;
    skipWhitespace();
    return true;
}

bool JsonPull::nextMember(const char*& key, std::size_t& keyLength)
{
    if (!nextItem('}')) return false;
    if (p_ == end_ || *p_ != '"') giveUp();
    ++p_;
    readKey(key, keyLength);
    skipWhitespace();
    if (p_ == end_ || *p_ != ':') giveUp();
    ++p_;
    readValue();
    return true;
}

bool JsonPull::nextElement()
{
    if (!nextItem(']')) return false;
    readValue();
    return true;
}

void JsonPull::skip()
{
    if (kind_ == Kind::Number) {
        // A number beyond the double range fails the whole text, read or not.
        JsonIn value;
        scalar(value);
    } else if (kind_ == Kind::Object) {
        beginObject();
        const char* key = nullptr;
        std::size_t length = 0;
        while (nextMember(key, length))
            skip();
    } else if (kind_ == Kind::Array) {
        beginArray();
        while (nextElement())
            skip();
    }
}

QByteArrayView JsonPull::skipAndTakeText()
{
    const char* const begin = valueStart_;
    skip();
    return QByteArrayView(begin, p_ - begin);
}

void JsonPull::scalar(JsonIn& out) const
{
    switch (kind_) {
    case Kind::Null:
        out.SetNull();
        return;
    case Kind::False:
        out.SetBool(false);
        return;
    case Kind::True:
        out.SetBool(true);
        return;
    case Kind::String:
        out.SetString(rapidjson::StringRef(text_, static_cast<rapidjson::SizeType>(length_)));
        return;
    case Kind::Number:
        if (!jsonNumberValue(text_, length_, out)) giveUp();
        return;
    case Kind::Object:
    case Kind::Array:
        break;
    }
    giveUp();
}

void JsonPull::readValue()
{
    skipWhitespace();
    if (p_ == end_) giveUp();
    valueStart_ = p_;
    switch (*p_) {
    case '{':
        ++p_;
        kind_ = Kind::Object;
        return;
    case '[':
        ++p_;
        kind_ = Kind::Array;
        return;
    case '"':
        ++p_;
        kind_ = Kind::String;
        readString(valueScratch_, text_, length_);
        return;
    case 't':
        readLiteral("true", 4, Kind::True);
        return;
    case 'f':
        readLiteral("false", 5, Kind::False);
        return;
    case 'n':
        readLiteral("null", 4, Kind::Null);
        return;
    default:
        readNumber();
        return;
    }
}

void JsonPull::readLiteral(const char* word, std::size_t length, Kind kind)
{
    if (static_cast<std::size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0) giveUp();
    p_ += length;
    kind_ = kind;
}

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
void JsonPull::readNumber()
{
    const char* const begin = p_;
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !jsonPullIsDigit(*p_)) giveUp();
    if (*p_ == '0')
        ++p_;
    else
        while (p_ != end_ && jsonPullIsDigit(*p_))
            ++p_;
    if (p_ != end_ && *p_ == '.') {
        ++p_;
        if (p_ == end_ || !jsonPullIsDigit(*p_)) giveUp();
        while (p_ != end_ && jsonPullIsDigit(*p_))
            ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !jsonPullIsDigit(*p_)) giveUp();
        while (p_ != end_ && jsonPullIsDigit(*p_))
            ++p_;
    }
    kind_ = Kind::Number;
    text_ = begin;
    length_ = static_cast<std::size_t>(p_ - begin);
}

// From just after the opening quote to just after the closing one. Text without escapes is
// handed over where it stands in the input.
void JsonPull::readString(std::string& scratch, const char*& text, std::size_t& length)
{
    const char* const begin = p_;
    const JsonPullRun run = jsonPullStringRun(p_, end_);
    if (run.stop == end_) giveUp();
    ascii_ = run.ascii;
    if (*run.stop == '"') {
        text = begin;
        length = static_cast<std::size_t>(run.stop - begin);
        p_ = run.stop + 1;
        return;
    }
    if (*run.stop != '\\') giveUp(); // a control character
    p_ = run.stop;
    readEscaped(begin, scratch);
    text = scratch.data();
    length = scratch.size();
}

// Keys are short and plain: the first 16 bytes hold the closing quote of most, and nothing in
// them is widened, so they skip the run's ASCII bookkeeping.
[[gnu::always_inline]] inline void JsonPull::readKey(const char*& key, std::size_t& length)
{
#ifdef QM_JSON_PULL_SSE2
    if (end_ - p_ >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
        const __m128i control = _mm_set1_epi8(0x1f);
        const __m128i stops = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
            _mm_cmpeq_epi8(_mm_max_epu8(bytes, control), control));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (mask != 0 && p_[std::countr_zero(mask)] == '"') {
            key = p_;
            length = static_cast<std::size_t>(std::countr_zero(mask));
            p_ += length + 1;
            return;
        }
    }
#endif
    readString(keyScratch_, key, length);
}

void JsonPull::readEscaped(const char* begin, std::string& scratch)
{
    scratch.assign(begin, static_cast<std::size_t>(p_ - begin));
    const auto hex4 = [this]() {
        if (end_ - p_ < 4) giveUp();
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = jsonPullHexDigit(p_[i]);
            if (digit < 0) giveUp();
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        p_ += 4;
        return value;
    };
    for (;;) {
        const JsonPullRun run = jsonPullStringRun(p_, end_);
        const char* const stop = run.stop;
        if (stop == end_) giveUp();
        ascii_ = ascii_ && run.ascii;
        scratch.append(p_, static_cast<std::size_t>(stop - p_));
        p_ = stop + 1;
        if (*stop == '"') return;
        if (*stop != '\\' || p_ == end_) giveUp();
        const char escaped = *p_++;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            scratch.push_back(escaped);
            break;
        case 'b':
            scratch.push_back('\b');
            break;
        case 'f':
            scratch.push_back('\f');
            break;
        case 'n':
            scratch.push_back('\n');
            break;
        case 'r':
            scratch.push_back('\r');
            break;
        case 't':
            scratch.push_back('\t');
            break;
        case 'u': {
            std::uint32_t codepoint = hex4();
            if (codepoint >= 0xdc00 && codepoint <= 0xdfff) giveUp(); // a lone low surrogate
            if (codepoint >= 0xd800 && codepoint <= 0xdbff) {
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') giveUp();
                p_ += 2;
                const std::uint32_t low = hex4();
                if (low < 0xdc00 || low > 0xdfff) giveUp();
                codepoint = 0x10000 + ((codepoint - 0xd800) << 10) + (low - 0xdc00);
            }
            if (codepoint >= 0x80) ascii_ = false;
            jsonPullAppendUtf8(scratch, codepoint);
            break;
        }
        default:
            giveUp();
        }
    }
}

void readJson(JsonPull& in, ReadContext&, QString& out)
{
    if (in.kind() != JsonPull::Kind::String) JsonPull::giveUp();
    out = in.takeText();
}

// The value gets a small document of its own, parsed by the document reader from its text.
void readJson(JsonPull& in, ReadContext&, JsonValue& out)
{
    auto document = parseJsonDocument(in.skipAndTakeText(), false);
    const rapidjson::Value* root = document.get();
    out = JsonValue(std::move(document), root);
}

} // namespace qm::api
