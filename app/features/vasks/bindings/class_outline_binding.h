#pragma once
// The binding of "/home/class/:spaceId/courses/:courseId/outline": its ClassOutlineController,
// tagged "<spaceId>/<courseId>", with "groupSpaceId" kept only when "canSubmitOutline" is the
// bool true, and "title".
#include "platform/state/binding.h"

namespace qm {

class ClassOutlineBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
