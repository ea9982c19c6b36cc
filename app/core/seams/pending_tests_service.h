#pragma once
// PendingTestsService: what the core services use of the count of tests still to sit. The study
// services' own PendingTestsService implements this interface and is registered under it.
//
//   if (auto pending = registry.findOrNull<qm::PendingTestsService>())
//       co_await pending->refresh(qm::CachePolicy::savedOnly);   // the warm-up's saved look
#include "app/core/services/cache/cache_policy.h"

#include <QCoro/QCoroTask>

namespace qm {

class PendingTestsService
{
public:
    virtual ~PendingTestsService() = default;

    // Sets the pending-tests count to the test service's count of tests not yet attempted, its
    // requests under `policy`; every failure is dropped; completes when done.
    [[nodiscard]] virtual QCoro::Task<> refresh(CachePolicy policy) = 0;
};

} // namespace qm
