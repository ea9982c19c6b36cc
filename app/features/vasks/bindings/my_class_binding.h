#pragma once
// The binding of the class page ("/home/my-class/:classId"): its MyClassController, made when
// the view first asks for it and tagged with the class id, with the route argument "title" and
// the switches as they are when the page opens.
#include "platform/state/binding.h"

namespace qm {

class MyClassBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
