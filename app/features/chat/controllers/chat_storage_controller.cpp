#include "app/features/chat/controllers/chat_storage_controller.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_storage_service.h"
#include "app/core/http/api_error_mapper.h"

#include <cmath>

namespace qm {

const std::vector<std::optional<qint64>>& ChatStorageController::limits()
{
    static const std::vector<std::optional<qint64>> offered{262144000, 524288000, 1073741824, 2147483648LL,
                                                            std::nullopt};
    return offered;
}

ChatStorageController::ChatStorageController(std::shared_ptr<ChatStorageService> storage,
                                             std::shared_ptr<ChatEngine> chat)
    : _storage(std::move(storage)), _chat(std::move(chat))
{}

void ChatStorageController::onInit() { launch(load()); }

QString ChatStorageController::formatBytes(qint64 n)
{
    if (n < 1024) return QString::number(n) + QStringLiteral(" B");
    if (n < 1048576) return QString::number(qint64(std::llround(double(n) / 1024.0))) + QStringLiteral(" KB");
    if (n < 1073741824) return QString::number(double(n) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(n) / 1073741824.0, 'f', 1) + QStringLiteral(" GB");
}

std::map<QString, QString> ChatStorageController::titles() const
{
    std::map<QString, QString> out;
    if (!_chat) return out;
    for (const auto& summary : _chat->channels().peek()) {
        QString key;
        if (summary.channelId) {
            key = *summary.channelId;
        } else if (summary.spaceId) {
            key = QStringLiteral("space:") + *summary.spaceId;
        } else {
            continue;
        }
        const QString title = summary.title.value_or(QString());
        out[key] = title.isEmpty() ? QStringLiteral("Conversation") : title;
    }
    return out;
}

Job<bool> ChatStorageController::reload()
{
    const int generation = ++_generation;
    loading.set(true);
    bool done = false;
    try {
        ceiling.set(_storage->ceilingBytes());
        auto asked = _storage->usage();
        const std::vector<ChannelUsage> usage = co_await std::move(asked);
        if (generation == _generation) {
            const auto named = titles();
            std::vector<StorageLine> shown;
            qint64 sum = 0;
            for (const auto& entry : usage) {
                const auto title = named.find(entry.channelId);
                shown.push_back(
                    StorageLine{entry.channelId, title == named.end()
                                ? QStringLiteral("Conversation") : title->second, entry.held, entry.bytes});
                sum += entry.bytes;
            }
            lines.set(shown);
            total.set(sum);
        }
        done = true;
    } catch (...) {
        if (generation == _generation) notices.error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (generation == _generation) loading.set(false);
    co_return done;
}

Job<> ChatStorageController::load() { co_await reload(); }

Job<> ChatStorageController::clear(StorageLine line)
{
    try {
        auto cleared = _storage->clearChannel(line.channelId);
        co_await std::move(cleared);
    } catch (...) {
        notices.error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    co_await reload();
    notices.success(line.title + QStringLiteral(" cleared from this device."));
}

Job<> ChatStorageController::clearAll()
{
    try {
        auto cleared = _storage->clearAll();
        co_await std::move(cleared);
    } catch (...) {
        notices.error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    co_await reload();
    notices.success(QStringLiteral("Chats cleared from this device."));
}

Job<> ChatStorageController::setCeiling(std::optional<qint64> bytes)
{
    try {
        auto stored = _storage->setCeilingBytes(bytes);
        co_await std::move(stored);
    } catch (...) {
        notices.error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    co_await reload();
    if (bytes) {
        notices.success(QStringLiteral("Chat will keep to ") + formatBytes(*bytes) +
                                       QStringLiteral(" on this device."));
    } else {
        notices.success(QStringLiteral("Chat can now use as much of this device as it needs."));
    }
}

} // namespace qm
