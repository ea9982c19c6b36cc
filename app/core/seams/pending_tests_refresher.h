#pragma once
// PendingTestsRefresher: what the core services use of the count of tests still to sit. The study
// services' PendingTestsService implements it and is registered under it as well as its own type.
//
//   if (auto pending = registry.findOrNull<qm::PendingTestsRefresher>())
//       co_await pending->refresh(qm::CachePolicy::savedOnly);   // the warm-up's saved look
#include "app/core/cache/cache_policy.h"

#include <QCoro/QCoroTask>

namespace qm {

class PendingTestsRefresher
{
public:
    virtual ~PendingTestsRefresher() = default;

    // Sets the pending-tests count to the test service's count of tests not yet attempted, its
    // requests under `policy`; every failure is dropped; completes when done.
    [[nodiscard]] virtual QCoro::Task<> refresh(CachePolicy policy) = 0;
};

} // namespace qm
