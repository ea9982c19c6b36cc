#pragma once
// The binding of "/home/tests": registers TestsListController lazily, for the life of the
// route, over the registered TestService and SpaceService (required), DisputeService,
// PendingTestsService, ServerClock and FeatureFlagService when registered, the route's
// navigator and clock, and the route's arguments (used only when they are a map with text keys).
#include "platform/state/binding.h"

namespace qm {

class TestsListBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
