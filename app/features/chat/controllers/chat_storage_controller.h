#pragma once
// ChatStorageController: the page "Chat storage" ("/home/chat/storage"): how much of the device
// the stored conversations take, conversation by conversation (largest first), the limit the
// chat engine keeps them under, and clearing one conversation or all of them from the device.
// A failed load, clear or limit change shows its sentence as an error notice and keeps what is
// shown; loads are ordered, the newest wins.
//
//   c->launch(c->setCeiling(524288000));   // "Chat will keep to 500.0 MB on this device."
//   c->launch(c->clear(line));             // "<title> cleared from this device."
#include "app/features/chat/chat_notices.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ChatEngine;
class ChatStorageService;

struct StorageLine
{
    QString channelId;
    QString title;
    qint64 held = 0;
    qint64 bytes = 0;
    bool operator==(const StorageLine&) const = default;
};

class ChatStorageController : public Controller
{
    Q_OBJECT
public:
    // The limits offered, in order; none: no limit.
    static const std::vector<std::optional<qint64>>& limits();

    ChatStorageController(std::shared_ptr<ChatStorageService> storage, std::shared_ptr<ChatEngine> chat);
    void onInit() override;

    Rx<bool> loading{true};
    Rx<std::vector<StorageLine>> lines;
    Rx<qint64> total{0};
    Rx<std::optional<qint64>> ceiling{std::nullopt};
    chat::Notices notices;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> clear(StorageLine line);
    [[nodiscard]] Job<> clearAll();
    [[nodiscard]] Job<> setCeiling(std::optional<qint64> bytes);

    // "0 B", "2 KB", "250.0 MB", "1.5 GB".
    static QString formatBytes(qint64 bytes);

private:
    // Whether the load ran to its end (a failure was told).
    [[nodiscard]] Job<bool> reload();
    std::map<QString, QString> titles() const;

    std::shared_ptr<ChatStorageService> _storage;
    std::shared_ptr<ChatEngine> _chat;
    int _generation = 0;
};

} // namespace qm
