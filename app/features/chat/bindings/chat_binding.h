#pragma once
// The conversation's binding: one ChatController per channel id (tagged), built lazily from the
// route's parameter and arguments, the switches as they stand now and the registered services.
#include "platform/state/binding.h"

namespace qm {

class ChatBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
