#include "app/features/question_bank/widgets/question_edit_sheet.h"

#include "app/core/common/notice_service.h"
#include "app/core/markdown/passage_fold.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/features/question_bank/controllers/question_detail_controller.h"
#include "app/core/shared_ui/question_option_editors.h"
#include "platform/state/async.h"
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

// A multi-line box in its floating label; `editor` is what the sheet reads.
QMTextArea* sheetArea(const QString& key, const QString& label, const QString& text, int lines,
                      QPlainTextEdit** editor)
{
    QMTextArea* area = textAreaFor(key, label, text, lines);
    *editor = area->editor();
    return area;
}

QWidget* labelled(const QString& label, QWidget* field)
{
    auto* holder = new QWidget;
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::xxs));
    v->addWidget(pageText(label, pageHintStyle()));
    v->addWidget(field);
    return holder;
}

// One save attempt, bound to the controller: the sheet may be gone when it answers.
Job<> runEditSave(QuestionDetailController* c, QuestionEdit edit, bool approval,
                  std::function<void(EditOutcome)> done)
{
    const EditOutcome outcome = co_await c->save(std::move(edit));
    if (outcome == EditOutcome::saved)
        NoticeService::success(approval
                               ? QStringLiteral("Sent for approval. You'll be told when it's decided.")
                               : QStringLiteral("Question updated."));
    done(outcome);
}

} // namespace

QuestionEditSheet::QuestionEditSheet(std::shared_ptr<QuestionDetailController> controller,
                                     std::function<void()> close, QWidget* parent)
    : QWidget(parent), _controller(controller), _close(std::move(close))
{
    setObjectName(QStringLiteral("question-edit-sheet"));
    QuestionDetailController* c = controller.get();
    const qm::api::QuestionDetail question = c->question.peek().value_or(qm::api::QuestionDetail{});
    _approval = c->needsApproval.peek();
    _bank = question.bankId.has_value();
    _mcq = question.questionType == qm::api::QuestionDetailQuestionTypeEnum::MCQ;
    _mayMove = c->canMoveInPassage.peek();
    _place = question.stimulusPosition;
    _difficulty = question.difficulty ? QString::fromLatin1(qm::api::wireName(*question.difficulty))
                                      : QStringLiteral("MEDIUM");

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::s));
    v->addWidget(
        pageText(QStringLiteral("Edit question"), [](const AppTheme& t) { return t.textTheme.titleLarge; }));
    if (_approval)
        v->addWidget(
            pageText(QStringLiteral("This question is shared with other classes, so your change goes for "
                                             "approval. An admin or SME can fix it for every class, or your school "
                                             "can fix it for your class."),
                                    pageHintStyle(), QStringLiteral("edit-approval-line")));
    else if (_bank)
        v->addWidget(
            pageText(QStringLiteral("Editing a shared question creates your own private copy — it won't "
                                             "change what other spaces see."),
                                    pageHintStyle(), QStringLiteral("edit-copy-line")));

    if (const auto passage = c->passage.peek()) {
        std::optional<int> count;
        if (passage->questionIds) count = int(passage->questionIds->size());
        PassageFold::Options folded;
        folded.title = passage->title;
        folded.passage = passage->content.value_or(QString());
        folded.questions = count;
        auto* fold = new PassageFold(folded);
        fold->setObjectName(QStringLiteral("edit-passage"));
        v->addWidget(fold);
        if (_mayMove) {
            _inPassage =
                new QMCheckRow(QMCheckRow::Mark::switchAtEnd, QStringLiteral("Part of this passage"));
            _inPassage->setObjectName(QStringLiteral("edit-in-passage"));
            _inPassage->setCheckable(true);
            _inPassage->setChecked(true);
            _placeField = new QMTextField(QStringLiteral("Question number within the passage"));
            _placeField->setObjectName(QStringLiteral("edit-place"));
            _placeField->lineEdit()->setObjectName(QStringLiteral("edit-place-input"));
            _placeField->setKeyboardType(Qt::ImhDigitsOnly);
            _placeField->setText(_place ? QString::number(*_place + 1) : QString());
            connect(_inPassage, &QAbstractButton::toggled, _placeField, &QWidget::setVisible);
            v->addWidget(_inPassage);
            v->addWidget(_placeField);
        }
    }

    v->addWidget(sheetArea(QStringLiteral("edit-stem"), QStringLiteral("Stem (Markdown)"),
                           question.stem.value_or(QString()), 5, &_stem));

    auto* difficulty = new QMDropdown(QStringLiteral("Difficulty"));
    difficulty->setObjectName(QStringLiteral("edit-difficulty"));
    difficulty->setOptions({{QStringLiteral("EASY"), QStringLiteral("Easy")},
                             {QStringLiteral("MEDIUM"), QStringLiteral("Medium")},
                              {QStringLiteral("HARD"), QStringLiteral("Hard")}});
    difficulty->setCurrent(_difficulty);
    difficulty->onChosen = [this](const QString& value) {
        if (!value.isEmpty()) _difficulty = value;
    };
    v->addWidget(labelled(QStringLiteral("Difficulty"), difficulty));

    if (_mcq) {
        _options = new QuestionOptionEditors(editableOptionsOf(question.options));
        v->addWidget(_options);
    } else {
        const QString label = question.questionType == qm::api::QuestionDetailQuestionTypeEnum::THEORY
            ? QStringLiteral("Model answer / rubric (Markdown)")
            : QStringLiteral("Correct answer (Markdown)");
        v->addWidget(sheetArea(QStringLiteral("edit-answer"), label, question.correctAnswer.value_or(QString()), 4,
                               &_answer));
    }
    v->addWidget(sheetArea(QStringLiteral("edit-explanation"), QStringLiteral("Explanation (Markdown)"),
                           question.explanation.value_or(QString()), 4, &_explanation));

    _save = new QMButton(_approval ? QStringLiteral("Send for approval")
                                   : QStringLiteral("Save"), [this] { save(); });
    _save->setObjectName(QStringLiteral("edit-save"));
    _save->setFullWidth(true);
    bindBusy(_save, [c] { return c->busy(); });
    v->addWidget(_save);
}

