#pragma once
// ChatInboxButton: the chat entry that the app bars of the home feed, the Vasks, the manage hub
// and the progress page carry before their global actions: a forum icon ("chatInboxIcon",
// "Messages") in a count badge ("chatInboxBadge") with the chat engine's unread total (99+ past
// 99), spoken "1 unread message" / "N unread messages". Pressing it passes the chat-policy gate
// and opens "/home/chat". It follows the "chat" switch while it stands: while the switch is off
// it is hidden and takes no space, and it shows again when the switch turns on.
//
//   options.actions.prepend(new qm::ChatInboxButton(&route.services()));
//
// Key (objectName): "chatInboxButton".
#include <QWidget>

namespace qm {

class QMCountBadge;
class ServiceRegistry;

class ChatInboxButton : public QWidget
{
    Q_OBJECT
public:
    // `registry`: where the switches, the chat engine and the policy gate are read (null: the
    // process registry).
    explicit ChatInboxButton(ServiceRegistry* registry = nullptr, QWidget* parent = nullptr);
    // The count the badge shows (0 without a chat engine).
    int shownCount() const;

private:
    QMCountBadge* _badge = nullptr;
};

} // namespace qm
