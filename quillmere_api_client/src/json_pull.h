#pragma once
// The quick reader: fills a model straight from the JSON text, token by token, without building
// a document first. Every type of the wire also has
//   void readJson(JsonPull&, ReadContext&, T& out);
// (generated for the models, below for the rest), which reads the value under the reader's
// cursor and leaves the cursor behind it.
//
// It only ever reads a text that the document reader (json_io.h) reads, into the same value. On
// anything else (a text that is not JSON or nests deeper than kMaxDepth, a number out of range,
// a lone surrogate, a value of the wrong kind, a missing member, an enumeration text no member
// has) it gives up with JsonPull::GiveUp, and fromJson (json_codec.h) reads the text again
// through the document, whose error is the one the caller sees. So a failure costs two reads and
// a success one quick one.
#include "quillmere_api_client/src/json_io.h"

#include <QByteArrayView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::api {

class JsonPull
{
public:
    enum class Kind : unsigned char { Null, False, True, Number, String, Object, Array };
    // Deeper texts are left to the document reader, so the quick one's recursion stays shallow.
    static constexpr unsigned kMaxDepth = 64;

    // Why the quick reader stopped; nothing outside fromJson sees it.
    struct GiveUp
    {};
    [[noreturn]] static void giveUp();

    explicit JsonPull(QByteArrayView text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Reads the first value of the text; finish() after the root value: only whitespace follows.
    void start() { readValue(); }
    void finish();

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    // The current string (escapes resolved, not terminated) or number text.
    const char* text() const { return text_; }
    std::size_t length() const { return length_; }
    // The current string as a QString. Short texts met again within one read (the id of the
    // space every item is in, an option's label, a kind) share the QString made the first time
    // instead of allocating their own.
    QString takeText();

    // Enters the current object (gives up on anything else); each nextMember() then reads one key
    // and puts the cursor on its value, until it gives false after the object's end.
    void beginObject();
    bool nextMember(const char*& key, std::size_t& keyLength);
    // The same for an array and its elements.
    void beginArray();
    bool nextElement();

    // Passes over the current value, whole.
    void skip();
    // Passes over the current value and gives its text.
    QByteArrayView skipAndTakeText();
    // The current scalar as a parsed value (strings point into this reader); gives up on arrays,
    // objects and numbers beyond the double range.
    void scalar(JsonIn& out) const;

private:
    // Texts on the wire are mostly compact: the common case is no whitespace at all.
    void skipWhitespace()
    {
        while (p_ != end_ && static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    void enter();
    bool nextItem(char close);
    void readValue();
    void readLiteral(const char* word, std::size_t length, Kind kind);
    void readNumber();
    void readString(std::string& scratch, const char*& text, std::size_t& length);
    void readKey(const char*& key, std::size_t& length);
    void readEscaped(const char* begin, std::string& scratch);
    QString convert(QByteArrayView text) const;

    const char* p_;
    const char* end_;
    const char* valueStart_ = nullptr;
    Kind kind_ = Kind::Null;
    // Just entered an object or array: its first member or element has no comma before it.
    bool fresh_ = false;
    unsigned depth_ = 0;
    const char* text_ = nullptr;
    std::size_t length_ = 0;
    bool ascii_ = true;
    // Strings that held escapes are resolved here (keys apart, as a key is compared after its
    // value's first token has been read).
    std::string keyScratch_;
    std::string valueScratch_;
    // The short texts made lately, by a hash of their bytes (a newer text takes the slot over).
    static constexpr std::size_t kSharedLength = 16;
    static constexpr std::size_t kSharedSlots = 64;
    struct SharedText
    {
        std::size_t length = 0;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        QString text;
    };
    std::array<SharedText, kSharedSlots> shared_;
};

// The value of a JSON number text as the document reader keeps it (json_codec.h: int64, else
// uint64, else the nearest double); false when it is beyond the double range.
bool jsonNumberValue(const char* text, std::size_t length, JsonIn& out);

void readJson(JsonPull& in, ReadContext& ctx, QString& out);
void readJson(JsonPull& in, ReadContext& ctx, JsonValue& out);

template <class T>
void readJson(JsonPull& in, ReadContext& ctx, std::optional<T>& out);
template <class T>
void readJson(JsonPull& in, ReadContext& ctx, std::vector<T>& out);
template <class T>
void readJson(JsonPull& in, ReadContext& ctx, std::map<QString, T>& out);

// Scalars without a quick reader of their own (numbers, booleans, dates, enumerations) go through
// the document reader's function on the one value.
template <class T>
void readJson(JsonPull& in, ReadContext& ctx, T& out)
{
    JsonIn value;
    in.scalar(value);
    readJson(static_cast<const JsonIn&>(value), ctx, out);
}

template <class T>
void readJson(JsonPull& in, ReadContext& ctx, std::optional<T>& out)
{
    if (in.isNull()) {
        out.reset();
        return;
    }
    readJson(in, ctx, out.emplace());
}

template <class T>
void readJson(JsonPull& in, ReadContext& ctx, std::vector<T>& out)
{
    in.beginArray();
    out.clear();
    if (!in.nextElement()) return;
    // The length is known only at the end: room for a few at once spares the growth by one and
    // two that most short lists (options, ids) would otherwise pay.
    out.reserve(4);
    do
        readJson(in, ctx, out.emplace_back());
    while (in.nextElement());
}

template <class T>
void readJson(JsonPull& in, ReadContext& ctx, std::map<QString, T>& out)
{
    in.beginObject();
    out.clear();
    const char* key = nullptr;
    std::size_t length = 0;
    while (in.nextMember(key, length)) {
        T& slot = out[QString::fromUtf8(key, static_cast<qsizetype>(length))];
        slot = T{}; // a repeated key starts afresh
        readJson(in, ctx, slot);
    }
}

// Reads the whole text into `out` with the quick reader; false when it gave up (or the read
// failed otherwise), and `out` is then in no particular state.
template <class T>
bool readJsonQuickly(QByteArrayView json, T& out)
{
    try {
        JsonPull in(json);
        ReadContext ctx;
        in.start();
        readJson(in, ctx, out);
        in.finish();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace qm::api
