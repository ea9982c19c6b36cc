#pragma once
// The binding of the profile page: its controller, lazily, with the registered services.
#include "platform/state/binding.h"

namespace qm {

class ProfileBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
