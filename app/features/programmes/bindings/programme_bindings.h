#pragma once
// The bindings of the class pages that students and class staff open: browsing programmes by
// discipline, joining a class, the class's settings, invite links, join requests and candidates. Each registers its page's controller in the page's registry.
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

// "/home/class/:spaceId/subjects" (tag: the space id).
class ClassSubjectsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/class/:spaceId/candidates" (no tag).
class ClassCandidatesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/programmes" (tag "__root__") and "/home/discipline/:disciplineId" (tag: the id).
class DisciplineBrowseBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/discipline/:disciplineId/programmes".
class DisciplineProgrammesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/programme/:programmeId".
class ProgrammeClassesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
