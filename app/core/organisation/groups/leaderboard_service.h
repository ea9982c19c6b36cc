#pragma once
// LeaderboardService: a group's leaderboard, the first page of 20 entries.
//
//   auto board = co_await registry.find<qm::LeaderboardService>()->getLeaderboard(groupId);
//
// UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/leaderboard_api.h"
#include "quillmere_api_client/model/leaderboard_entry_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace qm {

class LeaderboardService
{
public:
    static constexpr qint64 pageSize = 20;

    explicit LeaderboardService(std::shared_ptr<qm::api::LeaderboardApi> api);

    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::LeaderboardEntryDto>>
    getLeaderboard(QString groupId, CachePolicy policy = CachePolicy::standard);

private:
    std::shared_ptr<qm::api::LeaderboardApi> _api;
};

} // namespace qm
