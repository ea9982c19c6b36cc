#pragma once
// The binding of "/home/account/profile/build": registers AvatarBuilderController lazily, for
// the life of the route, over ProfileService and with the describe switch as it is at that moment.
#include "platform/state/binding.h"

namespace qm {

class AvatarBuilderBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
