#pragma once
// ChatPolicyService: what the rest of the application uses of the chat-policy gate. The chat
// engine's ChatPolicyKeeper (app/core/chat/chat_policy_keeper.h) implements it and is
// registered under it; passChatPolicy and throughChatPolicy there are the doors for callers
// that open a conversation from elsewhere.
//
//   if (auto policy = registry.findOrNull<qm::ChatPolicyService>()) co_await policy->status(true);
#include "quillmere_api_client/model/chat_policy_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace qm {

class ChatPolicyService
{
public:
    virtual ~ChatPolicyService() = default;

    // The chat policy state: the kept one unless `refresh` is true or an agreement is pending,
    // otherwise one request shared by all callers while it runs; fails with the HTTP client's
    // error.
    [[nodiscard]] virtual QCoro::Task<qm::api::ChatPolicyDto> status(bool refresh = false) = 0;

    // Whether the user may go on into chat (asking on the agreement page when needed). The body
    // only keeps test doubles made before it was added building.
    [[nodiscard]] virtual QCoro::Task<bool> ensureAccepted() { co_return true; }

    // Whether agreement must be asked before `route` opens (the chat-policy route guard asks;
    // the body answers for test doubles that never ask).
    virtual bool mustAgreeBefore(const QString& route) const
    {
        Q_UNUSED(route);
        return false;
    }
};

} // namespace qm
