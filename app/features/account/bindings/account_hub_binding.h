#pragma once
// The binding of "/home/account": the hub's controller, with the registered services, the
// page's navigator, the update dialog and the "Lock after" dialog.
#include "platform/state/binding.h"

namespace qm {

class AccountSecurityBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
