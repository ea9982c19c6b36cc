#pragma once
// The binding of "/home/account/app-lock-pin": registers AppLockPinController lazily, for the
// life of the route, with the mode under "mode" of the route's argument map (setUp when the
// arguments are not a map or name no known mode).
#include "platform/state/binding.h"

namespace qm {

class AppLockPinBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
