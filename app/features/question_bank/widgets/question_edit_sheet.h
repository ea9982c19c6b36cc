#pragma once
// The question edit sheet of the detail screen: the stem, difficulty, answer options (or the
// model answer), explanation and, for a question of the space's own in a passage, whether it
// stays there and at which place. Saving goes through QuestionDetailController::save: at once
// (after "Save for every class?" for a bank question) or as a proposed fix awaiting approval.
//
//   qm::showQuestionEditSheet(controller);   // completes at once; the sheet reports by notice
//
// A save that fails says why in an error notice and keeps the sheet open with the edits, so they
// can be sent again; a refused "Save for every class?" returns to the sheet without an error.
#include <QWidget>

#include <memory>

class QPlainTextEdit;

namespace qm {

class QMButton;
class QMCheckRow;
class QMDropdown;
class QMTextField;
class QuestionDetailController;
class QuestionOptionEditors;

class QuestionEditSheet : public QWidget
{
    Q_OBJECT
public:
    QuestionEditSheet(std::shared_ptr<QuestionDetailController> controller, std::function<void()> close,
                      QWidget* parent = nullptr);

private:
    void save();

    std::weak_ptr<QuestionDetailController> _controller;
    std::function<void()> _close;
    bool _approval = false;
    bool _bank = false;
    bool _mcq = false;
    bool _mayMove = false;
    std::optional<qint64> _place;
    QString _difficulty;
    QPlainTextEdit* _stem = nullptr;
    QPlainTextEdit* _answer = nullptr;
    QPlainTextEdit* _explanation = nullptr;
    QMCheckRow* _inPassage = nullptr;
    QMTextField* _placeField = nullptr;
    QuestionOptionEditors* _options = nullptr;
    QMButton* _save = nullptr;
};

void showQuestionEditSheet(std::shared_ptr<QuestionDetailController> controller);

} // namespace qm
