#pragma once
// ReviewCodeBinding: the binding of "/review": registers ReviewCodeController lazily for the
// route, over the registered ReviewService (required), AuthService when registered, and the
// page's navigator.
#include "platform/state/binding.h"

namespace qm {

class ReviewCodeBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
