#pragma once
// The bindings of the question sufficiency routes, each registering its controller lazily for the
// life of the route:
// - SufficiencyListBinding: "/home/admin/sufficiency";
// - SufficiencyCourseBinding: "/home/admin/sufficiency/:courseId", with the argument "title"
//   (the course's label, shown until the course is read).
#include "platform/state/binding.h"

namespace qm {

class SufficiencyListBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class SufficiencyCourseBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
