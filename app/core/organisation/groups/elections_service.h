#pragma once
// ElectionsService: a group's coordinator elections and recalls, a thin layer over ElectionsApi.
//
//   auto elections = registry.find<qm::ElectionsService>();
//   std::optional<qm::api::ElectionDetail> active = co_await elections->getActiveGroupElection(groupId);
//   co_await elections->vote(electionId, nomineeId);
//
// Every answer needs a body except the active election's (nothing when there is none).
// UI thread only.
#include "app/core/cache/cache_policy.h"
#include "quillmere_api_client/api/elections_api.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ElectionsService
{
public:
    explicit ElectionsService(std::shared_ptr<qm::api::ElectionsApi> api);

    [[nodiscard]] QCoro::Task<qm::api::ElectionDetail>
    getElection(QString electionId, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::ElectionDetail>>
    getActiveGroupElection(QString groupId, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<qm::api::ElectionDetail> openGroupElection(QString groupId);
    [[nodiscard]] QCoro::Task<qm::api::ElectionDetail> nominate(QString electionId);
    [[nodiscard]] QCoro::Task<qm::api::ElectionDetail> vote(QString electionId, QString nomineeUserId);
    [[nodiscard]] QCoro::Task<qm::api::ElectionDetail> tally(QString electionId);
    [[nodiscard]] QCoro::Task<qm::api::RecallStatusDto>
    getGroupRecallStatus(QString groupId, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<qm::api::RecallStatusDto> signGroupRecall(QString groupId);

private:
    std::shared_ptr<qm::api::ElectionsApi> _api;
};

} // namespace qm
