#include "app/core/chat/chat_storage_service.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/session/storage_writes.h"
#include "platform/state/async.h"
#include "platform/state/failure_text.h"
#include "platform/storage/key_value_box.h"

#include <QJsonValue>
#include <QLoggingCategory>

#include <algorithm>
#include <set>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcStorage, "qm.chat.storage", QtWarningMsg)
} // namespace

ChatStorageService::ChatStorageService(std::shared_ptr<AppLifecycleService> lifecycle,
                                       std::shared_ptr<ChatAttachmentService> attachments,
                                       std::shared_ptr<ChatStore> store, KeyValueBox& box)
    : _lifecycle(std::move(lifecycle)),
      _attachments(std::move(attachments)),
      _store(std::move(store)),
      _box(box)
{}

ChatStorageService::~ChatStorageService()
{
    if (_resumes) _resumes();
}

void ChatStorageService::onInit()
{
    startSweep();
    if (_lifecycle) _resumes = _lifecycle->resumes.subscribe([this](const int&) { startSweep(); });
}

void ChatStorageService::onClose()
{
    _closed = true;
    if (_resumes) _resumes();
    _resumes = {};
}

void ChatStorageService::startSweep()
{
    // With no database file there is nothing to drop, and sweeping would make an empty file
    // (and start the database's thread) on a start that never opens a chat.
    if (_store && _store->database() && _store->database()->noFileYet()) return;
    // Registered services are owned by the registry; a bare instance (a test's) sweeps unguarded.
    const std::shared_ptr<ChatStorageService> self = weak_from_this().lock();
    if (self)
        detach(backgroundSweep(self), lcStorage(), QStringLiteral("sweep the chat storage"));
    else
        detach(sweep(), lcStorage(), QStringLiteral("sweep the chat storage"));
}

QCoro::Task<> ChatStorageService::backgroundSweep(std::shared_ptr<ChatStorageService> self)
{
    co_await self->sweep();
}

std::optional<qint64> ChatStorageService::ceilingBytes() const
{
    if (!_box.contains(ceilingKey)) return kDefaultCeiling;
    const QJsonValue stored = _box.get(ceilingKey);
    if (stored.isDouble()) return qint64(stored.toDouble());
    return std::nullopt;
}

QCoro::Task<> ChatStorageService::setCeilingBytes(std::optional<qint64> bytes)
{
    // Named first: a temporary of the conditional inside the co_await would be freed twice.
    const QJsonValue stored = bytes ? QJsonValue(double(*bytes)) : QJsonValue(QString());
    auto write = StorageWrites::write(_box, ceilingKey, stored);
    co_await std::move(write);
    co_await sweep();
}

QCoro::Task<std::map<QString, qint64>> ChatStorageService::pictureBytesByChannel()
{
    if (!_attachments) co_return std::map<QString, qint64>{};
    try {
        auto bytes = co_await _attachments->bytesByChannel();
        co_return bytes;
    } catch (const std::exception& error) {
        logFailure(lcStorage(), QtInfoMsg, "Could not measure the chat pictures:", error.what());
    }
    co_return std::map<QString, qint64>{};
}

QCoro::Task<std::vector<ChannelUsage>> ChatStorageService::usage()
{
    auto rows = co_await _store->usage();
    const auto pictures = co_await pictureBytesByChannel();
    if (pictures.empty()) co_return rows;
    for (auto& row : rows) {
        const auto found = pictures.find(ChatAttachmentService::safeName(row.channelId));
        if (found != pictures.end()) row.bytes += found->second;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ChannelUsage& a, const ChannelUsage& b) { return a.bytes > b.bytes; });
    co_return rows;
}

QCoro::Task<qint64> ChatStorageService::dropPictures(QString channelId)
{
    if (!_attachments) co_return 0;
    try {
        const qint64 freed = co_await _attachments->dropChannel(channelId);
        co_return freed;
    } catch (const std::exception& error) {
        logFailure(lcStorage(), QtInfoMsg, "Could not drop chat pictures:", error.what());
    }
    co_return 0;
}

QCoro::Task<> ChatStorageService::clearChannel(QString channelId)
{
    co_await _store->clearMessages(channelId);
    co_await _store->setHoldsFrom(channelId, std::nullopt);
    co_await dropPictures(channelId);
}

QCoro::Task<> ChatStorageService::clearAll()
{
    const auto rows = co_await usage();
    for (const auto& row : rows)
        co_await clearChannel(row.channelId);
}

QCoro::Task<qint64> ChatStorageService::dropArchived()
{
    std::set<QString> keys;
    const auto summaries = co_await _store->channels();
    for (const auto& summary : summaries) {
        if (!summary.archived.value_or(false)) continue;
        if (summary.channelId) {
            keys.insert(*summary.channelId);
        } else if (summary.spaceId) {
            keys.insert(QStringLiteral("space:") + *summary.spaceId);
        }
    }
    if (keys.empty()) co_return 0;
    qint64 freed = 0;
    const auto rows = co_await usage();
    for (const auto& row : rows) {
        if (!keys.count(row.channelId)) continue;
        co_await clearChannel(row.channelId);
        freed += row.bytes;
    }
    co_return freed;
}

QCoro::Task<qint64> ChatStorageService::sweep()
{
    const qint64 freedArchived = co_await dropArchived();
    auto rows = co_await usage();
    qint64 freed = 0;
    for (const auto& row : rows)
        if (row.held > kMaxPerChannel) freed += co_await _store->evictOldest(row.channelId, kMaxPerChannel);
    // After close the settings box may be gone with the registry's owner.
    if (_closed) co_return freedArchived + freed;
    if (const auto ceiling = ceilingBytes()) {
        qint64 total = -freed;
        for (const auto& row : rows)
            total += row.bytes;
        if (total > *ceiling) {
            std::stable_sort(rows.begin(), rows.end(), [](const ChannelUsage& a, const ChannelUsage& b) {
                if (a.lastOpenedAt.has_value() != b.lastOpenedAt.has_value())
                    return !a.lastOpenedAt.has_value();
                if (a.lastOpenedAt && *a.lastOpenedAt != *b.lastOpenedAt)
                    return *a.lastOpenedAt < *b.lastOpenedAt;
                return a.bytes > b.bytes;
            });
            for (const auto& row : rows) {
                if (total <= *ceiling) break;
                const qint64 dropped = co_await dropPictures(row.channelId);
                total -= dropped;
                freed += dropped;
            }
            for (const auto& row : rows) {
                if (total <= *ceiling) break;
                if (row.held <= kTrimTo) continue;
                const qint64 dropped = co_await _store->evictOldest(row.channelId, kTrimTo);
                total -= dropped;
                freed += dropped;
            }
        }
    }
    co_return freed + freedArchived;
}

} // namespace qm
