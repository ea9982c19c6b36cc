#pragma once
// The editable options of a multiple-choice question: per option a radio for the correct one, a
// text field and a remove button, then "Add option". The edit sheet and the fix editor use it.
//
//   auto* editors = new qm::QuestionOptionEditors(qm::editableOptionsOf(question.options));
//   std::vector<qm::EditableQuestionOption> now = editors->options();
//
// Removing is offered from three options up ("An MCQ needs at least two options" below that);
// removing the correct option makes the option now first the correct one. Several options marked
// correct show the first of them chosen; choosing one marks it alone.
#include "quillmere_api_client/model/question_option_dto.h"
#include "quillmere_api_client/model/update_question_option_request.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace qm {

struct EditableQuestionOption
{
    std::optional<QString> id; // none for an option added here
    QString text;
    bool correct = false;
    bool operator==(const EditableQuestionOption&) const = default;
};

// One per option in order; with `markFirst`, the first is marked correct when none is.
std::vector<EditableQuestionOption>
editableOptionsOf(const std::optional<std::vector<qm::api::QuestionOptionDto>>& options,
                  bool markFirst = true);
// The options as an update sends them: id, trimmed body, correct flag, position; never a label.
std::vector<qm::api::UpdateQuestionOptionRequest>
optionRequestsOf(const std::vector<EditableQuestionOption>& options);
// Removes the option at `index`; a removed correct option passes its mark to the first.
void removeEditableOption(std::vector<EditableQuestionOption>& options, std::size_t index);

class QuestionOptionEditors : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionOptionEditors(std::vector<EditableQuestionOption> options, QWidget* parent = nullptr);

    const std::vector<EditableQuestionOption>& options() const { return _options; }
    std::function<void()> onChanged;

private:
    void rebuild();

    std::vector<EditableQuestionOption> _options;
    QVBoxLayout* _rows = nullptr;
};

} // namespace qm
