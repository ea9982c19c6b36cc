#pragma once
// The route table of the application and the entry that takes every path no route matches.
// Screens join the table as they are built; until then their paths open the unknown entry.
#include "platform/state/router.h"

#include <memory>
#include <vector>

namespace qm {

struct AppPages
{
    static constexpr const char* initialRoute = "/splash";
    static std::vector<RouteEntry> routes();
    static RouteEntry unknownLink();
    static std::shared_ptr<const RouteTable> table();
};

} // namespace qm
