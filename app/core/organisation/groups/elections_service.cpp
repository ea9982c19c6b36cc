#include "app/core/organisation/groups/elections_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

ElectionsService::ElectionsService(std::shared_ptr<qm::api::ElectionsApi> api) : _api(std::move(api)) {}

QCoro::Task<qm::api::ElectionDetail> ElectionsService::getElection(QString electionId, CachePolicy policy)
{
    const auto answer =
        co_await _api->apiV1ElectionsElectionIdGet(std::move(electionId), withCachePolicy(policy));
    co_return requiredBody(answer, "election");
}

QCoro::Task<std::optional<qm::api::ElectionDetail>>
ElectionsService::getActiveGroupElection(QString groupId, CachePolicy policy)
{
    const auto answer =
        co_await _api->apiV1GroupsGroupIdElectionsActiveGet(std::move(groupId), withCachePolicy(policy));
    co_return answer.value;
}

QCoro::Task<qm::api::ElectionDetail> ElectionsService::openGroupElection(QString groupId)
{
    const auto answer = co_await _api->apiV1GroupsGroupIdElectionsPost(std::move(groupId));
    co_return requiredBody(answer, "election");
}

QCoro::Task<qm::api::ElectionDetail> ElectionsService::nominate(QString electionId)
{
    const auto answer = co_await _api->apiV1ElectionsElectionIdNomineesPost(std::move(electionId));
    co_return requiredBody(answer, "election");
}

QCoro::Task<qm::api::ElectionDetail> ElectionsService::vote(QString electionId, QString nomineeUserId)
{
    qm::api::VoteRequest body;
    body.nomineeUserId = std::move(nomineeUserId);
    const auto answer =
        co_await _api->apiV1ElectionsElectionIdVotesPost(std::move(electionId), std::move(body));
    co_return requiredBody(answer, "election");
}

QCoro::Task<qm::api::ElectionDetail> ElectionsService::tally(QString electionId)
{
    const auto answer = co_await _api->apiV1ElectionsElectionIdTallyPost(std::move(electionId));
    co_return requiredBody(answer, "election");
}

QCoro::Task<qm::api::RecallStatusDto> ElectionsService::getGroupRecallStatus(QString groupId,
                                                                             CachePolicy policy)
{
    const auto answer =
        co_await _api->apiV1GroupsGroupIdRecallGet(std::move(groupId), withCachePolicy(policy));
    co_return requiredBody(answer, "recall status");
}

QCoro::Task<qm::api::RecallStatusDto> ElectionsService::signGroupRecall(QString groupId)
{
    const auto answer = co_await _api->apiV1GroupsGroupIdRecallPost(std::move(groupId));
    co_return requiredBody(answer, "recall status");
}

} // namespace qm
