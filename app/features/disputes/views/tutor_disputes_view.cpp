#include "app/features/disputes/views/tutor_disputes_view.h"

#include "app/core/attempts/dispute_words.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/shared_ui/question_option_editors.h"
#include "app/core/shared_ui/queue_item_parts.h"
#include "app/core/shared_ui/tutor_ruling_banner.h"
#include "app/features/disputes/controllers/tutor_disputes_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qm {

namespace {

using qm::api::SmeQueueItem;

const QString kKeyPrefix = QStringLiteral("KEY:");

QWidget* rulingForm(TutorDisputesController* c, std::weak_ptr<TutorDisputesController> weak,
                    const SmeQueueItem& item)
{
    const QString id = item.id.value_or(QString());
    const auto options = item.options.value_or(std::vector<qm::api::QuestionOptionDto>{});
    const bool choice = item.questionType.value_or(QStringLiteral("MCQ")) == u"MCQ";
    const QString name = queueStudentName(item);
    const std::optional<QString> pick = item.proposedOptionId ? item.proposedOptionId : item.chosenOptionId;
    std::vector<QMRadioGroup::Option> choices;
    if (choice) {
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].isCorrect.value_or(false) || !options[i].id) continue;
            const QString letter = DisputeWords::optionLetter(options, i);
            QString label = QStringLiteral("The key should be ") + letter;
            if (pick && options[i].id == pick)
                label =
                    QStringLiteral("Agree with ") + name + QStringLiteral(": the key should be ") + letter;
            choices.push_back({kKeyPrefix + *options[i].id, label});
        }
    }
    choices.push_back({DisputeWords::keyStands, QStringLiteral("The key stands")});
    choices.push_back({DisputeWords::withdrawn, QStringLiteral("The question itself is faulty")});
    auto* radios = new QMRadioGroup(choices, QStringLiteral("ruling-") + id);
    radios->setObjectName(QStringLiteral("ruling-choice"));
    const RulingDraft draft = c->draftOf(id);
    if (draft.outcome == DisputeWords::keyChanged)
        radios->setCurrent(kKeyPrefix + draft.keyOptionId);
    else if (!draft.outcome.isEmpty())
        radios->setCurrent(draft.outcome);
    radios->onChosen = [weak, id](const QString& value) {
        auto p = weak.lock();
        if (!p) return;
        p->updateDraft(id, [&](RulingDraft& d) {
            if (value.startsWith(kKeyPrefix)) {
                d.outcome = DisputeWords::keyChanged;
                d.keyOptionId = value.mid(kKeyPrefix.size());
            } else {
                d.outcome = value;
                d.keyOptionId.clear();
            }
        });
    };
    auto* explanation = new QMTextField(QStringLiteral("Why is this option right? (required)"));
    explanation->setObjectName(QStringLiteral("ruling-explanation"));
    explanation->lineEdit()->setObjectName(QStringLiteral("ruling-explanation-input"));
    explanation->setText(draft.explanation);
    QObject::connect(explanation, &QMTextField::textChanged, explanation, [weak, id](const QString& text) {
        if (auto p = weak.lock()) p->updateDraft(id, [&](RulingDraft& d) { d.explanation = text; });
    });
    bindVisible(explanation, [c, id] { return c->draftOf(id).outcome == DisputeWords::keyChanged; });
    auto* note = new QMTextField(QStringLiteral("Note to the students (optional)"));
    note->setObjectName(QStringLiteral("ruling-note"));
    note->lineEdit()->setObjectName(QStringLiteral("ruling-note-input"));
    note->setText(draft.note);
    QObject::connect(note, &QMTextField::textChanged, note, [weak, id](const QString& text) {
        if (auto p = weak.lock()) p->updateDraft(id, [&](RulingDraft& d) { d.note = text; });
    });
    auto* problem = pageText(QString(), pageErrorStyle(), QStringLiteral("ruling-problem"));
    bindText(problem, [c, id]() -> QString {
        const auto& all = c->draftErrors();
        const auto found = all.find(id);
        return found == all.end() ? QString() : found->second;
    });
    bindVisible(problem, [c, id] { return c->draftErrors().count(id) > 0; });
    auto* send = pageButton(
        QStringLiteral("Send ruling"), QStringLiteral("ruling-send"),
                                                      [weak, id] {
                                                          if (auto p = weak.lock()) p->launch(p->rule(id));
                                                      },
                                                      true);
    send->setCompact(false); // the card's main action, full size
    bindBusy(
        send, [c, id] { return c->busy.has(id); }, [c, id] { return !c->draftOf(id).outcome.isEmpty(); });
    auto* edit = pageButton(QStringLiteral("Edit the question"), QStringLiteral("ruling-edit"), [weak, id] {
        if (auto p = weak.lock()) p->launch(p->edit(id));
    });
    bindEnabled(edit, [c, id] { return !c->busy.has(id); });
    QWidget* library = nullptr;
    if (item.libraryQuestion.value_or(true))
        library = pageText(
            QStringLiteral("This is a library question: a change waits for an SME's or admin's approval "
                                          "for every class."),
                           pageHintStyle());
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("ruling-form"));
    auto* v = new QVBoxLayout(form);
    v->setContentsMargins(0, 4, 0, 0);
    v->setSpacing(6);
    v->addWidget(pageText(QStringLiteral("Your ruling"), pageTitleStyle()));
    v->addWidget(radios);
    v->addWidget(explanation);
    v->addWidget(note);
    v->addWidget(problem);
    if (library) v->addWidget(library);
    v->addWidget(pageRow({send, edit}));
    return form;
}

