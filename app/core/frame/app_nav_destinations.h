#pragma once
// The top-level destinations of the page frame, shared by the bottom bar and the rail.
//
//   index  label       icon      route             badge
//   0      "Home"      home      "/home/feed"      tests still to sit (PendingTestsService)
//   1      "Vasks"     groups    "/home/groups"    none
//   2      "Progress"  insights  "/home/analytics" none
//   3      "Manage"    tune      "/home/manage"    items waiting in Manage (WayfindingService)
//
//   int n = qm::AppNavDestinations::count(registry);          // 3, or 4 with a manage tab
//   int i = qm::AppNavDestinations::clampIndex(3, n);          // 2 without a manage tab
//   bool rail = qm::AppNavDestinations::isWide(width);         // width >= 800
//
// "Manage" exists only while the registered WayfindingService says the user's navigation has
// a manage tab (hasManage); without the service there are three destinations. count() reads
// hasManage through value(), so an autorun that calls it follows the flag.
#include "widgets/qm_icon.h"

#include <QString>

#include <array>

namespace qm {

class ServiceRegistry;

struct AppNavDestination
{
    int index;
    QString label;
    QMIconKind icon;
    QString route;
};

class AppNavDestinations
{
public:
    // The one width breakpoint (logical pixels): at or above it the rail, below it the bar.
    static constexpr int wideBreakpoint = 800;
    // The largest number a destination badge shows; above it the badge reads "99+".
    static constexpr int badgeCap = 99;
    static constexpr int homeIndex = 0;
    static constexpr int vasksIndex = 1;
    static constexpr int progressIndex = 2;
    static constexpr int manageIndex = 3;

    static const std::array<AppNavDestination, 4>& all();
    // 4 when WayfindingService is registered and reports a manage tab, else 3.
    static int count(ServiceRegistry& registry);
    // `index` held within 0 .. count - 1.
    static int clampIndex(int index, int count);
    static bool isWide(int width) { return width >= wideBreakpoint; }

    // The spoken labels of the two badges: "1 test to sit" / "N tests to sit", and
    // "1 item waiting in Manage" / "N items waiting in Manage".
    static QString pendingTestsLabel(qint64 count);
    static QString manageWaitingLabel(qint64 count);
};

} // namespace qm
