#pragma once
// PendingTestsService: how many active tests the signed-in student has not sat yet, kept current
// without reloading the test list. The Home badge reads it; the session warm-up and the tests
// list refresh it, a hand-in lowers it by one, sign-out sets it to 0.
//
//   auto pending = std::make_shared<qm::PendingTestsService>(tests);
//   registry.put(pending, {}, true);
//   registry.put<qm::PendingTestsRefresher>(pending, {}, true);   // what core code finds
//   co_await pending->refresh();                 // failures are dropped, the count stays
//   pending->markOneAttempted();                 // never below 0
//   registry.put<qm::SignOutStep>(qm::PendingTestsService::signOutStep(pending),
//                                 qm::signOutTag(qm::SignOutSlot::PendingTests), true);
//
// Only the newest refresh may set the count, and none that started before the last clear(): an
// answer for the account that just signed out never shows after the sign-out. UI thread only.
#include "app/core/seams/pending_tests_count.h"
#include "app/core/seams/pending_tests_refresher.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QtGlobal>

#include <memory>

namespace qm {

class TestService;

class PendingTestsService : public PendingTestsRefresher, public PendingTestsCount
{
public:
    explicit PendingTestsService(std::shared_ptr<TestService> tests);

    // The count; 0 at start.
    Rx<qint64>& count() { return _count; }
    Rx<qint64>& pendingCount() override { return _count; }

    // The count becomes the test service's count of tests not yet attempted; any failure leaves
    // it unchanged and is not reported.
    [[nodiscard]] QCoro::Task<> refresh(CachePolicy policy) override;
    [[nodiscard]] QCoro::Task<> refresh() { return refresh(CachePolicy::standard); }
    // One less, unless already 0.
    void markOneAttempted();
    // 0; refreshes still running will not set the count.
    void clear();

    // The PendingTests sign-out step: clear.
    static std::shared_ptr<SignOutStep> signOutStep(std::shared_ptr<PendingTestsService> service);

private:
    std::shared_ptr<TestService> _tests;
    Rx<qint64> _count{0};
    quint64 _runs = 0; // moves with every refresh started and every clear
};

} // namespace qm
