#pragma once
// MemorySecureStore: a SecureStore in memory, for tests.
//
//     qm::MemorySecureStore store;
//     store.setFailure(qm::SecureStoreError::Kind::Unavailable);          // every call fails
//     store.setFailurePredicate([](qm::MemorySecureStore::Operation op, const QString& key)
//         -> std::optional<qm::SecureStoreError::Kind> {
//         if (op == qm::MemorySecureStore::Operation::Write && key.endsWith(".part2"))
//             return qm::SecureStoreError::Kind::Failed;
//         return std::nullopt;
//     });
//     store.clearFailure();
//
// Operations complete without suspending. entries() and the call counters let a test
// look at what was stored; setEntry()/eraseEntry() change it behind the API's back.
#include "platform/storage/secure_store.h"

#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace qm {

class MemorySecureStore : public SecureStore
{
public:
    enum class Operation { Read, Write, Remove };
    using FailurePredicate =
        std::function<std::optional<SecureStoreError::Kind>(Operation operation, const QString& key)>;

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<> remove(QString key) override;

    void setFailure(SecureStoreError::Kind kind);
    void setFailurePredicate(FailurePredicate predicate);
    void clearFailure();

    const QMap<QString, QString>& entries() const { return _entries; }
    void setEntry(const QString& key, const QString& value) { _entries.insert(key, value); }
    void eraseEntry(const QString& key) { _entries.remove(key); }

    int readCount() const { return _reads; }
    int writeCount() const { return _writes; }
    int removeCount() const { return _removes; }

private:
    void failIfAsked(Operation operation, const QString& key) const;

    QMap<QString, QString> _entries;
    FailurePredicate _failure;
    int _reads = 0;
    int _writes = 0;
    int _removes = 0;
};

} // namespace qm
