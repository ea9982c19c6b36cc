#pragma once
// ChatListView: the page of "/home/chat": the review cards, the current conversations and the
// archived ones, or the spinner, the error or the empty message (the chat entry of other pages'
// app bars is app/core/shared_ui/chat_inbox_button.h).
//
// Keys (objectName): "chatListSpinner", "chatListError", "chatList", "reports-to-review",
// "names-to-review", "chatListEmpty", "conversationRow", "chatArchivedHeading", "chatListSearch",
// "chat-list-refresh".
#include <QWidget>

#include <memory>

class QStackedWidget;
class QVBoxLayout;

namespace qm {

struct RouteContext;
class ChatListController;
class ServiceRegistry;

class ChatListView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatListView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ChatListController> _c;
};

} // namespace qm
