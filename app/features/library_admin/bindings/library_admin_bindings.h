#pragma once
// The bindings of the staff's library pages: the library tree (one untagged controller), a
// library's curators (tagged with the library space id), a class's content access (tagged with
// the class space id) and the discipline pages (tagged with the discipline id, "__root__" for the
// root). Roles and feature switches are read once, when a controller is made.
#include "platform/state/binding.h"

namespace qm {

class LibraryAdminListBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class LibraryCuratorsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class EntitlementsAdminBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// Both discipline routes.
class DisciplineAdminBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
