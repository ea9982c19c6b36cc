#pragma once
// The bindings of the subject experts' Library and the staff's request queue.
#include "platform/state/binding.h"

namespace qm {

// "/home/sme/library".
class SmeLibraryBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin/sme-requests".
class SmeRequestsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
