#include "app/core/glance/attention_center_service.h"

#include "platform/state/failure_text.h"

#include <QLoggingCategory>

#include <exception>
#include <utility>

namespace qm {

Q_LOGGING_CATEGORY(lcAttentionCentre, "AttentionCenterService")

const QLoggingCategory& attentionCentreLog() { return lcAttentionCentre(); }

namespace {

QCoro::Task<> noBadge(qint64) { co_return; }

void logRefreshFailure(std::exception_ptr failure)
{
    qCDebug(lcAttentionCentre).noquote()
        << QStringLiteral("Attention refresh failed; keeping the last answer: ") + failureText(failure);
}

} // namespace

struct AttentionCenterService::State
{
    std::shared_ptr<AttentionService> attention;
    BadgeSetter badge;
    qint64 generation = 0;
    Rx<std::optional<AttentionSnapshot>> snapshot;
};

namespace {

using CentreState = AttentionCenterService::State;

QCoro::Task<> refreshCentre(std::shared_ptr<CentreState> state)
{
    const qint64 generation = state->generation;
    std::exception_ptr failure;
    try {
        std::optional<AttentionSnapshot> answer = co_await state->attention->fetch();
        if (state->generation != generation) co_return;
        const qint64 total = answer ? answer->total() : 0;
        state->snapshot.set(std::move(answer));
        co_await state->badge(total);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logRefreshFailure(failure);
}

QCoro::Task<> clearCentre(std::shared_ptr<CentreState> state)
{
    ++state->generation;
    state->snapshot.set(std::nullopt);
    co_await state->badge(0);
}

} // namespace

AttentionCenterService::AttentionCenterService(std::shared_ptr<AttentionService> attention, BadgeSetter badge)
    : _state(std::make_shared<State>())
{
    _state->attention = std::move(attention);
    _state->badge = badge ? std::move(badge) : BadgeSetter(noBadge);
}

AttentionCenterService::~AttentionCenterService() = default;

QCoro::Task<> AttentionCenterService::refresh() { return refreshCentre(_state); }

QCoro::Task<> AttentionCenterService::clear() { return clearCentre(_state); }

Rx<std::optional<AttentionSnapshot>>& AttentionCenterService::snapshot() { return _state->snapshot; }

const Rx<std::optional<AttentionSnapshot>>& AttentionCenterService::snapshot() const
{
    return _state->snapshot;
}

} // namespace qm
