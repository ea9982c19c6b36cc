#include "app/core/study_bank/bank_status_poll.h"

#include "platform/state/async.h"

#include "quillmere_api_client/model/bank_status_status_enum.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcBankPoll, "qm.bank")

} // namespace

BankStatusPoll::BankStatusPoll(Fetch fetch, Clock* clock)
    : _fetch(std::move(fetch)),
      _clock(clock),
      _deadlineMs(this->clock().elapsedMs() +
                  std::chrono::duration_cast<std::chrono::milliseconds>(kDeadline).count())
{}

Clock& BankStatusPoll::clock() const { return _clock ? *_clock : Clock::instance(); }

bool BankStatusPoll::isFinal(const qm::api::BankStatus& status)
{
    return status.status == qm::api::BankStatusStatusEnum::READY ||
           status.status == qm::api::BankStatusStatusEnum::FAILED;
}

void BankStatusPoll::listen(Listener listener)
{
    if (_listening || _finished) return;
    _listening = true;
    _listener = std::move(listener);
    detach(step(shared_from_this()), lcBankPoll(), QStringLiteral("bank status poll"));
}

void BankStatusPoll::cancel() { finish(); }

void BankStatusPoll::finish()
{
    _finished = true;
    _timer.cancel();
}

QCoro::Task<> BankStatusPoll::step(std::shared_ptr<BankStatusPoll> self)
{
    if (self->_finished) co_return;
    qm::api::BankStatus status;
    try {
        status = co_await self->_fetch();
    } catch (...) {
        if (self->_finished) co_return;
        self->finish();
        if (self->_listener.onError) self->_listener.onError(std::current_exception());
        co_return;
    }
    if (self->_finished) co_return; // cancelled while the request ran
    if (self->_listener.onStatus) self->_listener.onStatus(status);
    if (self->_finished) co_return; // the listener cancelled
    if (isFinal(status) || self->clock().elapsedMs() > self->_deadlineMs) {
        self->finish();
        if (self->_listener.onDone) self->_listener.onDone();
        co_return;
    }
    self->_interval = std::min(self->_interval * 2, kLongestInterval);
    std::weak_ptr<BankStatusPoll> weak = self;
    self->_timer = self->clock().start(self->_interval, [weak] {
        if (auto poll = weak.lock())
            detach(step(std::move(poll)), lcBankPoll(), QStringLiteral("bank status poll"));
    });
}

} // namespace qm
