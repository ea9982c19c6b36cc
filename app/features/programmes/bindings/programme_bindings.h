#pragma once
// The bindings of the class pages that students and class staff open: joining a class and the
// class's join requests. Each registers its page's controller in the page's registry.
#include "platform/state/binding.h"

namespace qm {

// "/home/class/:spaceId/join" (optional "inviteToken"; the argument may be the class's
// ClassOfferingSummaryDto).
class ClassJoinBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/class/:spaceId/invites" (tag: the space id).
class ClassInvitesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/class/:spaceId/requests" (tag: the space id).
class ClassRequestsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
