// The chunking decorator over the in-memory secure store.
#include "platform/storage/chunked_secure_store.h"
#include "platform/storage/memory_secure_store.h"

#include "qt_printers.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using Kind = qm::SecureStoreError::Kind;
using Operation = qm::MemorySecureStore::Operation;

constexpr int kSmallLimit = 32; // bytes: 16 UTF-16 units
const QString kKey = QStringLiteral("auth.accessToken");

QCoro::Task<> captureChunkFailure(QCoro::Task<> task, std::exception_ptr* failure)
{
    try {
        co_await task;
    } catch (...) {
        *failure = std::current_exception();
    }
}

QCoro::Task<> captureChunkRead(QCoro::Task<std::optional<QString>> task, std::optional<QString>* value,
                               std::exception_ptr* failure)
{
    try {
        *value = co_await task;
    } catch (...) {
        *failure = std::current_exception();
    }
}

std::optional<qm::SecureStoreError> storeFailureOf(std::exception_ptr error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const qm::SecureStoreError& e) {
        return e;
    } catch (...) {
        ADD_FAILURE() << "not a SecureStoreError";
    }
    return std::nullopt;
}

class ChunkedSecureStoreTest : public ::testing::Test
{
protected:
    std::optional<qm::SecureStoreError> write(const QString& value)
    {
        std::exception_ptr failure;
        QCoro::waitFor(captureChunkFailure(_chunked.write(kKey, value), &failure));
        return storeFailureOf(failure);
    }

    std::optional<qm::SecureStoreError> remove()
    {
        std::exception_ptr failure;
        QCoro::waitFor(captureChunkFailure(_chunked.remove(kKey), &failure));
        return storeFailureOf(failure);
    }

    // The value read, or the failure met.
    std::pair<std::optional<QString>, std::optional<qm::SecureStoreError>> read()
    {
        std::optional<QString> value;
        std::exception_ptr failure;
        QCoro::waitFor(captureChunkRead(_chunked.read(kKey), &value, &failure));
        return {value, storeFailureOf(failure)};
    }

    QStringList storedKeys() const { return _memory.entries().keys(); }

    static QStringList keysWithParts(int parts)
    {
        QStringList keys{kKey};
        for (int i = 1; i <= parts; ++i)
            keys.append(qm::ChunkedSecureStore::partKey(kKey, i));
        keys.sort();
        return keys;
    }

    qm::MemorySecureStore _memory;
    qm::ChunkedSecureStore _chunked{_memory, kSmallLimit};
};

TEST_F(ChunkedSecureStoreTest, ValuesRoundTripInAsFewEntriesAsFit)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // a surrogate pair
    struct Case
    {
        const char* name;
        QString value;
        int parts; // 0: stored as it is
    };
    const std::vector<Case> cases = {
        {"empty", QString(), 0},
        {"exactly the limit", QString(16, QLatin1Char('a')), 0},
        {"one unit over the limit", QString(17, QLatin1Char('a')), 2},
        {"several parts", QString(50, QLatin1Char('b')), 4},
        {"two-byte letters", QString(20, QChar(0x0436)), 2},
        {"three-byte letters (UTF-8 decides)", QString(10, QChar(0x6F22)), 0},
        {"three-byte letters over the limit", QString(11, QChar(0x6F22)), 2},
        {"surrogate pairs stay whole", QStringLiteral("a") + emoji.repeated(8), 2},
         {"leading marker character", QString(QChar(0x0001)) + QStringLiteral("x"), 1},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(write(c.value).has_value());
        const auto [value, failure] = read();
        EXPECT_FALSE(failure.has_value());
        EXPECT_EQ(value, std::optional<QString>(c.value));
        EXPECT_EQ(storedKeys(), keysWithParts(c.parts));
        if (c.parts == 0) {
            EXPECT_EQ(_memory.entries().value(kKey), c.value);
        }
        for (auto it = _memory.entries().constBegin(); it != _memory.entries().constEnd(); ++it) {
            EXPECT_LE(qm::ChunkedSecureStore::entryBytes(it.value()), kSmallLimit) << it.key().toStdString();
            EXPECT_TRUE(QStringView(it.value()).isValidUtf16()) << it.key().toStdString();
        }
        ASSERT_FALSE(remove().has_value());
        EXPECT_TRUE(_memory.entries().isEmpty());
    }
}

