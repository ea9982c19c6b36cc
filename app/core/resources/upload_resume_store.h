#pragma once
// UploadResumeStore: the records of unfinished multipart uploads, all in one value of the
// default key-value box under "resumableUploads" (a JSON object from record key to record).
//
//   qm::UploadResumeStore store(box, accountReader);
//   std::optional<qm::UploadResumeRecord> saved = store.find(hash, spaceId, nodeType, nodeId);
//   co_await store.save(record);              // also drops records older than 8 days
//   co_await store.remove(hash, spaceId, nodeType, nodeId);
//   co_await store.clear();                   // at sign-out: nothing of the account stays
//
// Every change reads the whole object, changes it and hands it to StorageWrites::write in one
// step, so several runs may share the store. A stored value that is not an object counts as no
// records; an unreadable record counts as absent.
//
// Records belong to the account that saved them (`account` tells the signed-in account, when
// known): find() never answers another account's record, and save() drops other accounts'
// records along with the old ones. Time comes from Clock::instance(). UI thread only.
#include "app/core/resources/upload_models.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace qm {

class KeyValueBox;

class UploadResumeStore
{
public:
    static inline const QString storageKey = QStringLiteral("resumableUploads");
    static constexpr std::chrono::seconds maxAge{691'200}; // 8 days

    using AccountReader = std::function<std::optional<QString>()>;

    explicit UploadResumeStore(KeyValueBox& box, AccountReader account = {});

    [[nodiscard]] std::optional<UploadResumeRecord> find(const QString& contentHash, const QString& spaceId,
                                                         const std::optional<QString>& attachedNodeType,
                                                         const std::optional<QString>& attachedNodeId) const;
    // Stamps the record with the signed-in account when it carries none.
    [[nodiscard]] QCoro::Task<> save(UploadResumeRecord record);
    [[nodiscard]] QCoro::Task<> remove(QString contentHash, QString spaceId,
                                       std::optional<QString> attachedNodeType,
                                       std::optional<QString> attachedNodeId);
    // Removes every record (the whole key).
    [[nodiscard]] QCoro::Task<> clear();

    // The signed-in account, when known.
    std::optional<QString> currentAccount() const;

private:
    QJsonObject readAll() const;

    KeyValueBox* _box;
    AccountReader _account;
};

} // namespace qm
