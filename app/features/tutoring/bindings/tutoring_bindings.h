#pragma once
// The bindings of the tutoring pages. Each reads its switches once, when it makes its
// controller.
#include "platform/state/binding.h"

namespace qm {

// "/home/tutoring".
class MyTutoringBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin/tutors".
class TutorsAdminBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin/tutors/:userId/activity"; the controller is tagged with the user id.
class TutorActivityBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin/library-course/:courseId/tutors"; the controller is tagged with the course id.
class LibraryTutorsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin/tutor-gaps".
class TutorGapsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
