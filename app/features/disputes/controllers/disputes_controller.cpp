#include "app/features/disputes/controllers/disputes_controller.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/navigation/routes.h"
#include "platform/state/overlays.h"

namespace qm {

DisputesController::DisputesController(Deps deps) : _deps(std::move(deps)) {}

void DisputesController::onInit() { reload(); }

DisputesController::Items DisputesController::items() const
{
    const auto* shown = list().get();
    return shown ? *shown : Items{};
}

namespace {

QCoro::Task<DisputesController::Items> mine(std::shared_ptr<DisputeService> service, qint64 wanted,
                                            std::shared_ptr<qint64> totalOut)
{
    auto page = co_await service->listMine(wanted);
    *totalOut = std::max<qint64>(page.total, qint64(page.items.size()));
    co_return std::move(page.items);
}

} // namespace

Job<> DisputesController::load()
{
    auto service = _deps.disputes;
    const qint64 wanted = size.peek();
    auto totalOut = std::make_shared<qint64>(0);
    auto run = list.run([service, wanted, totalOut] { return mine(service, wanted, totalOut); });
    if (co_await std::move(run) == LoadOutcome::loaded) total.set(*totalOut);
}

Job<> DisputesController::loadMore()
{
    if (loadingMore.peek() || list.running()) co_return;
    loadingMore.set(true);
    size.set(size.peek() + DisputeService::pageSize);
    auto again = load();
    co_await std::move(again);
    loadingMore.set(false);
}

std::optional<qm::api::DisputeSummary> DisputesController::find(const QString& id) const
{
    for (const auto& d : items())
        if (d.id == id) return d;
    return std::nullopt;
}

void DisputesController::replace(const qm::api::DisputeSummary& dispute)
{
    Items now = items();
    for (auto& d : now)
        if (d.id == dispute.id) d = dispute;
    list.setValue(std::move(now));
}

Job<> DisputesController::vote(QString disputeId, bool agree)
{
    const auto dispute = find(disputeId);
    if (!dispute || !dispute->questionId) co_return;
    if (!busy.begin(disputeId)) co_return;
    BusyScope scope(busy, disputeId);
    auto disputes = _deps.disputes;
    const QString questionId = *dispute->questionId;
    auto sent = sendOrTell(
        [disputes, questionId, disputeId, agree] { return disputes->vote(questionId, disputeId, agree); });
    const std::optional<qm::api::FlagSummary> flag = co_await std::move(sent);
    if (!flag) co_return;
    auto current = find(disputeId).value_or(*dispute);
    if (flag->status) {
        qm::api::DisputeSummaryStatusEnum status;
        if (qm::api::fromWire(QString::fromLatin1(qm::api::wireName(*flag->status)), status))
            current.status = status;
    }
    current.agrees = flag->agrees;
    current.disagrees = flag->disagrees;
    current.myVote = flag->myVote;
    current.canVote = flag->canVote;
    replace(current);
}

Job<> DisputesController::answerRuling(QString disputeId,
                                       std::function<QCoro::Task<qm::api::DisputeSummary>(QString)> send,
                                       QString done)
{
    if (disputeId.isEmpty() || !busy.begin(disputeId)) co_return;
    BusyScope scope(busy, disputeId);
    auto sent = sendOrTell([send, disputeId] { return send(disputeId); });
    const std::optional<qm::api::DisputeSummary> answer = co_await std::move(sent);
    if (!answer) co_return;
    replace(*answer);
    showNotice(done, NoticeKind::Success);
}

Job<> DisputesController::accept(QString disputeId)
{
    auto disputes = _deps.disputes;
    return answerRuling(
        std::move(disputeId), [disputes](QString id) { return disputes->acceptTutorRuling(std::move(id)); },
        QStringLiteral("You accepted your tutor's ruling."));
}

Job<> DisputesController::escalate(QString disputeId)
{
    auto disputes = _deps.disputes;
    return answerRuling(
        std::move(disputeId), [disputes](QString id) { return disputes->escalateDispute(std::move(id)); },
        QStringLiteral("Sent to a subject expert."));
}

void DisputesController::openThread(const QString& disputeId)
{
    if (disputeId.isEmpty() || !_deps.toNamed) return;
    _deps.toNamed(Routes::disputeThreadPath(disputeId));
}

} // namespace qm
