#pragma once
// The bindings of the archive page: "/home/groups/archived" (the user's archived Vasks, untagged)
// and "/home/class/:spaceId/courses/archived" (the archived courses of that class, tagged with
// the space id). Each registers its ArchivedVasksController lazily, for as long as its route.
#include "platform/state/binding.h"

namespace qm {

class ArchivedVasksBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ClassArchivedCoursesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
