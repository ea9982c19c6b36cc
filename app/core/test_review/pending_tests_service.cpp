#include "app/core/test_review/pending_tests_service.h"

#include "app/core/test_review/test_service.h"

#include <optional>
#include <utility>

namespace qm {

namespace {

QCoro::Task<> pendingClear(std::shared_ptr<PendingTestsService> service)
{
    service->clear();
    co_return;
}

} // namespace

PendingTestsService::PendingTestsService(std::shared_ptr<TestService> tests) : _tests(std::move(tests)) {}

QCoro::Task<> PendingTestsService::refresh(CachePolicy policy)
{
    const quint64 run = ++_runs;
    std::optional<qint64> fresh;
    try {
        fresh = co_await _tests->unattemptedCount(policy);
    } catch (...) {
        // Offline or refused: the last count stays.
    }
    if (fresh && run == _runs) _count.set(*fresh < 0 ? 0 : *fresh);
}

void PendingTestsService::markOneAttempted()
{
    if (_count.peek() > 0) _count.set(_count.peek() - 1);
}

void PendingTestsService::clear()
{
    ++_runs;
    _count.set(0);
}

std::shared_ptr<SignOutStep> PendingTestsService::signOutStep(std::shared_ptr<PendingTestsService> service)
{
    return std::make_shared<SignOutCall>([service](std::optional<QString>) { return pendingClear(service); });
}

} // namespace qm
