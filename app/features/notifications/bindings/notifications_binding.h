#pragma once
// "/home/notifications": one NotificationsController with the NotificationService, the
// ScoreChangeHook and ClassNoticesService when registered, and the route's clock.
#include "platform/state/binding.h"

namespace qm {

class NotificationsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
