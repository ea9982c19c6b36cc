#pragma once
// The binding of "/home/class/:spaceId/members": its ClassMembersController, tagged with the
// space id, with the signed-in user's id and, while names may be reported, the name-visibility
// service.
#include "platform/state/binding.h"

namespace qm {

class ClassMembersBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
