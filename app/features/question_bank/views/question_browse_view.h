#pragma once
// QuestionBrowseView: "/home/space/:spaceId/course/:courseId/questions" over
// QuestionBrowseController: the trail down the course outline with the counts of the node stood
// on, its children as cards (amber when a topic is short of questions), the filters, and the
// questions filed there; "Write one" opens the compose screen, "Coverage" the coverage screen.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class QuestionBrowseController;

class QuestionBrowseView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionBrowseView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<QuestionBrowseController> _controller;
};

} // namespace qm
