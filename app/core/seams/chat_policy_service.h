#pragma once
// ChatPolicyService: what the core services use of the chat-policy gate. The chat engine's own
// ChatPolicyService implements this interface and is registered under it.
//
//   if (auto policy = registry.findOrNull<qm::ChatPolicyService>()) co_await policy->status(true);
#include "quillmere_api_client/model/chat_policy_dto.h"

#include <QCoro/QCoroTask>

namespace qm {

class ChatPolicyService
{
public:
    virtual ~ChatPolicyService() = default;

    // The chat policy state: the kept one unless `refresh` is true or an agreement is pending,
    // otherwise one request shared by all callers while it runs; fails with the HTTP client's
    // error.
    virtual QCoro::Task<qm::api::ChatPolicyDto> status(bool refresh = false) = 0;
};

} // namespace qm
