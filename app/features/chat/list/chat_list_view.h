#pragma once
// ChatListView: the page of "/home/chat": the review cards, the current conversations and the
// archived ones, or the spinner, the error or the empty message. ChatInboxButton: the chat entry
// with the unread badge that other pages' app bars carry.
//
// Keys (objectName): "chatListSpinner", "chatListError", "chatList", "reports-to-review",
// "names-to-review", "chatListEmpty", "conversationRow", "chatArchivedHeading", "chatListSearch",
// "chatInboxButton".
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

// Takes no space while chat is off; with a chat engine it carries the unread total (99+).
class ChatInboxButton : public QWidget
{
    Q_OBJECT
public:
    explicit ChatInboxButton(ServiceRegistry* registry = nullptr, QWidget* parent = nullptr);
    int shownCount() const;

private:
    class QMCountBadge* _badge = nullptr;
};

} // namespace qm
