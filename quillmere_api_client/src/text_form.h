#pragma once
// Hash and text form shared by every generated model.
//
// Hash: Jenkins one-at-a-time combine and finish over the field hashes in declaration order, cut to
// 29 bits (HashCombiner). An unset field contributes kUnsetHash; a list combines its elements.
//
// Text form: "Name {", one line per set field ("<indent><member>=<value>,"), then "<indent>}", the
// indentation growing by 2 per nesting level; texts unquoted, lists as "[a, b]".
#include "quillmere_api_client/src/date.h"
#include "quillmere_api_client/src/instant.h"
#include "quillmere_api_client/src/json_value.h"
#include "quillmere_api_client/src/number.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace qm::api {

inline constexpr quint32 kHashMask = 0x1fffffff;
inline constexpr quint32 kUnsetHash = 0;

class HashCombiner
{
public:
    void add(quint32 value)
    {
        h_ = (h_ + value) & kHashMask;
        h_ = (h_ + ((h_ & 0x7ffff) << 10)) & kHashMask;
        h_ ^= h_ >> 6;
    }
    quint32 finish() const
    {
        quint32 h = (h_ + ((h_ & 0x3ffffff) << 3)) & kHashMask;
        h ^= h >> 11;
        return (h + ((h & 0x3fff) << 15)) & kHashMask;
    }

private:
    quint32 h_ = 0;
};

quint32 hashValue(const QString& value);
quint32 hashValue(qint64 value);
quint32 hashValue(bool value);
quint32 hashValue(double value);
quint32 hashValue(const Number& value);
quint32 hashValue(const Instant& value);

template <class T>
quint32 hashValue(const std::optional<T>& value);
template <class T>
quint32 hashValue(const std::vector<T>& value);
template <class T>
quint32 hashValue(const std::map<QString, T>& value);

template <class T>
quint32 hashValue(const std::optional<T>& value)
{
    return value ? hashValue(*value) : kUnsetHash;
}

template <class T>
quint32 hashValue(const std::vector<T>& value)
{
    HashCombiner h;
    for (const auto& element : value)
        h.add(hashValue(element));
    return h.finish();
}

template <class T>
quint32 hashValue(const std::map<QString, T>& value)
{
    HashCombiner h;
    for (const auto& [key, element] : value) {
        h.add(hashValue(key));
        h.add(hashValue(element));
    }
    return h.finish();
}

struct TextForm
{
    QString text;
    int depth = 0;
    void indent() { text.append(QString(depth, QLatin1Char(' '))); }
    // "Name {\n"; raises the depth
    void beginModel(const char* name);
    // "<indent><member>=" before a value
    void beginField(const char* member);
    // ",\n" after a value
    void endField() { text.append(QLatin1String(",\n")); }
    // lowers the depth; "<indent>}"
    void endModel();
};

void appendText(TextForm& out, const QString& value);
void appendText(TextForm& out, qint64 value);
void appendText(TextForm& out, bool value);
void appendText(TextForm& out, double value);
void appendText(TextForm& out, const Number& value);
void appendText(TextForm& out, const Instant& value);
void appendText(TextForm& out, const Date& value);
void appendText(TextForm& out, const JsonValue& value);

template <class T>
void appendText(TextForm& out, const std::optional<T>& value);
template <class T>
void appendText(TextForm& out, const std::vector<T>& value);
template <class T>
void appendText(TextForm& out, const std::map<QString, T>& value);

template <class T>
void appendText(TextForm& out, const std::optional<T>& value)
{
    if (value)
        appendText(out, *value);
    else
        out.text.append(QLatin1String("null"));
}

template <class T>
void appendText(TextForm& out, const std::vector<T>& value)
{
    out.text.append(QLatin1Char('['));
    bool first = true;
    for (const auto& element : value) {
        if (!first) out.text.append(QLatin1String(", "));
        first = false;
        appendText(out, element);
    }
    out.text.append(QLatin1Char(']'));
}

template <class T>
void appendText(TextForm& out, const std::map<QString, T>& value)
{
    out.text.append(QLatin1Char('{'));
    bool first = true;
    for (const auto& [key, element] : value) {
        if (!first) out.text.append(QLatin1String(", "));
        first = false;
        out.text.append(key);
        out.text.append(QLatin1String(": "));
        appendText(out, element);
    }
    out.text.append(QLatin1Char('}'));
}

} // namespace qm::api
