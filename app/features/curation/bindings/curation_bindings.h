#pragma once
// The bindings of the curation screens:
//   "/home/admin/curation/:curationId"   CurationEditorController, tagged with the curation id,
//                                        so editors of different curations can be stacked
//   "/home/admin/curation-queue"         CurationQueueController, untagged
#include "platform/state/binding.h"

#include <QString>

namespace qm {

class CurationEditorBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
    // The route's "curationId" ("" when missing): the controller's tag.
    static QString tagOf(const RouteContext& route);
};

class CurationQueueBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
