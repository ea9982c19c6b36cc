#pragma once
// ReviewSessionBinding: the binding of "/review/session": registers ReviewSessionController
// lazily for the route, over the registered ReviewService (required), AuthService when
// registered, and the page's navigator.
#include "platform/state/binding.h"

namespace qm {

class ReviewSessionBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