void QuestionEditSheet::save()
{
    auto controller = _controller.lock();
    if (!controller || controller->busy.peek()) return;
    QuestionEdit edit;
    edit.stem = _stem->toPlainText().trimmed();
    edit.difficulty = _difficulty;
    edit.explanation = _explanation->toPlainText().trimmed();
    if (!_mcq && _answer) edit.correctAnswer = _answer->toPlainText().trimmed();
    if (_mcq && _options) edit.options = optionRequestsOf(_options->options());
    if (_mayMove && _inPassage) {
        if (!_inPassage->isChecked())
            edit.removeFromPassage = true;
        else if (_placeField)
            edit.stimulusPosition = QuestionDetailController::placeChange(_placeField->text(), _place);
    }
    QPointer<QWidget> self(this);
    auto done = [self, this, weak = _controller](EditOutcome outcome) {
        if (!self) return;
        if (outcome == EditOutcome::saved) {
            _close();
            return;
        }
        if (outcome == EditOutcome::failed) {
            // The notice says why; the sheet stays with the edits, so nothing typed is lost.
            auto c = weak.lock();
            const QString message =
                c && c->error.peek() ? *c->error.peek() : QStringLiteral("Could not save changes.");
            NoticeService::error(message);
        }
    };
    controller->launch(runEditSave(controller.get(), std::move(edit), _approval, done));
}

void showQuestionEditSheet(std::shared_ptr<QuestionDetailController> controller)
{
    if (!controller || !controller->question.peek()) return;
    auto shown = showBottomSheet<bool>([controller](OverlayResult<bool> done) -> QWidget* {
        return new QMSheetBody(new QuestionEditSheet(controller, [done] { done.finish(true); }), true);
    });
    detach(std::move(shown), QStringLiteral("the question edit sheet"));
}

} // namespace qm
