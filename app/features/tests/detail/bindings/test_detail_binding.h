#pragma once
// The binding of "/home/test/:testId": one TestDetailController per test id, tagged with the id,
// so the pages of different tests keep separate controllers and the view finds its own. When a
// controller for the id is already live (the same test opened again), it is reused and reloaded
// after the current frame; otherwise one is registered lazily over the registered services.
#include "platform/state/binding.h"

namespace qm {

class TestDetailBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
