#include "app/core/frame/app_nav_destinations.h"

#include "app/core/navigation/wayfinding_service.h"
#include "platform/state/registry.h"

#include <algorithm>

namespace qm {

const std::array<AppNavDestination, 4>& AppNavDestinations::all()
{
    static const std::array<AppNavDestination, 4> destinations{{
        {homeIndex, QStringLiteral("Home"), QMIconKind::home, QStringLiteral("/home/feed")},
         {vasksIndex, QStringLiteral("Vasks"), QMIconKind::groups, QStringLiteral("/home/groups")},
          {progressIndex,
           QStringLiteral("Progress"), QMIconKind::insights, QStringLiteral("/home/analytics")},
           {manageIndex, QStringLiteral("Manage"), QMIconKind::tune, QStringLiteral("/home/manage")},
           }};
    return destinations;
}

int AppNavDestinations::count(ServiceRegistry& registry)
{
    auto wayfinding = registry.findOrNull<WayfindingService>();
    return wayfinding && wayfinding->hasManage().value() ? 4 : 3;
}

int AppNavDestinations::clampIndex(int index, int count)
{
    return std::clamp(index, 0, std::max(0, count - 1));
}

QString AppNavDestinations::pendingTestsLabel(qint64 count)
{
    return count == 1 ? QStringLiteral("1 test to sit")
                      : QString::number(count) + QStringLiteral(" tests to sit");
}

QString AppNavDestinations::manageWaitingLabel(qint64 count)
{
    return count == 1 ? QStringLiteral("1 item waiting in Manage")
                      : QString::number(count) + QStringLiteral(" items waiting in Manage");
}

} // namespace qm
