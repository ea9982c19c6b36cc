#include "app/features/question_bank/controllers/bank_status_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/study_bank/bank_status_poll.h"
#include "app/core/study_bank/generation_tracker_service.h"

#include <QPointer>

namespace qm {

namespace {
QString bankMapped(std::exception_ptr failure) { return ApiErrorMapper::map(failure).message; }
using BankStatusKind = qm::api::BankStatusStatusEnum;
} // namespace

BankStatusController::BankStatusController(Deps deps, QString id)
    : resourceId(std::move(id)),
      canRequest([this] { return checked() && !requesting(); }),
      _deps(std::move(deps))
{}

void BankStatusController::onClose()
{
    if (_poll) _poll->cancel();
    _poll.reset();
}

Job<> BankStatusController::checkExistingStatus()
{
    const quint64 mine = ++_epoch;
    try {
        auto call = _deps.bank->bankStatus(resourceId);
        auto answer = co_await std::move(call);
        checked.set(true);
        if (mine != _epoch) co_return; // a newer request or check owns the phase
        status.set(answer);
        const auto s = answer.status;
        if (s == BankStatusKind::READY) {
            phase.set(BankPollPhase::ready);
        } else if (s == BankStatusKind::FAILED) {
            phase.set(BankPollPhase::failed);
        } else if (s == BankStatusKind::PENDING || s == BankStatusKind::BUILDING) {
            registerWithTracker(resourceTitle);
            startPolling();
        } else {
            phase.set(BankPollPhase::idle);
        }
    } catch (...) {
        checked.set(true);
        if (mine != _epoch) co_return;
        error.set(bankMapped(std::current_exception()));
    }
}

void BankStatusController::registerWithTracker(const std::optional<QString>& title)
{
    if (!_deps.tracker) return;
    if (auto tracker = _deps.tracker()) tracker->track(resourceId, title);
}

void BankStatusController::applyPolled(const qm::api::BankStatus& polled)
{
    status.set(polled);
    if (polled.status == BankStatusKind::READY)
        phase.set(BankPollPhase::ready);
    else if (polled.status == BankStatusKind::FAILED)
        phase.set(BankPollPhase::failed);
    else if (polled.status == BankStatusKind::BUILDING)
        phase.set(BankPollPhase::building);
    else if (phase.peek() != BankPollPhase::building)
        phase.set(BankPollPhase::polling);
}

void BankStatusController::startPolling()
{
    if (_poll) _poll->cancel();
    phase.set(BankPollPhase::polling);
    _poll = _deps.bank->pollBankStatus(resourceId);
    QPointer<BankStatusController> self(this);
    std::weak_ptr<BankStatusPoll> poll = _poll;
    auto current = [self, poll] { return self && self->_poll && self->_poll == poll.lock(); };
    _poll->listen({.onStatus =
                       [self, current](const qm::api::BankStatus& polled) {
                           if (current()) self->applyPolled(polled);
                       },
                   .onError =
                       [self, current](std::exception_ptr failure) {
                           if (!current()) return;
                           self->error.set(bankMapped(failure));
                           self->phase.set(BankPollPhase::failed);
                       },
                   .onDone =
                       [self, current] {
                           if (!current()) return;
                           const auto p = self->phase.peek();
                           if (p == BankPollPhase::polling || p == BankPollPhase::building)
                               self->phase.set(BankPollPhase::timedOut);
                       }});
}

Job<> BankStatusController::triggerBuild(QuestionBankService::BankRequest request,
                                         std::optional<QString> title)
{
    if (!canRequest.peek()) co_return; // one generation request at a time
    requesting.set(true);
    const quint64 mine = ++_epoch;
    error.set(std::nullopt);
    if (title) resourceTitle = title;
    try {
        auto call = _deps.bank->ensureBank(resourceId, std::move(request));
        const auto answer = co_await std::move(call);
        requesting.set(false);
        if (mine != _epoch) co_return;
        if (answer.awaitingApproval()) {
            if (_poll) _poll->cancel();
            _poll.reset();
            phase.set(BankPollPhase::awaitingApproval);
            co_return;
        }
        registerWithTracker(title);
        startPolling();
    } catch (...) {
        requesting.set(false);
        if (mine != _epoch) co_return;
        error.set(bankMapped(std::current_exception()));
        phase.set(BankPollPhase::failed);
    }
}

Job<> BankStatusController::recheck(std::optional<QString> title)
{
    if (title) resourceTitle = title;
    error.set(std::nullopt);
    co_await checkExistingStatus();
}

Job<std::optional<QString>> BankStatusController::discardBank()
{
    const auto shown = status.peek();
    if (!shown || !shown->bankId) co_return QStringLiteral("There is nothing generated to discard.");
    discarding.set(true);
    try {
        auto call = _deps.bank->deleteBank(*shown->bankId);
        co_await std::move(call);
    } catch (...) {
        discarding.set(false);
        co_return bankMapped(std::current_exception());
    }
    ++_epoch;
    if (_poll) _poll->cancel();
    _poll.reset();
    status.set(std::nullopt);
    phase.set(BankPollPhase::idle);
    discarding.set(false);
    co_return std::nullopt;
}

} // namespace qm
