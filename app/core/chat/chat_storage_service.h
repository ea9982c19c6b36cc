#pragma once
// ChatStorageService: keeps the chat's messages and cached pictures on the device under the
// ceiling the user chose ("chatStorageCeilingBytes" in the default box; 1 GiB until chosen, an
// empty value for no limit). A sweep drops archived channels, trims channels above 5,000
// messages, and above the ceiling drops pictures, then old messages (down to the newest 50),
// of the channels opened longest ago (never opened first, then oldest opened; equal times
// largest first). It sweeps at start and at every return to the foreground.
//
//   auto storage = registry.find<qm::ChatStorageService>();
//   co_await storage->setCeilingBytes(512 * 1024 * 1024);   // stores the choice, then sweeps
//   for (const auto& row : co_await storage->usage()) ...;
#include "app/core/local_db/chat_store.h"
#include "platform/state/lifetime.h"
#include "platform/state/registry.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AppLifecycleService;
class ChatAttachmentService;
class KeyValueBox;

class ChatStorageService : public Lifecycle, public std::enable_shared_from_this<ChatStorageService>
{
public:
    static constexpr qint64 kDefaultCeiling = 1'073'741'824;
    static constexpr qint64 kMaxPerChannel = 5000;
    static constexpr qint64 kTrimTo = 50;
    static inline const QString ceilingKey = QStringLiteral("chatStorageCeilingBytes");

    ChatStorageService(std::shared_ptr<AppLifecycleService> lifecycle,
                       std::shared_ptr<ChatAttachmentService> attachments, std::shared_ptr<ChatStore> store,
                       KeyValueBox& box);
    ~ChatStorageService() override;

    void onInit() override;
    void onClose() override;

    std::optional<qint64> ceilingBytes() const;
    [[nodiscard]] QCoro::Task<> setCeilingBytes(std::optional<qint64> bytes);
    [[nodiscard]] QCoro::Task<std::vector<ChannelUsage>> usage();
    [[nodiscard]] QCoro::Task<qint64> sweep();
    [[nodiscard]] QCoro::Task<> clearChannel(QString channelId);
    [[nodiscard]] QCoro::Task<> clearAll();

private:
    // A sweep of its own (start-up, resume): keeps the service alive until it ends and stops
    // before the next step once the service closed.
    [[nodiscard]] static QCoro::Task<> backgroundSweep(std::shared_ptr<ChatStorageService> self);
    void startSweep();

    [[nodiscard]] QCoro::Task<qint64> dropArchived();
    [[nodiscard]] QCoro::Task<qint64> dropPictures(QString channelId);
    [[nodiscard]] QCoro::Task<std::map<QString, qint64>> pictureBytesByChannel();

    std::shared_ptr<AppLifecycleService> _lifecycle;
    std::shared_ptr<ChatAttachmentService> _attachments;
    std::shared_ptr<ChatStore> _store;
    KeyValueBox& _box;
    Disposer _resumes;
    bool _closed = false;
};

} // namespace qm
