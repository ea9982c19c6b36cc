#include "app/features/question_bank/views/question_detail_view.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/passage_fold.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/flag_question_sheet.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/shared_ui/remove_question_dialog.h"
#include "app/core/widgets/value_words.h"
#include "app/features/question_bank/controllers/question_detail_controller.h"
#include "app/features/question_bank/question_labels.h"
#include "app/features/question_bank/widgets/passage_editor.h"
#include "app/features/question_bank/widgets/question_edit_sheet.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "theme/app_theme.h"
#include "theme/qm_tag_colors.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_status_chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

using QuestionDetailWeak = std::weak_ptr<QuestionDetailController>;

void clearDetailLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        if (QLayout* inner = item->layout()) clearDetailLayout(inner);
        delete item;
    }
}

Job<> editPassageJob(QuestionDetailController* c)
{
    const auto passage = c->passage.peek();
    auto shown = showPassageEditor(QStringLiteral("Edit passage"),
                                                  passage ? passage->content.value_or(QString()) : QString(),
                                                  passage ? passage->title : std::nullopt);
    const auto draft = co_await std::move(shown);
    if (!draft) co_return;
    co_await c->updatePassage(draft->content, draft->title.value_or(QString()));
}

Job<> removeJob(QuestionDetailController* c)
{
    const auto question = c->question.peek();
    if (!question) co_return;
    auto asked = confirmRemoveQuestion(question->bankId.has_value());
    if (!co_await std::move(asked)) co_return;
    co_await c->remove();
}

Job<> flagJob(QuestionDetailController* c, FlagSubmission submission, FlagReply reply)
{
    const bool sent = co_await c->flag(std::move(submission));
    if (sent)
        reply(std::nullopt);
    else
        reply(c->error.peek().value_or(QStringLiteral("Could not submit flag.")));
}

void openFlagSheet(const QuestionDetailWeak& weak)
{
    auto c = weak.lock();
    if (!c) return;
    FlagSheetRequest request;
    request.options = c->disputeSheetOptions();
    request.title =
        request.options ? QStringLiteral("Dispute this question") : QStringLiteral("Flag this question");
    request.footnote = c->disputeFootnote();
    request.submit = [weak](FlagSubmission submission, FlagReply reply) {
        auto held = weak.lock();
        if (!held) {
            reply(QStringLiteral("Could not submit flag."));
            return;
        }
        held->launch(flagJob(held.get(), std::move(submission), std::move(reply)));
    };
    showFlagQuestionSheet(std::move(request));
}

QWidget* chipRow(const qm::api::QuestionDetail& q)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("question-chips"));
    auto* flow = new QMFlowLayout(row);
    flow->setContentsMargins(0, 0, 0, 0);
    if (q.questionType)
        flow->addWidget(
            new QMStatusChip(words(questionTypeWords(), q.questionType), QMStatusTone::neutral));
    if (q.difficulty)
        flow->addWidget(
            new QMStatusChip(words(difficultyWords(), q.difficulty), QMStatusTone::info));
    if (q.pool == QStringLiteral("EXAM")) {
        auto* exam = new QMStatusChip(QStringLiteral("Exam only"), QMStatusTone::caution);
        exam->setObjectName(QStringLiteral("question-exam-chip"));
        flow->addWidget(new QMIconView(QMIconKind::lock, 14, QColor()));
        flow->addWidget(exam);
    }
    return row;
}

QWidget* optionsPart(const qm::api::QuestionDetail& q)
{
    const auto options = q.options.value_or(std::vector<qm::api::QuestionOptionDto>{});
    if (options.empty()) return nullptr;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("question-options"));
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::s));
    v->addWidget(pageText(QStringLiteral("Options"), pageTitleStyle()));
    int n = 0;
    for (const auto& option : options) {
        const bool correct = option.isCorrect.value_or(false);
        auto* mark =
            correct
                ? new QMIconView(QMIconKind::checkCircleFilled, 20, QMIconView::ThemeColor(questionGreen))
                : new QMIconView(QMIconKind::radioEmpty, 20, QMIconView::ThemeColor([](const AppTheme& t) {
                                     return QMTagColorsOf::secondaryText(t);
                                 }));
        mark->setObjectName(QStringLiteral("question-option-mark-%1").arg(n));
        mark->setAccessibleName(correct ? QStringLiteral("Correct") : QStringLiteral("Not correct"));
        auto* body = new MarkdownV1View(option.body.value_or(QString()));
        body->setObjectName(QStringLiteral("question-option-%1").arg(n++));
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::s));
        h->addWidget(mark, 0, Qt::AlignTop);
        h->addWidget(body, 1);
        v->addWidget(row);
    }
    return holder;
}

} // namespace

