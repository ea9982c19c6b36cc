#pragma once
// The binding of "/home/manage": the hub's controller, kept alive until sign-out (a stale one
// reloads when the hub opens again).
#include "platform/state/binding.h"

namespace qm {

class ManageBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
