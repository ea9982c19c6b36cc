#pragma once
// The binding of "/home/vetting-courses": registers VettingCoursesController lazily for the life
// of the route, with the difficulty-check switches read once, here.
#include "platform/state/binding.h"

namespace qm {

class VettingCoursesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