TEST_F(ChunkedSecureStoreTest, TheDefaultLimitIsTheWindowsEntrySize)
{
    qm::MemorySecureStore memory;
    qm::ChunkedSecureStore chunked(memory);
    EXPECT_EQ(chunked.limitBytes(), 2560);
    QCoro::waitFor(chunked.write(kKey, QString(1280, QLatin1Char('t'))));
    EXPECT_EQ(memory.entries().size(), 1);
    QCoro::waitFor(chunked.write(kKey, QString(1281, QLatin1Char('t'))));
    EXPECT_EQ(memory.entries().size(), 3);
    EXPECT_THROW(qm::ChunkedSecureStore(memory, 31), std::invalid_argument);
}

TEST_F(ChunkedSecureStoreTest, AShorterValueRemovesStaleParts)
{
    ASSERT_FALSE(write(QString(60, QLatin1Char('x'))).has_value());
    EXPECT_EQ(storedKeys(), keysWithParts(4));
    ASSERT_FALSE(write(QString(20, QLatin1Char('y'))).has_value());
    EXPECT_EQ(storedKeys(), keysWithParts(2));
    EXPECT_EQ(read().first, std::optional<QString>(QString(20, QLatin1Char('y'))));
    ASSERT_FALSE(write(QStringLiteral("short")).has_value());
    EXPECT_EQ(storedKeys(), keysWithParts(0));
    EXPECT_EQ(read().first, std::optional<QString>(QStringLiteral("short")));
}

TEST_F(ChunkedSecureStoreTest, PartsLeftByAnInterruptedRemovalAreClearedByTheNextWrite)
{
    _memory.setEntry(qm::ChunkedSecureStore::partKey(kKey, 1), QStringLiteral("left"));
    _memory.setEntry(qm::ChunkedSecureStore::partKey(kKey, 2), QStringLiteral("over"));
    EXPECT_EQ(read().first, std::nullopt);
    ASSERT_FALSE(write(QStringLiteral("new")).has_value());
    EXPECT_EQ(storedKeys(), keysWithParts(0));
}

TEST_F(ChunkedSecureStoreTest, DamagedEntriesReadAsErrorsNotAsTruncatedSecrets)
{
    const QString secret = QStringLiteral("SECRET-") + QString(50, QLatin1Char('s'));
    struct Case
    {
        const char* name;
        std::function<void(qm::MemorySecureStore&)> damage;
        QString messagePart;
    };
    const std::vector<Case> cases = {
        {"missing part",
         [](qm::MemorySecureStore& m) { m.eraseEntry(qm::ChunkedSecureStore::partKey(kKey, 2)); },
         QStringLiteral("Part 2 of 4")},
         {"missing last part",
          [](qm::MemorySecureStore& m) { m.eraseEntry(qm::ChunkedSecureStore::partKey(kKey, 4)); },
          QStringLiteral("Part 4 of 4")},
          {"part from another value",
           [](qm::MemorySecureStore& m) {
               m.setEntry(qm::ChunkedSecureStore::partKey(kKey, 1), QStringLiteral("other"));
           },
           QStringLiteral("do not match")},
           {"damaged header",
            [](qm::MemorySecureStore& m) { m.setEntry(kKey, QString(QChar(0x0001)) + QStringLiteral("C4")); },
            QStringLiteral("header")},
          };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(write(secret).has_value());
        c.damage(_memory);
        const auto [value, failure] = read();
        EXPECT_EQ(value, std::nullopt);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), Kind::Corrupt);
        EXPECT_TRUE(failure->message().contains(c.messagePart)) << failure->message().toStdString();
        EXPECT_TRUE(failure->message().contains(kKey));
        EXPECT_FALSE(failure->message().contains(QStringLiteral("SECRET")));
        // Removing still clears everything, whatever the damage.
        ASSERT_FALSE(remove().has_value());
        EXPECT_TRUE(_memory.entries().isEmpty());
    }
}

TEST_F(ChunkedSecureStoreTest, FailuresOfTheInnerStoreReachTheCaller)
{
    ASSERT_FALSE(write(QStringLiteral("old")).has_value());
    _memory.setFailurePredicate([](Operation op, const QString& key) -> std::optional<Kind> {
        if (op == Operation::Write && key.endsWith(QStringLiteral(".part2"))) return Kind::Failed;
        return std::nullopt;
    });
    const auto failure = write(QString(40, QLatin1Char('n')));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), Kind::Failed);
    // The header is written last, so the earlier value is still what reads back.
    _memory.clearFailure();
    EXPECT_EQ(read().first, std::optional<QString>(QStringLiteral("old")));

    _memory.setFailure(Kind::Unavailable);
    const auto [value, readFailure] = read();
    ASSERT_TRUE(readFailure.has_value());
    EXPECT_EQ(readFailure->kind(), Kind::Unavailable);
    EXPECT_EQ(remove()->kind(), Kind::Unavailable);
}

} // namespace
