#pragma once
// The binding of "/home" (the tab shell): registers ShellController lazily, for the life of
// the route, and the shared StudyFeedController of the "My study plans" section at its top.
#include "platform/state/binding.h"

namespace qm {

class ShellBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
