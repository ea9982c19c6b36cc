#pragma once
// The binding of the page for links that cannot be opened: registers UnknownLinkController
// lazily, for the life of the page.
#include "platform/state/binding.h"

namespace qm {

class UnknownLinkBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
