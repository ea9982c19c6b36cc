#pragma once
// The binding of "/home/feed": registers HomeController lazily, for the life of the route,
// over the registered wayfinding service, the tests group and, when registered, the flash
// service, the attention centre and the chat engine.
#include "platform/state/binding.h"

namespace qm {

class HomeBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// The feed's cards with controllers of their own: "My study plans" (shared, kept alive) and
// the timetable card, when their services are registered. The feed's view registers them in
// its page's scope as it is made.
void registerHomeFeedCards(const RouteContext& route);

} // namespace qm