QWidget* tutorCard(TutorDisputesController* c, std::weak_ptr<TutorDisputesController> weak,
                   const SmeQueueItem& item)
{
    const QString id = item.id.value_or(QString());
    QStringList where;
    if (item.courseLabel && !item.courseLabel->isEmpty()) where << *item.courseLabel;
    if (item.spaceName && !item.spaceName->isEmpty()) where << *item.spaceName;
    auto* title =
        pageText(where.join(QStringLiteral(" · ")), pageTitleStyle(), QStringLiteral("tutor-card-title"));
    QWidget* deadline = nullptr;
    const bool waiting = item.tutorStage == u"WITH_TUTOR";
    if (waiting && item.tutorDeadline) {
        const qint64 hours = std::max<qint64>(0, c->now().secsTo(item.tutorDeadline->toQDateTime()) / 3600);
        deadline = pageText(QString::number(hours) +
                            QStringLiteral("h left to rule, then it goes to an expert"), pageHintStyle(),
                                           QStringLiteral("tutor-card-deadline"));
    }
    QWidget* classmates = nullptr;
    const qint64 agree = item.classmatesAgree.value_or(0), disagree = item.classmatesDisagree.value_or(0);
    if (agree != 0 || disagree != 0)
        classmates =
            pageText(QStringLiteral("Classmates: ") + QString::number(agree) +
                                    QStringLiteral(" agree · ") + QString::number(disagree) +
                                                   QStringLiteral(" disagree"), pageHintStyle(),
                                                                  QStringLiteral("tutor-card-classmates"));
    QWidget* ruled = nullptr;
    if (item.tutorRuling)
        ruled = new TutorRulingBanner(
            DisputeWords::rulingSentence(QStringLiteral("You ruled:"), *item.tutorRuling), QMStatusTone::info,
                                         std::nullopt, item.tutorRuling->note);
    QWidget* messages = nullptr;
    const qint64 count = item.messageCount.value_or(0);
    if (c->messagesOn() && !id.isEmpty() && (item.canMessage.value_or(false) || count > 0))
        messages = pageRow({pageButton(
            count >= 1 ? QStringLiteral("Messages (") + QString::number(count) + QLatin1Char(')')
                       : QStringLiteral("Messages"), QStringLiteral("tutor-card-messages"), [weak, id] {
                             if (auto p = weak.lock()) p->openThread(id);
                         })});
    QWidget* form = waiting && item.canRule.value_or(true) ? rulingForm(c, weak, item) : nullptr;
    return pageCard({title, deadline, queueQuestionPart(item), queueStudentPart(item, c->now(), false),
                     classmates, queueOthersPart(item), ruled, messages, form},
                    QStringLiteral("tutor-dispute-") + id);
}

} // namespace

