#pragma once
// QuestionComposeView: the "New question" screen of
// "/home/space/:spaceId/course/:courseId/questions/new" over QuestionComposeController: a paste
// box (or, while a paste is reviewed, its queue bar), the passage the question belongs to, one
// editor for the question, its four options and its explanation with a markup toolbar and a
// live preview, the similar questions, the correct option, the topic, the library offer and the
// save bar. Only the paste box and the passage dialog keep state of their own.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class QuestionComposeController;

class QuestionComposeView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionComposeView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<QuestionComposeController> _controller;
};

} // namespace qm
