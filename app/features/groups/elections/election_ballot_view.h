#pragma once
// ElectionBallotView: the ballot of one election ("/home/election/:electionId"), drawn from
// ElectionBallotController: the round's banner, the electorate, standing, the candidates with
// their votes and a "Vote" each, the eliminated, and "Close round & tally votes".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ElectionBallotController;

class ElectionBallotView : public QWidget
{
    Q_OBJECT
public:
    explicit ElectionBallotView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ElectionBallotController> _controller;
};

} // namespace qm
