#pragma once
// The binding of "/home/settings/privacy": PrivacyService (when not registered yet) and the
// page's controller.
#include "platform/state/binding.h"

namespace qm {

class PrivacyBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
