#pragma once
// The binding of "/home/admin/avatar-pictures": registers AvatarPictureQueueController lazily,
// for the life of the route, over AvatarPictureService.
#include "platform/state/binding.h"

namespace qm {

class AvatarPictureQueueBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
