#pragma once
// ElectionBallotView: the ballot of one election ("/home/election/:electionId"), drawn from
// ElectionBallotController: the round's banner, the electorate, standing, the candidates with
// their votes and a "Vote" each, the eliminated, and "Close round & tally votes".
#include "platform/state/router.h"

#include "widgets/qm_label.h"

#include <QWidget>

#include <memory>

namespace qm {

class ElectionBallotController;

// A candidate's name on one line, cut with an ellipsis when it does not fit.
class BallotNameLabel : public QMLabel
{
    Q_OBJECT
public:
    BallotNameLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    // The text as drawn at the label's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

class ElectionBallotView : public QWidget
{
    Q_OBJECT
public:
    explicit ElectionBallotView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ElectionBallotController> _controller;
};

} // namespace qm
