#pragma once
// The route bindings of the programme list, programme creation and the directory and request
// queues: each registers its page's controller lazily in the page's registry.
#include "platform/state/binding.h"

namespace qm {

class ProgrammeAdminListBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ProgrammeCreateBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class VerificationQueueBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ClassRequestQueueBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ProgrammeRequestQueueBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
