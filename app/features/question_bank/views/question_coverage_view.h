#pragma once
// QuestionCoverageView: "/home/space/:spaceId/course/:courseId/questions/coverage" over
// QuestionCoverageController: the course's totals, the floors and goals, the exam reserve,
// "Short only", and one card per knowledge point with its three bands against the floor.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class QuestionCoverageController;

class QuestionCoverageView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionCoverageView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<QuestionCoverageController> _controller;
};

} // namespace qm
