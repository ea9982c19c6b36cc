#pragma once
// The binding of "/home/account/profile/picture": registers AvatarPictureUploadController
// lazily, for the life of the route, over AvatarPictureService.
#include "platform/state/binding.h"

namespace qm {

class AvatarPictureUploadBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
