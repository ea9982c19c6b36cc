#include "platform/storage/memory_secure_store.h"

namespace qm {

void MemorySecureStore::failIfAsked(Operation operation, const QString& key) const
{
    if (!m_failure) return;
    if (const auto kind = m_failure(operation, key)) {
        throw SecureStoreError(*kind, QStringLiteral("Injected failure (%1) for '%2'")
                                          .arg(secureStoreErrorKindName(*kind), key));
    }
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    ++m_reads;
    failIfAsked(Operation::Read, key);
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd()) co_return std::nullopt;
    co_return it.value();
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value)
{
    ++m_writes;
    failIfAsked(Operation::Write, key);
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key)
{
    ++m_removes;
    failIfAsked(Operation::Remove, key);
    m_entries.remove(key);
    co_return;
}

void MemorySecureStore::setFailure(SecureStoreError::Kind kind)
{
    m_failure = [kind](Operation, const QString&) -> std::optional<SecureStoreError::Kind> { return kind; };
}

void MemorySecureStore::setFailurePredicate(FailurePredicate predicate) { m_failure = std::move(predicate); }

void MemorySecureStore::clearFailure() { m_failure = {}; }

} // namespace qm
