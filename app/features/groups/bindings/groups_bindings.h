#pragma once
// The bindings of the group pages and the elections: each registers its page's controller in
// the page's registry, tagged by the route's id so the same page can stand twice on the stack.
#include "platform/state/binding.h"

namespace qm {

// "/home/group/:groupId" (tag: the group id).
class GroupDetailBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/election/:electionId" (tag: the election id).
class ElectionBallotBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/group/:groupId/election" (tag: the group id).
class GroupElectionBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/group/:groupId/recall" (tag: the group id).
class GroupRecallBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/group/create" (no tag).
class GroupCreateBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/group/:groupId/invites" (tag: the group id).
class GroupInvitesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/invite/:token" (tag: the token as the route carries it).
class GroupJoinBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/group/:groupId/leaderboard" (tag: the group id).
class GroupLeaderboardBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/group/:groupId/members" (tag: the group id).
class GroupMembersBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/group/:groupId/settings" (tag: the group id).
class GroupSettingsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
