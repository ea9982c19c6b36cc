#pragma once
// The binding of "/splash": registers SplashController lazily, for the life of the route.
#include "platform/state/binding.h"

namespace qm {

class SplashBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
