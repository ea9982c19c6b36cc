#pragma once
// ChatStorageView: the page of "/home/chat/storage": the summary card (use and limit, with a bar
// while there is a limit), the limit chips, and the stored conversations with "Clear" each and
// "Clear all" (asked first).
//
// Keys (objectName): "chat-storage-spinner", "chat-storage-summary", "chat-storage-bar",
// "chat-storage-limit", "chat-storage-limit-<bytes>" / "chat-storage-limit-none" (the chips),
// "chat-storage-clear-all", "chat-storage-line", "chat-storage-line-title",
// "chat-storage-line-size", "chat-storage-clear", "chat-storage-empty".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class ChatStorageController;

class ChatStorageView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatStorageView(const RouteContext& route, QWidget* parent = nullptr);
    ChatStorageController& controller() const { return *_c; }

private:
    std::shared_ptr<ChatStorageController> _c;
};

} // namespace qm
