#pragma once
// The binding of "/verify-email/code": registers VerifyCodeController lazily, for the life of
// the route, over the registered AuthService and the page's navigator, with the e-mail and the
// signed-in flag read from the route's arguments ({"email": text, "signedIn": true}).
#include "platform/state/binding.h"

namespace qm {

class VerifyCodeBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
