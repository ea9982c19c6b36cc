#include "app/features/splash/controllers/session_check_ahead.h"

#include "platform/state/async.h"

namespace qm {

SessionCheckAhead::SessionCheckAhead(QCoro::Task<bool> check)
    : _early(std::make_shared<detail::Outcome<bool>>())
{
    detail::settleInto<bool>(std::move(check), _early, {});
}

SessionCheckAhead::~SessionCheckAhead() = default;

QCoro::Task<bool> SessionCheckAhead::take(std::function<QCoro::Task<bool>()> fresh)
{
    if (!_early) return fresh();
    std::shared_ptr<detail::Outcome<bool>> early = std::move(_early);
    _early.reset();
    return detail::awaitOutcome<bool, false>(std::move(early));
}

} // namespace qm