QuestionDetailView::QuestionDetailView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<QuestionDetailController>(route, route.param(QStringLiteral("questionId"))))
{
    setObjectName(QStringLiteral("question-detail-screen"));
    QuestionDetailController* c = _controller.get();
    QuestionDetailWeak weak = _controller;
    auto* flag = screenAction(
        QMIconKind::flag, QStringLiteral("Flag question"), QStringLiteral("question-flag"),
                                                                          [weak] { openFlagSheet(weak); });
    auto* edit = screenAction(QMIconKind::edit, QStringLiteral("Edit question"),
                                                                   QStringLiteral("question-edit"), [weak] {
                                                                       if (auto held = weak.lock())
                                                                           showQuestionEditSheet(held);
                                                                   });
    auto* remove =
        screenAction(QMIconKind::minusCircle, QStringLiteral("Remove question"),
                                                                 QStringLiteral("question-remove"), [weak] {
                                                                     if (auto held = weak.lock())
                                                                         held->launch(removeJob(held.get()));
                                                                 });
    auto* page = new ScreenPage(QStringLiteral("question"),
                                {.title = QStringLiteral("Question"),
                                 .actions = {flag, edit, remove},
                                 .retry = [weak] {
                                     if (auto held = weak.lock()) held->launch(held->load());
                                 },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .gap = Space::m,
                                 .names = {.list = QStringLiteral("question-content")}},
                                this);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (!c->question() && c->error()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });

    // The passage: rebuilt when it changes (a save of it, a load).
    auto* passageHolder = new QWidget;
    auto* pv = new QVBoxLayout(passageHolder);
    pv->setContentsMargins(0, 0, 0, 0);
    autorun(passageHolder, [c, weak, pv, passageHolder] {
        const auto passage = c->passage();
        const bool editable = c->canEditPassage();
        clearDetailLayout(pv);
        passageHolder->setVisible(passage.has_value());
        if (!passage) return;
        PassageFold::Options folded;
        folded.title = passage->title;
        folded.passage = passage->content.value_or(QString());
        if (passage->questionIds) folded.questions = int(passage->questionIds->size());
        if (editable)
            folded.action = PassageFold::Action{QStringLiteral("Edit passage"), [weak] {
                                                    if (auto held = weak.lock())
                                                        held->launch(editPassageJob(held.get()));
                                                }};
        auto* fold = new PassageFold(folded);
        fold->setObjectName(QStringLiteral("question-passage"));
        pv->addWidget(fold);
    });
    page->column()->addWidget(passageHolder);

    auto* reserve = new QMCheckRow(
        QMCheckRow::Mark::switchAtEnd,
        QStringLiteral("Exam only"),
                       QStringLiteral("New practice tests never draw it. It returns to practice once an "
                                                  "exam that used it is closed."));
    reserve->setObjectName(QStringLiteral("question-exam-only"));
    bindChecked(reserve, c->isReserved, [weak](bool on) {
        if (auto held = weak.lock()) held->launch(held->setReserved(on));
    });
    bindEnabled(reserve, [c] { return !c->busy(); });
    bindVisible(reserve, [c] { return c->canReserve(); });

    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(px(Space::m));
    auto* chips = new QWidget;
    auto* cv = new QVBoxLayout(chips);
    cv->setContentsMargins(0, 0, 0, 0);
    auto* stem = new MarkdownV1View;
    stem->setObjectName(QStringLiteral("question-stem"));
    bindProperty(stem, &MarkdownV1View::setSource, [c]() -> QString {
        return c->question() ? c->question()->stem.value_or(QString()) : QString();
    });
    auto* rest = new QWidget;
    auto* rv = new QVBoxLayout(rest);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(px(Space::m));
    autorun(body, [c, cv, rv] {
        const auto question = c->question();
        clearDetailLayout(cv);
        clearDetailLayout(rv);
        if (!question) return;
        cv->addWidget(chipRow(*question));
        if (QWidget* options = optionsPart(*question)) rv->addWidget(options);
        const QString explanation = question->explanation.value_or(QString());
        if (!explanation.trimmed().isEmpty()) {
            rv->addWidget(pageText(QStringLiteral("Explanation"), pageTitleStyle()));
            auto* why = new MarkdownV1View(explanation);
            why->setObjectName(QStringLiteral("question-explanation"));
            rv->addWidget(why);
        }
    });
    bv->addWidget(chips);
    bv->addWidget(reserve);
    bv->addWidget(stem);
    bv->addWidget(rest);
    auto* card = new QMCard(body, 16);
    card->setObjectName(QStringLiteral("question-card"));
    bindVisible(card, [c] { return c->question().has_value(); });
    page->column()->addWidget(card);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
