#pragma once
// The bindings of the directory and institution pages: each registers its page's controller
// in the page's registry, tagged by the route's ids where the page can stand twice.
#include "platform/state/binding.h"

namespace qm {

// "/home/browse/institutions".
class InstitutionBrowseBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/browse/node/:nodeType/:nodeId" (tag "<nodeType>:<nodeId>").
class BrowseNodeBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
    static QString tagOf(const RouteContext& route);
};

// "/home/browse/node/:nodeType/:nodeId/programme/:programmeId" (tag
// "<nodeType>:<nodeId>:<programmeId>").
class ProgrammeBrowseDetailBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
    static QString tagOf(const RouteContext& route);
};

// "/home/institutions".
class InstitutionsListBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/institution/:institutionId" (tag: the institution id).
class InstitutionDetailBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/institution-class/:classId/tutors" (tag: the class id).
class ClassTutorsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
