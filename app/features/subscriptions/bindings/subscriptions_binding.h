#pragma once
// The binding of "/home/subscriptions": the page's controller over PaymentsService.
#include "platform/state/binding.h"

namespace qm {

class SubscriptionsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
