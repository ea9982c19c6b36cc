#pragma once
// The application's route table without its guards (the guards have tests of their own), for
// screen tests that open the real screens by path:
//
//   screen.setRoutes(qm::test::unguardedAppRoutes(), qm::AppPages::unknownLink());
#include "app/routes/app_pages.h"
#include "platform/state/router.h"

#include <vector>

namespace qm::test {

inline std::vector<qm::RouteEntry> unguardedAppRoutes()
{
    std::vector<qm::RouteEntry> entries = qm::AppPages::routes();
    for (qm::RouteEntry& entry : entries)
        entry.guards.clear();
    return entries;
}

} // namespace qm::test
