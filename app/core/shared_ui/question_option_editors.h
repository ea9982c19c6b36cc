#pragma once
// The editable options of a multiple-choice question: per option a radio naming its letter, which
// marks the correct one, a text field and a remove button, then "Add option". The question edit
// sheet, the question fix editor and the tutor's dispute edit use it, so the three read alike.
//
//   auto* editors = new qm::QuestionOptionEditors(qm::editableOptionsOf(question.options));
//   std::vector<qm::EditableQuestionOption> now = editors->options();
//
// Removing is offered from three options up ("An MCQ needs at least two options" below that);
// removing the correct option makes the option now first the correct one. Several options marked
// correct show the first of them chosen; choosing one marks it alone. With `Rows::fixed` the
// options stay as given (no remove buttons, no "Add option"), and `letters` may name them as the
// question already does; a letter not given follows the row's place ("A", "B", … "AA" past "Z").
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
    enum class Rows { open, fixed };
    struct Shape
    {
        Rows rows = Rows::open;
        std::vector<std::optional<QString>> letters; // per row; none: by its place
    };

    explicit QuestionOptionEditors(std::vector<EditableQuestionOption> options, QWidget* parent = nullptr);
    QuestionOptionEditors(std::vector<EditableQuestionOption> options, Shape shape, QWidget* parent = nullptr);

    const std::vector<EditableQuestionOption>& options() const { return _options; }
    // The letter the row at `index` shows.
    QString letter(std::size_t index) const;
    // Runs after every change of a text, of the correct option or of the rows.
    std::function<void()> onChanged;

private:
    void rebuild();

    std::vector<EditableQuestionOption> _options;
    Shape _shape;
    QVBoxLayout* _rows = nullptr;
};

} // namespace qm
