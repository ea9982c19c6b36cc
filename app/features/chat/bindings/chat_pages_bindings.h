#pragma once
// The bindings of the chat's quieter pages: search, moderation, storage and the policy. Each
// registers its page's controllers lazily in the page's registry, built from the route's
// arguments and the registered chat services.
#include "platform/state/binding.h"

namespace qm {

class ChatSearchBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ChatModerationBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ChatStorageBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ChatPolicyBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
