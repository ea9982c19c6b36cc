#pragma once
// ChunkedSecureStore: a SecureStore decorator that stores values too long for one
// entry of the underlying store as several entries.
//
//     qm::KeychainSecureStore keychain(QStringLiteral("Quillmere"));
//     qm::ChunkedSecureStore store(keychain);          // default limit: 2560 bytes
//     co_await store.write(QStringLiteral("auth.accessToken"), longToken);
//
// Size of an entry: the larger of its UTF-16 size (2 bytes per UTF-16 unit, how the
// Windows credential store keeps text; 2560 bytes = 1280 units) and its UTF-8 size
// (how qtkeychain hands text to some backends). Counting both keeps every entry under
// the limit whichever encoding the backend uses.
//
// Layout: a value that fits is stored as it is under its key. A longer value (or one
// that starts with U+0001, so that stored values are never ambiguous) is split, never
// inside a surrogate pair, into parts stored under "<key>.part1", "<key>.part2", ...;
// the entry under the key itself then holds only a header: U+0001 'C' <count> ':'
// <8 hex digits of the SHA-256 of the value's UTF-8>. Keys ending in ".partN" are
// therefore reserved.
//
// Writing stores the parts first and the header last, then removes parts left over
// from a longer earlier value. Reading joins the parts and checks them against the
// header: a missing part, a bad header or parts that do not match (a write that was
// cut short) throw SecureStoreError::Kind::Corrupt — never a truncated value.
// Removing deletes the header first (the key reads as absent at once), then the parts.
// The inner store must outlive this object and every operation on it; its prompt
// (waitingForPrompt) is this store's.
#include "platform/storage/secure_store.h"

#include <QString>
#include <QStringList>

namespace qm {

class ChunkedSecureStore : public SecureStore
{
public:
    static constexpr int defaultLimitBytes = 2560;
    // A header must fit into one entry.
    static constexpr int minimumLimitBytes = 32;

    // Throws std::invalid_argument when limitBytes is below minimumLimitBytes.
    explicit ChunkedSecureStore(SecureStore& inner, int limitBytes = defaultLimitBytes);
    ~ChunkedSecureStore() override;
    ChunkedSecureStore(const ChunkedSecureStore&) = delete;
    ChunkedSecureStore& operator=(const ChunkedSecureStore&) = delete;

    int limitBytes() const { return _limitBytes; }

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<> remove(QString key) override;

    // The bytes an entry takes under the rule above.
    static qsizetype entryBytes(const QString& text);
    // The derived key of part `index` (1-based).
    static QString partKey(const QString& key, int index);
    // The parts `value` is split into for `limitBytes` (one part when it fits).
    static QStringList split(const QString& value, int limitBytes);

private:
    [[nodiscard]] QCoro::Task<int> storedPartCount(QString key);
    [[nodiscard]] QCoro::Task<> removePartsFrom(QString key, int firstIndex, int knownLastIndex);

    SecureStore& _inner;
    int _limitBytes;
};

} // namespace qm
