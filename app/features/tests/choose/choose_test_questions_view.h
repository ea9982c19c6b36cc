#pragma once
// ChooseTestQuestionsView: the page "/home/choose-test-questions": the paper being put together
// (the chosen questions in order, with their history), why a paper may come out short, the
// actions that suggest, add, swap, reorder, remove and clear questions, and the button that
// creates the test or saves the edited questions. "Add questions" opens a bottom sheet of the
// scope's candidates.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ChooseTestQuestionsController;

class ChooseTestQuestionsView : public QWidget
{
    Q_OBJECT
public:
    explicit ChooseTestQuestionsView(const RouteContext& route, QWidget* parent = nullptr);

    // Opens the candidates sheet (what "Add questions" does).
    void openCandidates();

private:
    std::shared_ptr<ChooseTestQuestionsController> _controller;
};

} // namespace qm
