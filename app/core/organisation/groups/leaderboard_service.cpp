#include "app/core/organisation/groups/leaderboard_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

LeaderboardService::LeaderboardService(std::shared_ptr<qm::api::LeaderboardApi> api) : _api(std::move(api)) {}

QCoro::Task<DecodedPage<qm::api::LeaderboardEntryDto>> LeaderboardService::getLeaderboard(QString groupId,
                                                                                          CachePolicy policy)
{
    const auto answer = co_await _api->apiV1GroupsGroupIdLeaderboardGet(std::move(groupId), 0, pageSize,
                                                                        withCachePolicy(policy));
    co_return envelopePage<qm::api::LeaderboardEntryDto>(answer, "leaderboard page");
}

} // namespace qm
