#pragma once
// ChatPolicyAdminView: the chat policy's versions ("/home/admin/chat-policy"). Keys:
// "chat-policy-admin-view", "chat-policy-admin-locked", "chat-policy-overview",
// "chat-policy-heading", "chat-policy-none", "chat-policy-new-version", "chat-policy-version-<n>",
// "chat-policy-older"; the editor: "chat-policy-editor", "chat-policy-next", "chat-policy-mode"
// ("-write", "-preview"), "chat-policy-purpose", "chat-policy-off-limits",
// "chat-policy-consequences" (the fields; "-error" and "-count" after each), "chat-policy-cancel",
// "chat-policy-publish".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ChatPolicyAdminController;

class ChatPolicyAdminView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatPolicyAdminView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ChatPolicyAdminController> _controller;
};

} // namespace qm
