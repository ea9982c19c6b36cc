#pragma once
// The binding of "/home/admin/features/vasker": registers VaskerPreviewController lazily, for
// the life of the route, over AuthService (when registered).
#include "platform/state/binding.h"

namespace qm {

class VaskerPreviewBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
