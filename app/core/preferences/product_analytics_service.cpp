#include "app/core/preferences/product_analytics_service.h"

namespace qm {

QCoro::Task<> ProductAnalyticsService::init()
{
    // With the switch on, the analytics client would be set up here; a failure of that set-up
    // is printed as "[analytics] init failed: <error>" and never stops start-up. As built,
    // nothing is set up and nothing is contacted.
    co_return;
}

void ProductAnalyticsService::capture(QString)
{
    // Off as built: no event leaves the device.
}

void ProductAnalyticsService::identify(std::optional<QString>)
{
    // Off as built: no user is reported.
}

} // namespace qm
