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

class MemorySecureStore : public SecureStore {
public:
    enum class Operation { Read, Write, Remove };
    using FailurePredicate =
        std::function<std::optional<SecureStoreError::Kind>(Operation operation, const QString& key)>;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    void setFailure(SecureStoreError::Kind kind);
    void setFailurePredicate(FailurePredicate predicate);
    void clearFailure();

    const QMap<QString, QString>& entries() const { return m_entries; }
    void setEntry(const QString& key, const QString& value) { m_entries.insert(key, value); }
    void eraseEntry(const QString& key) { m_entries.remove(key); }

    int readCount() const { return m_reads; }
    int writeCount() const { return m_writes; }
    int removeCount() const { return m_removes; }

private:
    void failIfAsked(Operation operation, const QString& key) const;

    QMap<QString, QString> m_entries;
    FailurePredicate m_failure;
    int m_reads = 0;
    int m_writes = 0;
    int m_removes = 0;
};

} // namespace qm
