#pragma once
// The binding of "/home/test/:testId/attempt/:attemptId/result": each time the route opens it
// reads the "flash_mascot" switch and registers TestResultController lazily, tagged with the
// attempt id (two results can be on the stack); the controller is made the first time the
// view asks for it, with the other switches as they are then.
#include "platform/state/binding.h"

#include <functional>

namespace qm {

class TestResultBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;

    // The tag of the page's controller.
    static QString tagOf(const RouteContext& route);
};

} // namespace qm
