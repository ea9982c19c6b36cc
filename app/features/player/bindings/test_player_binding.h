#pragma once
// The binding of "/home/test/:testId/attempt/:attemptId" (query "flash" = "1" for a flash
// session): registers TestPlayerController lazily for the life of the route, tagged with the
// attempt id, over the registered attempt service and player preferences and, when registered,
// the figure service, the app lock, the pending-tests count, the server clock, the network
// status and (in the go flow) the mascot's preferences. A missing "testId" or "attemptId" is a
// failure (the navigator then opens the unknown-link page).
//
//   auto c = qm::findController<qm::TestPlayerController>(route, route.param("attemptId"));
#include "platform/state/binding.h"

#include <QString>

namespace qm {

class TestPlayerBinding : public Binding
{
public:
    static inline const QString flashParam = QStringLiteral("flash");

    void dependencies(const RouteContext& route) override;

    // Whether the route plays a flash session ("flash" = "1").
    static bool isFlash(const RouteContext& route);
    // Flash with the practice mascot (the "flash_mascot" switch, over the page's registry).
    static bool isGoFlow(const RouteContext& route);
};

} // namespace qm