TutorDisputesView::TutorDisputesView(const RouteContext& route, QWidget* parent)
    : TutorDisputesView(findController<TutorDisputesController>(route), parent)
{}

TutorDisputesView::TutorDisputesView(std::shared_ptr<TutorDisputesController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("tutor-disputes-screen"));
    TutorDisputesController* c = _controller.get();
    std::weak_ptr<TutorDisputesController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("tutor-disputes"), {.title = QStringLiteral("Disputes to rule on"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::gavel, QString());
    page->bindEmptyText([c]() -> QString {
        return c->filter() == TutorDisputesController::ruledFilter
            ? QStringLiteral("You have not ruled on any dispute yet.")
            : QStringLiteral("Nothing to rule on. Well done.");
    });
    auto* filter = new QMSegmented({{TutorDisputesController::waitingFilter, QStringLiteral("To rule on")},
                                     {TutorDisputesController::ruledFilter, QStringLiteral("Ruled")}},
                                    QStringLiteral("tutor-disputes-filter"));
    filter->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->setFilter(value);
    };
    bindProperty(filter, &QMSegmented::setCurrent, c->filter);
    page->addHeader(pageRow({filter}));
    page->column()->addWidget(pageRows(cardList<SmeQueueItem>(
        [c] { return c->items(); }, [](const SmeQueueItem& item) { return item.id.value_or(QString()); },
        [c, weak](const SmeQueueItem& item) { return tutorCard(c, weak, item); })));
    page->bindMoreOf(c, weak);
    page->bindState([c] { return ScreenState::of(c->list(), c->items().empty()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

// --- The edit page -----------------------------------------------------------------------------

namespace {

// A box of the edit page, in its floating label, telling `set` what is typed.
QMTextArea* area(const QString& key, const QString& label, const QString& text, int lines,
                 std::function<void(const QString&)> set)
{
    QMTextArea* field = textAreaFor(key, label, text, lines);
    QObject::connect(field, &QMTextArea::textChanged, field, std::move(set));
    return field;
}

// Formatting for a text written in the question's markup: each chip wraps the selection in its
// marks (or puts an empty pair at the caret, the caret between them), so nobody has to know them.
QWidget* formatBar(QPlainTextEdit* editor, const QString& key)
{
    struct Mark
    {
        QString label;
        QString open;
        QString close;
    };
    static const std::vector<Mark> marks{{QStringLiteral("Bold"), QStringLiteral("**"), QStringLiteral("**")},
                                         {QStringLiteral("Italic"), QStringLiteral("*"), QStringLiteral("*")},
                                         {QStringLiteral("Maths"), QStringLiteral("$"), QStringLiteral("$")}};
    auto* bar = new QMChipSet(QMChipSet::Mode::actions, key);
    std::vector<QMChipSet::Option> options;
    for (const Mark& m : marks)
        options.push_back({m.label, m.label});
    bar->setOptions(options);
    QPointer<QPlainTextEdit> target(editor);
    bar->onPressed = [target](const QString& value) {
        if (!target) return;
        for (const Mark& m : marks) {
            if (m.label != value) continue;
            QTextCursor cursor = target->textCursor();
            const QString chosen = cursor.selectedText();
            const int start = cursor.selectionStart();
            cursor.insertText(m.open + chosen + m.close);
            if (chosen.isEmpty()) cursor.setPosition(start + int(m.open.size()));
            target->setTextCursor(cursor);
            target->setFocus(Qt::OtherFocusReason);
        }
    };
    return bar;
}

} // namespace

TutorDisputeEditView::TutorDisputeEditView(const RouteContext& route, QWidget* parent)
    : TutorDisputeEditView(
          findController<TutorDisputeEditController>(route, route.param(QStringLiteral("disputeId"))), parent)
{}

TutorDisputeEditView::TutorDisputeEditView(std::shared_ptr<TutorDisputeEditController> controller,
                                           QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    TutorDisputeEditController* c = _controller.get();
    std::weak_ptr<TutorDisputeEditController> weak = _controller;
    // The edit form in the page's centred column, as wide as the queue's cards.
    auto* page = new ScreenPage(QStringLiteral("tutor-dispute-edit"),
                                {.title = QStringLiteral("Edit the question"),
                                 .maxWidth = kScreenWideColumnWidth,
                                 .names = {.view = QStringLiteral("tutor-dispute-edit-screen"),
                                           .list = QStringLiteral("edit-scroll")}},
                                this);
    QVBoxLayout* v = page->column();
    if (!c->item) {
        v->addWidget(pageText(TutorDisputeEditController::missingItem, pageBodyStyle(),
                              QStringLiteral("edit-missing")));
        v->addWidget(pageRow({pageButton(QStringLiteral("Back"), QStringLiteral("edit-back"), [weak] {
            if (auto p = weak.lock()) p->back();
        })}));
        v->addStretch(1);
    } else {
        v->addWidget(area(QStringLiteral("edit-stem"), QStringLiteral("Question"), c->stem.peek(), 4,
                          [weak](const QString& text) {
                              if (auto p = weak.lock()) p->stem.set(text);
                          }));
        const auto bodies = c->optionBodies.peek();
        const auto options = c->item->options.value_or(std::vector<qm::api::QuestionOptionDto>{});
        if (!bodies.empty()) {
            // The question's own options, lettered as it names them, in the option editors the
            // question screens use; the edit keeps their number, so no row is added or removed.
            std::vector<EditableQuestionOption> editable;
            QuestionOptionEditors::Shape shape;
            shape.rows = QuestionOptionEditors::Rows::fixed;
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                const auto& given = i < options.size() ? options[i] : qm::api::QuestionOptionDto{};
                editable.push_back({given.id, bodies[i], int(i) == c->correctIndex.peek()});
                shape.letters.push_back(DisputeWords::optionLetter(options, i));
            }
            auto* editors = new QuestionOptionEditors(std::move(editable), std::move(shape));
            QPointer<QuestionOptionEditors> held(editors);
            editors->onChanged = [weak, held] {
                auto p = weak.lock();
                if (!p || !held) {
                    return;
                }
                std::vector<QString> texts;
                int correct = -1;
                const auto& now = held->options();
                for (std::size_t i = 0; i < now.size(); ++i) {
                    texts.push_back(now[i].text);
                    if (now[i].correct && correct < 0) {
                        correct = int(i);
                    }
                }
                p->optionBodies.set(std::move(texts));
                p->correctIndex.set(correct);
            };
            v->addWidget(editors);
        } else {
            v->addWidget(area(QStringLiteral("edit-answer"), QStringLiteral("Answer"), c->answer.peek(), 2,
                              [weak](const QString& text) {
                                  if (auto p = weak.lock()) p->answer.set(text);
                              }));
        }
        auto* explanation = area(QStringLiteral("edit-explanation"), QStringLiteral("Explanation"),
                                 c->explanation.peek(), 3, [weak](const QString& text) {
                                     if (auto p = weak.lock()) p->explanation.set(text);
                                 });
        v->addWidget(formatBar(explanation->editor(), QStringLiteral("edit-explanation-format")));
        v->addWidget(explanation);
        auto* note = new QMTextField(QStringLiteral("Note to the students (optional)"));
        note->setObjectName(QStringLiteral("edit-note"));
        note->lineEdit()->setObjectName(QStringLiteral("edit-note-input"));
        QObject::connect(note, &QMTextField::textChanged, note, [weak](const QString& text) {
            if (auto p = weak.lock()) p->note.set(text);
        });
        v->addWidget(note);
        auto* error = pageText(QString(), pageErrorStyle(), QStringLiteral("edit-error"));
        bindText(error, c->error);
        bindVisible(error, [c] { return !c->error().isEmpty(); });
        v->addWidget(error);
        // The form's one action, full width under it as on the other edit forms.
        auto* send = new QMButton(
            QStringLiteral("Send the edit"),
            [weak] {
                if (auto p = weak.lock()) p->launch(p->send());
            },
            QMButtonVariant::primary);
        send->setObjectName(QStringLiteral("edit-send"));
        send->setFullWidth(true);
        bindBusy(
            send, [c] { return c->sending(); }, [c] { return c->canSend(); });
        v->addWidget(send);
        v->addStretch(1);
    }
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
