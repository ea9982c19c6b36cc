#pragma once
// The bindings of the dispute screens: each registers its route's controller lazily in the
// page's registry with the DisputeService and the dispute switches.
//   "/home/disputes"                       DisputesController
//   "/home/disputes/:disputeId/messages"   DisputeThreadController, tagged with disputeId
//   "/home/space/:spaceId/disputes"        ClassDisputesController, tagged with spaceId
//   "/home/tutor/disputes"                 TutorDisputesController
//   "/home/tutor/disputes/:disputeId/edit" TutorDisputeEditController, tagged with disputeId; the
//                                          arguments are the queue item (anything else: none)
#include "platform/state/binding.h"

namespace qm {

class DisputesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class DisputeThreadBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ClassDisputesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class TutorDisputesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class TutorDisputeEditBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
