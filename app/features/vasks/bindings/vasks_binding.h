#pragma once
// The binding of "/home/groups": the Vasks tab's two controllers, made on the first visit and
// kept alive across visits until sign-out (KeptAlive); a later visit finds them and lets each
// reload when its data is stale.
#include "platform/state/binding.h"

namespace qm {

class VasksBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
