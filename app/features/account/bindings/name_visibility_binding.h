#pragma once
// The binding of the name visibility page: its controller, lazily, with the registered services.
#include "platform/state/binding.h"

namespace qm {

class NameVisibilityBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
