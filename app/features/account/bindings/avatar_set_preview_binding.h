#pragma once
// The binding of "/home/admin/features/avatars": registers AvatarSetPreviewController lazily,
// for the life of the route, over AuthService (when registered).
#include "platform/state/binding.h"

namespace qm {

class AvatarSetPreviewBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
