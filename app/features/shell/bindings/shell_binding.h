#pragma once
// The binding of "/home" (the tab shell): registers ShellController lazily, for the life of
// the route. The study-plans section's controller joins when the study screens are built.
#include "platform/state/binding.h"

namespace qm {

class ShellBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
