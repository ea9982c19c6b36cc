#pragma once
// The bindings of the programme administration pages: each registers its page's controller in
// the page's registry when the route opens (the subjects page under the programme id, or the
// programme id, "/" and the stage id, so every stage's page has its own).
#include "platform/state/binding.h"

namespace qm {

class ProgrammeManageBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ProgrammeSubjectsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
    // The controller's tag: the programme id, or the programme id, "/" and the stage id.
    static QString tagOf(const QString& programmeId, const QString& stageId);
};

} // namespace qm
