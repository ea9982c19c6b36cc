#pragma once
// QuestionDetailView: "/home/questions/:questionId" over QuestionDetailController: the passage
// (with "Edit passage" where allowed), the type, difficulty and exam-only chips, the exam-only
// switch, the stem, the options with the correct one marked and the explanation; the app bar
// flags or disputes, edits and removes the question.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class QuestionDetailController;

class QuestionDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionDetailView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<QuestionDetailController> _controller;
};

} // namespace qm
