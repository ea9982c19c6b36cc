#pragma once
// The binding of "/home/library": makes LibraryController with the user's roles and the
// "library_tutors" and "outline_merge" switches, read once when it is made.
#include "platform/state/binding.h"

namespace qm {

class LibraryBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
