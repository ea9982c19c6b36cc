#pragma once
// The conversation list's binding.
#include "platform/state/binding.h"

namespace qm {

class ChatListBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
