#pragma once
// The binding of "/home/wallet": WalletService (when not registered yet) and the page's
// controller for the route argument "spaceId" (a map's text; none: the personal space).
#include "platform/state/binding.h"

namespace qm {

class WalletBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
