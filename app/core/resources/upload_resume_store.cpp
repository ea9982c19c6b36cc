#include "app/core/resources/upload_resume_store.h"

#include "app/core/session/storage_writes.h"
#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"

namespace qm {

UploadResumeStore::UploadResumeStore(KeyValueBox& box, AccountReader account)
    : _box(&box), _account(std::move(account))
{}

std::optional<QString> UploadResumeStore::currentAccount() const
{
    return _account ? _account() : std::nullopt;
}

QJsonObject UploadResumeStore::readAll() const
{
    const QJsonValue stored = _box->get(storageKey);
    return stored.isObject() ? stored.toObject() : QJsonObject();
}

std::optional<UploadResumeRecord> UploadResumeStore::find(const QString& contentHash, const QString& spaceId,
                                                          const std::optional<QString>& attachedNodeType,
                                                          const std::optional<QString>& attachedNodeId) const
{
    const auto record = UploadResumeRecord::fromJson(
        readAll().value(UploadResumeRecord::keyFor(contentHash, spaceId, attachedNodeType, attachedNodeId)));
    if (!record) return std::nullopt;
    // Another account's upload is never continued (nor one whose owner cannot be told apart).
    if (record->accountId != currentAccount()) return std::nullopt;
    return record;
}

QCoro::Task<> UploadResumeStore::save(UploadResumeRecord record)
{
    if (!record.accountId) record.accountId = currentAccount();
    const QDateTime oldest = Clock::instance().now().addSecs(-maxAge.count());
    QJsonObject kept;
    const QJsonObject all = readAll();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const auto entry = UploadResumeRecord::fromJson(it.value());
        if (!entry || entry->savedAt < oldest) continue;
        if (record.accountId && entry->accountId != record.accountId) continue;
        kept.insert(it.key(), it.value());
    }
    kept.insert(record.key(), record.toJson());
    co_await StorageWrites::write(*_box, storageKey, kept);
}

QCoro::Task<> UploadResumeStore::remove(QString contentHash, QString spaceId,
                                        std::optional<QString> attachedNodeType,
                                        std::optional<QString> attachedNodeId)
{
    QJsonObject all = readAll();
    const QString key = UploadResumeRecord::keyFor(contentHash, spaceId, attachedNodeType, attachedNodeId);
    if (!all.contains(key)) co_return;
    all.remove(key);
    co_await StorageWrites::write(*_box, storageKey, all);
}

QCoro::Task<> UploadResumeStore::clear()
{
    if (!_box->contains(storageKey)) co_return;
    co_await StorageWrites::remove(*_box, storageKey);
}

} // namespace qm
