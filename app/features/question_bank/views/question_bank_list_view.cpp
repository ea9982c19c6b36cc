#include "app/features/question_bank/views/question_bank_list_view.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/widgets/value_words.h"
#include "app/features/question_bank/controllers/question_bank_list_controller.h"
#include "app/features/question_bank/question_labels.h"
#include "app/core/screen/screen_page.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_status_chip.h"
#include "widgets/vet_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

// A filter label in words: the question's type, difficulty or vetting state, or a mark of its own.
// Open flags (raised by people who answered) read apart from the vetting state "Flagged for
// review" (raised by the automatic checks), which has a filter of its own.
QString bankLabelWords(const QString& label)
{
    static const WordTable marks{{{QStringLiteral("IMAGE"), QStringLiteral("With a picture")},
                                  {QStringLiteral("FLAGGED"), QStringLiteral("Has open flags")}}};
    for (const WordTable* table : {&questionTypeWords(), &difficultyWords(), &vettingStatusWords()})
        if (table->knows(label)) return (*table)(label);
    return marks(label);
}


QWidget* summaryCard(const std::weak_ptr<QuestionBankListController>& weak, const qm::api::QuestionSummary& q)
{
    auto* stem = new MarkdownV1View(q.stem.value_or(QString()));
    stem->setPlain(true);
    stem->setLineLimit(3);
    auto* chips = new QWidget;
    auto* flow = new QMFlowLayout(chips);
    flow->setContentsMargins(0, 0, 0, 0);
    if (q.questionType)
        flow->addWidget(new QMStatusChip(words(questionTypeWords(), q.questionType), QMStatusTone::neutral));
    if (q.difficulty)
        flow->addWidget(new QMStatusChip(words(difficultyWords(), q.difficulty), QMStatusTone::neutral));
    if (questionHasImage(q))
        flow->addWidget(new QMStatusChip(bankLabelWords(QStringLiteral("IMAGE")), QMStatusTone::neutral));
    const qint64 flags = q.openFlagCount.value_or(0);
    if (flags > 0) {
        auto* flagged = new QMStatusChip(QString::number(flags) +
                                         (flags == 1 ? QStringLiteral(" flag") : QStringLiteral(" flags")),
                                          QMStatusTone::caution);
        flagged->setObjectName(QStringLiteral("bank-list-flags-") + q.id.value_or(QString()));
        flow->addWidget(flagged);
    }
    if (q.vettingStatus)
        flow->addWidget(new VetBadge(QString::fromLatin1(qm::api::wireName(*q.vettingStatus)), true));
    const QString id = q.id.value_or(QString());
    return pageCard({stem, chips}, QStringLiteral("bank-list-question-") + id, [weak, id] {
                        if (auto held = weak.lock()) held->openQuestion(id);
                    });
}

} // namespace

QuestionBankListView::QuestionBankListView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(
          findController<QuestionBankListController>(route, route.param(QStringLiteral("resourceId"))))
{
    setObjectName(QStringLiteral("question-bank-list-screen"));
    QuestionBankListController* c = _controller.get();
    std::weak_ptr<QuestionBankListController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("bank-list"),
                                {.title = QStringLiteral("Question Bank"),
                                 .retry = [weak] {
                                     if (auto held = weak.lock()) held->launch(held->load());
                                 },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .gap = Space::m,
                                 .names = {.list = QStringLiteral("bank-list-content")}},
                                this);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && c->questions().empty()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });
    auto* title = pageText(
        QString(), [](const AppTheme& t) { return t.textTheme.titleLarge; },
        QStringLiteral("bank-list-title"));
    bindText(title, [c]() -> QString { return c->resourceTitle().value_or(QString()); });
    bindVisible(title, [c] { return !c->resourceTitle().value_or(QString()).isEmpty(); });
    auto* titleRow = new QWidget;
    auto* th = new QHBoxLayout(titleRow);
    th->setContentsMargins(0, 0, 0, 0);
    th->addWidget(new QMIconView(QMIconKind::article, 22, QColor()));
    th->addWidget(title, 1);
    bindVisible(titleRow, [c] { return !c->resourceTitle().value_or(QString()).isEmpty(); });
    page->column()->addWidget(titleRow);
    auto* count = pageText(QString(), pageTitleStyle(), QStringLiteral("bank-list-count"));
    bindText(count, [c]() -> QString { return c->countLine(); });
    page->column()->addWidget(count);
    auto* chips = new QMChipSet(QMChipSet::Mode::multiple, QStringLiteral("bank-list-label"));
    autorun(chips, [c, chips] {
        std::vector<QMChipSet::Option> options;
        for (const QString& label : c->availableLabels())
            options.push_back({label, bankLabelWords(label)});
        chips->setOptions(options);
        chips->setSelected(QStringList(c->selectedLabels().begin(), c->selectedLabels().end()));
        chips->setVisible(!options.empty());
    });
    chips->onChanged = [weak](const QStringList& values) {
        auto held = weak.lock();
        if (!held) return;
        const QSet<QString> wanted(values.begin(), values.end());
        for (const QString& label : held->availableLabels.peek())
            if (wanted.contains(label) != held->selectedLabels.peek().contains(label))
                held->toggleLabel(label);
    };
    page->column()->addWidget(chips);
    auto* empty = pageText(QString(), pageHintStyle(), QStringLiteral("bank-list-empty"));
    empty->setAlignment(Qt::AlignHCenter);
    bindText(empty, [c]() -> QString {
        return c->questions().empty() ? QStringLiteral("No questions in this bank yet.")
                                      : QStringLiteral("No questions match the selected filters.");
    });
    bindVisible(empty, [c] { return c->filtered().empty(); });
    page->column()->addWidget(empty);
    page->column()->addWidget(pageRows(cardList<qm::api::QuestionSummary>(
        [c] { return c->filtered(); },
        [](const qm::api::QuestionSummary& q) { return q.id.value_or(QString()); },
        [weak](const qm::api::QuestionSummary& q) { return summaryCard(weak, q); })));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
