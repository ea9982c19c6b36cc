#pragma once
// The bindings of the provider pages: "/home/provider/classes", "/home/provider/class/:classId/
// students" and "/home/enrolments". Each registers ProviderClassService when it is not
// registered yet, then its page's controller.
#include "platform/state/binding.h"

namespace qm {

class ProviderClassesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ClassRosterBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class MyEnrolmentsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
