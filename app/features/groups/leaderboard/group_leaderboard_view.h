#pragma once
// GroupLeaderboardView: a group's leaderboard, one card per entry in the server's order: rank,
// picture, name and scored attempts, average.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GroupLeaderboardController;

class GroupLeaderboardView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupLeaderboardView(const RouteContext& route, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<GroupLeaderboardController> _controller;
};

} // namespace qm
