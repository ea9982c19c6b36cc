#include "platform/storage/memory_secure_store.h"

namespace qm {

void MemorySecureStore::failIfAsked(Operation operation, const QString& key) const
{
    if (!_failure) return;
    if (const auto kind = _failure(operation, key)) {
        throw SecureStoreError(*kind, QStringLiteral("Injected failure (%1) for '%2'") .arg(
                                          secureStoreErrorKindName(*kind), key));
    }
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    ++_reads;
    failIfAsked(Operation::Read, key);
    const auto it = _entries.constFind(key);
    if (it == _entries.constEnd()) co_return std::nullopt;
    co_return it.value();
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value)
{
    ++_writes;
    failIfAsked(Operation::Write, key);
    _entries.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key)
{
    ++_removes;
    failIfAsked(Operation::Remove, key);
    _entries.remove(key);
    co_return;
}

void MemorySecureStore::setFailure(SecureStoreError::Kind kind)
{
    _failure = [kind](Operation, const QString&) -> std::optional<SecureStoreError::Kind> { return kind; };
}

void MemorySecureStore::setFailurePredicate(FailurePredicate predicate) { _failure = std::move(predicate); }

void MemorySecureStore::clearFailure() { _failure = {}; }

} // namespace qm
