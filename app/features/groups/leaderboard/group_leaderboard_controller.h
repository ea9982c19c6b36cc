#pragma once
// GroupLeaderboardController: a group's leaderboard ("/home/group/:groupId/leaderboard"), saved
// copy first. The server decides who may see it: a 403 is not an error but `unavailable`, and
// empties what was shown. UI thread only.
#include "app/core/http/page_decoding.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/leaderboard_entry_dto.h"

#include <QString>

#include <memory>
#include <vector>

namespace qm {

class LeaderboardService;
class ServiceRegistry;

class GroupLeaderboardController : public Controller
{
    Q_OBJECT
public:
    // An answer of the board: its entries, or refused to this user.
    struct Board
    {
        std::vector<qm::api::LeaderboardEntryDto> entries;
        bool unavailable = false;
        bool operator==(const Board&) const = default;
    };

    GroupLeaderboardController(std::shared_ptr<LeaderboardService> leaderboard, QString groupId,
                               ServiceRegistry* registry = nullptr, Clock* clock = nullptr);

    const QString groupId;
    SavedFirst<Board> board;
    Computed<bool> loading{[this] { return board().loading; }};
    Computed<bool> unavailable{[this] { return board().value && board().value->unavailable; }};
    Computed<std::vector<qm::api::LeaderboardEntryDto>> entries{[this] {
        return board().value ? board().value->entries : std::vector<qm::api::LeaderboardEntryDto>{};
    }};
    Computed<std::optional<QString>> error{[this]() -> std::optional<QString> {
        if (!board().error) return std::nullopt;
        return board().error->message;
    }};

    void onInit() override;
    void onShown() { board.onShown(); }
    void reload() { board.start(); }

private:
    QCoro::Task<Board> fetch(CachePolicy policy);

    std::shared_ptr<LeaderboardService> _leaderboard;
    ServiceRegistry* _registry;
};

} // namespace qm
