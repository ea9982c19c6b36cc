#pragma once
// AuthBinding: the binding of "/login", "/register", "/verify-email/nudge" and "/verify-email".
// It registers AuthController lazily; when one is already registered (a page of these routes
// opened above another) that instance stays, so the pages share its state.
#include "platform/state/binding.h"

namespace qm {

class AuthBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
