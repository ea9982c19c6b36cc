#pragma once
// The binding of "/home/flash": registers FlashController lazily for the life of the route. The
// controller is made the first time the page asks for it, from FlashService, the feature-switch
// service (when registered), the mascot's preferences (only with "flash_mascot" on) and the
// daily-Flash and topic-state switches, read once: a switch that changes while the page is open
// takes effect the next time it opens.
#include "platform/state/binding.h"

namespace qm {

class FlashBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
