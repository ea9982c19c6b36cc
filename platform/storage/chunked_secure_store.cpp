#include "platform/storage/chunked_secure_store.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <stdexcept>

namespace qm {

// Named (not anonymous) because the member coroutines' frames hold these types.
namespace chunked_detail {

inline const QChar kChunkMarker(0x0001);
inline constexpr int kMaxChunkCount = 99999;

QString chunkDigest(const QString& value)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha256).left(4).toHex());
}

QString chunkHeader(int count, const QString& value)
{
    return kChunkMarker + QStringLiteral("C") + QString::number(count) +
                                         QStringLiteral(":") + chunkDigest(value);
}

struct ParsedChunkHeader
{
    bool valid = false;
    int count = 0;
    QString digest;
};

ParsedChunkHeader parseChunkHeader(const QString& stored)
{
    static const QRegularExpression pattern(QStringLiteral("^\\x{0001}C([1-9][0-9]{0,4}):([0-9a-f]{8})$"));
    const auto match = pattern.match(stored);
    if (!match.hasMatch()) return {};
    return {true, match.captured(1).toInt(), match.captured(2)};
}

// Bytes of one code point (or lone surrogate) in UTF-8 and UTF-16.
void chunkCodePointBytes(char32_t codePoint, int units, qsizetype& utf8, qsizetype& utf16)
{
    utf16 = 2 * units;
    if (codePoint < 0x80)
        utf8 = 1;
    else if (codePoint < 0x800)
        utf8 = 2;
    else if (codePoint < 0x10000)
        utf8 = 3;
    else
        utf8 = 4;
}

} // namespace chunked_detail

using namespace chunked_detail;

ChunkedSecureStore::ChunkedSecureStore(SecureStore& inner, int limitBytes)
    : _inner(inner), _limitBytes(limitBytes)
{
    if (limitBytes < minimumLimitBytes) {
        throw std::invalid_argument("The entry size limit of a chunked secure store is at least 32 bytes");
    }
    // The inner store's prompt is this store's.
    _inner.watchPrompt([this](bool waiting) { setPrompting(waiting); });
}

ChunkedSecureStore::~ChunkedSecureStore() { _inner.watchPrompt({}); }

qsizetype ChunkedSecureStore::entryBytes(const QString& text)
{
    return std::max(text.toUtf8().size(), text.size() * 2);
}

QString ChunkedSecureStore::partKey(const QString& key, int index)
{
    return key + QStringLiteral(".part") + QString::number(index);
}

QStringList ChunkedSecureStore::split(const QString& value, int limitBytes)
{
    QStringList parts;
    qsizetype start = 0;
    qsizetype utf8 = 0;
    qsizetype utf16 = 0;
    for (qsizetype i = 0; i < value.size();) {
        int units = 1;
        char32_t codePoint = value.at(i).unicode();
        if (value.at(i).isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(value.at(i), value.at(i + 1));
            units = 2;
        } else if (value.at(i).isSurrogate()) {
            codePoint = 0xFFFD; // a lone surrogate travels as a replacement character
        }
        qsizetype cpUtf8 = 0;
        qsizetype cpUtf16 = 0;
        chunkCodePointBytes(codePoint, units, cpUtf8, cpUtf16);
        if (i > start && (utf8 + cpUtf8 > limitBytes || utf16 + cpUtf16 > limitBytes)) {
            parts.append(value.mid(start, i - start));
            start = i;
            utf8 = 0;
            utf16 = 0;
        }
        utf8 += cpUtf8;
        utf16 += cpUtf16;
        i += units;
    }
    if (start < value.size() || parts.isEmpty()) parts.append(value.mid(start));
    return parts;
}

QCoro::Task<std::optional<QString>> ChunkedSecureStore::read(QString key)
{
    const std::optional<QString> stored = co_await _inner.read(key);
    if (!stored || !stored->startsWith(kChunkMarker)) co_return stored;
    const ParsedChunkHeader header = parseChunkHeader(*stored);
    if (!header.valid) {
        throw SecureStoreError(SecureStoreError::Kind::Corrupt,
                               QStringLiteral("The stored header of '%1' is damaged").arg(key));
    }
    QString value;
    for (int index = 1; index <= header.count; ++index) {
        const std::optional<QString> part = co_await _inner.read(partKey(key, index));
        if (!part) {
            throw SecureStoreError(
                SecureStoreError::Kind::Corrupt,
                QStringLiteral("Part %1 of %2 of '%3' is missing").arg(index).arg(header.count).arg(key));
        }
        value += *part;
    }
    if (chunkDigest(value) != header.digest) {
        throw SecureStoreError(SecureStoreError::Kind::Corrupt,
                               QStringLiteral("The parts of '%1' do not match its header").arg(key));
    }
    co_return value;
}

// The number of parts the stored entry of `key` announces: 0 for none or a plain
// value, -1 when its header is damaged.
QCoro::Task<int> ChunkedSecureStore::storedPartCount(QString key)
{
    const std::optional<QString> stored = co_await _inner.read(key);
    if (!stored || !stored->startsWith(kChunkMarker)) co_return 0;
    const ParsedChunkHeader header = parseChunkHeader(*stored);
    co_return header.valid ? header.count : -1;
}

// Removes the known parts firstIndex..knownLastIndex (last first), then any further
// parts left behind by an interrupted earlier operation.
QCoro::Task<> ChunkedSecureStore::removePartsFrom(QString key, int firstIndex, int knownLastIndex)
{
    for (int index = knownLastIndex; index >= firstIndex; --index)
        co_await _inner.remove(partKey(key, index));
    for (int index = std::max(firstIndex, knownLastIndex + 1); index <= kMaxChunkCount; ++index) {
        const std::optional<QString> leftover = co_await _inner.read(partKey(key, index));
        if (!leftover) break;
        co_await _inner.remove(partKey(key, index));
    }
}

QCoro::Task<> ChunkedSecureStore::write(QString key, QString value)
{
    const int oldCount = co_await storedPartCount(key);
    int newCount = 0;
    if (entryBytes(value) <= _limitBytes && !value.startsWith(kChunkMarker)) {
        co_await _inner.write(key, value);
    } else {
        const QStringList parts = split(value, _limitBytes);
        const QString header = chunkHeader(int(parts.size()), value);
        if (parts.size() > kMaxChunkCount || entryBytes(header) > _limitBytes) {
            throw SecureStoreError(
                SecureStoreError::Kind::TooLarge,
                QStringLiteral("The value of '%1' is too large for the secure store").arg(key));
        }
        newCount = int(parts.size());
        for (int index = 1; index <= newCount; ++index)
            co_await _inner.write(partKey(key, index), parts.at(index - 1));
        co_await _inner.write(key, header);
    }
    co_await removePartsFrom(key, newCount + 1, std::max(oldCount, 0));
}

QCoro::Task<> ChunkedSecureStore::remove(QString key)
{
    const int oldCount = co_await storedPartCount(key);
    co_await _inner.remove(key);
    co_await removePartsFrom(key, 1, std::max(oldCount, 0));
}

} // namespace qm
