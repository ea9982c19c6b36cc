#pragma once
// The binding of "/reset-password": registers ResetPasswordController lazily, for the life of the route,
// over the registered AuthService and the page's navigator, with the "email" entry of the
// route's arguments ("" when there is none).
#include "platform/state/binding.h"

namespace qm {

class ResetPasswordBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
