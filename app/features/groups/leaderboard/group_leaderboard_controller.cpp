#include "app/features/groups/leaderboard/group_leaderboard_controller.h"

#include "app/core/organisation/groups/leaderboard_service.h"
#include "quillmere_api_client/src/api_exceptions.h"

namespace qm {

namespace {

QCoro::Task<GroupLeaderboardController::Board> boardFetch(std::shared_ptr<LeaderboardService> leaderboard,
                                                          QString groupId, CachePolicy policy)
{
    GroupLeaderboardController::Board board;
    try {
        DecodedPage<qm::api::LeaderboardEntryDto> page =
            co_await leaderboard->getLeaderboard(groupId, policy);
        board.entries = std::move(page.items);
    } catch (const qm::api::ApiException& e) {
        if (e.statusCode() != 403) throw;
        board.unavailable = true; // hidden from this user: shown as such, not as a failure
    }
    co_return board;
}

} // namespace

GroupLeaderboardController::GroupLeaderboardController(std::shared_ptr<LeaderboardService> leaderboard,
                                                       QString id, ServiceRegistry* registry, Clock* clock)
    : groupId(std::move(id)),
      board(
          *this, [this](CachePolicy policy) { return fetch(policy); }, clock),
      _leaderboard(std::move(leaderboard)),
      _registry(registry)
{}

void GroupLeaderboardController::onInit()
{
    board.watchResumes(_registry);
    board.start();
}

QCoro::Task<GroupLeaderboardController::Board> GroupLeaderboardController::fetch(CachePolicy policy)
{
    return boardFetch(_leaderboard, groupId, policy);
}

} // namespace qm
