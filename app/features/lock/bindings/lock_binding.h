#pragma once
// The binding of "/lock": registers LockController lazily, for the life of the route, with the
// invite token and the route to open afterwards, read from the route's argument map under
// "invite" and "open" (each a text or absent; arguments that are not a map give neither).
#include "platform/state/binding.h"

namespace qm {

class LockBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
