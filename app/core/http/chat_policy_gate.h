#pragma once
// ChatPolicyGate: what the shared HTTP client asks when the server answers 409
// "CHAT_POLICY_REQUIRED". The chat-policy service implements it and registers itself under
// this type; with nothing registered such a 409 reaches the caller unchanged.
//
//   registry.put<qm::ChatPolicyGate>(chatPolicyService, {}, /*permanent=*/true);
#include <QCoro/QCoroTask>

#include <optional>

namespace qm {

class ChatPolicyGate
{
public:
    virtual ~ChatPolicyGate() = default;
    // Asks the user to agree to the chat policy of `version` (absent: the current one). True
    // when the user agreed, so the refused request may be sent once more.
    [[nodiscard]] virtual QCoro::Task<bool> policyRequired(std::optional<int> version) = 0;
};

} // namespace qm
