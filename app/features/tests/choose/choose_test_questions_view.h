#pragma once
// ChooseTestQuestionsView: the page "/home/choose-test-questions": the paper being put together
// (the chosen questions in order, with their history), why a paper may come out short, the
// actions that suggest, add, swap, reorder, remove and clear questions, and the button that
// creates the test or saves the edited questions. "Add questions" opens a bottom sheet of the
// scope's candidates.
//
// A row's move, swap and remove buttons keep the keyboard where it was when the paper is drawn
// again: on the same button of the moved row (its other move button once the first is off),
// on the swapped row's swap button, and after a remove on the remove button of the row that
// took its place, else of the row before it, else on "Add questions" or "Suggest".
#include "platform/state/router.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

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
    // The buttons, by key, to give the keyboard focus to once the paper is drawn again.
    void keepFocusOn(std::vector<QString> keys);
    // Soon, once the rows drawn meanwhile are on screen.
    void restoreFocusSoon();
    void restoreFocus();

    std::shared_ptr<ChooseTestQuestionsController> _controller;
    std::vector<QString> _focusKeys;
};

} // namespace qm
