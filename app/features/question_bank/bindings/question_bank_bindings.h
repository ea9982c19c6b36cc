#pragma once
// The bindings of the question bank screens:
//   "/home/space/:spaceId/course/:courseId/questions/new"   QuestionComposeController
#include "platform/state/binding.h"

namespace qm {

class QuestionComposeBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
