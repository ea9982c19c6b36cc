#pragma once
// The binding of "/home/test/create": lazily, a TestCreateController with the registered test,
// space, switch, groups and server-clock services and the route's arguments.
#include "platform/state/binding.h"

namespace qm {

class TestCreateBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
