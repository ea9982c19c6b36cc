#pragma once
// PendingTestsCount: the observable count of tests still to sit, as the page frame's Home badge
// reads it. The study services' PendingTestsService implements this interface beside
// PendingTestsRefresher (pending_tests_refresher.h); the frame looks it up under
// PendingTestsRefresher; the frame finds the count on the registered instance:
//
//   auto pending = registry.findOrNull<qm::PendingTestsRefresher>();
//   if (auto* counted = dynamic_cast<qm::PendingTestsCount*>(pending.get()))
//       qm::autorun(badge, [counted, badge] { badge->setCount(int(counted->pendingCount().value())); });
//
// 0 at first; refresh sets it from the server, one attempt lowers it by one (never below 0),
// sign-out sets 0. UI thread only.
#include "platform/state/rx.h"

#include <QtGlobal>

namespace qm {

class PendingTestsCount
{
public:
    virtual ~PendingTestsCount() = default;
    virtual Rx<qint64>& pendingCount() = 0;
};

} // namespace qm
