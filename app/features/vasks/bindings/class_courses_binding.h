#pragma once
// The binding of "/home/class/:spaceId/courses": its ClassCoursesController, tagged with the
// space id, with the route arguments "classId" (for coordinator elections) and "waiting" (only
// the bool true counts) and the switches as they are when the page opens.
#include "platform/state/binding.h"

namespace qm {

class ClassCoursesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
