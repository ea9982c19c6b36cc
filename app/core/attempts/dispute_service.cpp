#include "app/core/attempts/dispute_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

DisputeService::DisputeService(std::shared_ptr<qm::api::DisputesApi> disputes,
                               std::shared_ptr<qm::api::QuestionsApi> questions,
                               std::shared_ptr<qm::api::SMEsApi> experts)
    : _disputes(std::move(disputes)), _questions(std::move(questions)), _experts(std::move(experts))
{}

QCoro::Task<DecodedPage<qm::api::DisputeSummary>> DisputeService::listMine(qint64 size, QString status)
{
    auto call = _disputes->apiV1DisputesGet(std::move(status), size, qint64(0));
    const auto answer = co_await std::move(call);
    co_return envelopePage<qm::api::DisputeSummary>(answer, "dispute page");
}

QCoro::Task<qm::api::ClassDisputePageDto> DisputeService::classDisputes(QString spaceId, qint64 size,
                                                                        qint64 page, QString status)
{
    auto call = _questions->listClassDisputes(std::move(spaceId), std::move(status), page, size);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "class dispute page");
}

QCoro::Task<qm::api::DisputeMessagePageDto> DisputeService::messages(QString disputeId, qint64 page)
{
    auto call = _questions->listDisputeMessages(std::move(disputeId), page, pageSize);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "dispute message page");
}

QCoro::Task<qm::api::DisputeMessageDto> DisputeService::postMessage(QString disputeId, QString body)
{
    qm::api::CreateDisputeMessageRequest request;
    request.body = std::move(body);
    auto call = _questions->postDisputeMessage(std::move(disputeId), request);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "dispute message");
}

QCoro::Task<DecodedPage<qm::api::FlagSummary>> DisputeService::listForQuestion(QString questionId)
{
    auto call = _questions->apiV1QuestionsQuestionIdFlagsGet(std::move(questionId), qint64(0), pageSize);
    const auto answer = co_await std::move(call);
    co_return envelopePage<qm::api::FlagSummary>(answer, "flag page");
}

QCoro::Task<qm::api::FlagSummary> DisputeService::vote(QString questionId, QString flagId, bool agree)
{
    qm::api::FlagVoteRequest request;
    request.agree = agree;
    auto call = _questions->apiV1QuestionsQuestionIdFlagsFlagIdVotesPost(std::move(questionId),
                                                                         std::move(flagId), request);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "flag");
}

QCoro::Task<qm::api::DisputeSummary> DisputeService::escalateDispute(QString disputeId)
{
    auto call = _questions->escalateDispute(std::move(disputeId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "dispute");
}

QCoro::Task<qm::api::DisputeSummary> DisputeService::acceptTutorRuling(QString disputeId)
{
    auto call = _questions->acceptTutorRuling(std::move(disputeId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "dispute");
}

QCoro::Task<qm::api::TutorRulingResultDto> DisputeService::ruleAsTutor(QString disputeId,
                                                                       std::optional<QString> note,
                                                                       QString outcome, TutorRuling ruling)
{
    qm::api::TutorRulingRequest request;
    request.outcome = std::move(outcome);
    request.keyOptionId = std::move(ruling.keyOptionId);
    request.explanation = std::move(ruling.explanation);
    request.note = std::move(note);
    request.edit = std::move(ruling.edit);
    auto call = _questions->ruleAsTutor(std::move(disputeId), request);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "tutor ruling");
}

QCoro::Task<TutorQueue> DisputeService::tutorQueue(qint64 page, QString status)
{
    auto call = _questions->listMyTutorDisputes(std::move(status), page, pageSize);
    const auto answer = co_await std::move(call);
    TutorQueue queue;
    queue.items = pageItems(answer.value);
    queue.total = answer.value && answer.value->totalElements ? *answer.value->totalElements
                                                              : qint64(queue.items.size());
    co_return queue;
}

QCoro::Task<std::vector<qm::api::SmeQueueItem>> DisputeService::myQueue(std::optional<QString> questionId)
{
    auto call = _experts->apiV1SmesMeDisputesGet(true, std::move(questionId), qint64(0), pageSize);
    const auto answer = co_await std::move(call);
    co_return pageItems(answer.value);
}

QCoro::Task<> DisputeService::take(QString disputeId)
{
    auto call = _experts->apiV1SmesMeDisputesDisputeIdTakePost(std::move(disputeId));
    co_await std::move(call);
}

QCoro::Task<> DisputeService::letGo(QString disputeId)
{
    auto call = _experts->apiV1SmesMeDisputesDisputeIdTakeDelete(std::move(disputeId));
    co_await std::move(call);
}

} // namespace qm
