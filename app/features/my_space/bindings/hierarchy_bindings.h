#pragma once
// The bindings of the four My Space levels: "/home/my-space", "/home/my-space/course/:courseId",
// ".../module/:moduleId" and ".../subtopic/:subtopicId", each with the optional query
// "groupSpaceId". Each registers its level's controller lazily for as long as its route, tagged
// with the node it lists under (the courses page untagged), so a level opened again on top of
// itself gets a controller of its own. The courses page also registers the "My Programmes"
// section's controller when the programmes service is there.
#include "platform/state/binding.h"

namespace qm {

class CoursesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ModulesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class SubtopicsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class KnowledgePointsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// The tag of a level's controller on its route.
QString hierarchyTag(const RouteContext& route);

} // namespace qm
