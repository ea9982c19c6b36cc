#include "app/features/vetting/widgets/vetting_card.h"
#include "app/core/shared_ui/remove_question_dialog.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/passage_fold.h"
#include "app/core/screen/layout.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/features/vetting/widgets/difficulty_band.h"
#include "app/features/vetting/widgets/difficulty_check_panel.h"
#include "app/features/vetting/widgets/difficulty_evidence_sheet.h"
#include "app/features/vetting/widgets/vetting_filed_under.h"
#include "app/features/vetting/widgets/vetting_prompts.h"
#include "app/features/vetting/widgets/vetting_styles.h"
#include "platform/state/async.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_status_chip.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVettingCard, "VettingCard")

constexpr int kCardPadding = 16;
constexpr int kMarkSize = 18;
constexpr qreal kRejectedOpacity = 0.6;

const QString kApproved = QStringLiteral("SME_APPROVED");

QCoro::Task<> removeAfterConfirm(QPointer<VettingQueueController> c, VettingQuestion question)
{
    auto asked = confirmRemoveQuestion();
    const bool sure = co_await std::move(asked);
    if (sure && c) c->remove(question);
}

QCoro::Task<> requestAfterReason(QPointer<VettingQueueController> c, VettingQuestion question)
{
    auto asked = askRemovalReason();
    const std::optional<QString> reason = co_await std::move(asked);
    if (reason && c) c->requestRemoval(question, *reason);
}

QMButton* vettingCardTextButton(const QString& label, QMIconKind icon, std::function<void()> onPressed,
                                const QString& objectName, std::optional<QColor> color = std::nullopt)
{
    auto* button = new QMButton(label, std::move(onPressed), QMButtonVariant::text);
    if (icon != QMIconKind::none) button->setIconKind(icon);
    if (color) button->setColor(*color);
    button->setObjectName(objectName);
    return button;
}

// A row with its first control at the start and its second at the end, 12 px apart at least.
QWidget* pair(QWidget* first, QWidget* second)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(Space::m));
    if (first) layout->addWidget(first, 0, Qt::AlignLeft);
    layout->addStretch(1);
    if (second) layout->addWidget(second, 0, Qt::AlignRight);
    return row;
}

// The normal actions: one row from kWideActions on, else the pair above Reject and Approve.
// Placed by hand, so the height follows the width it is asked for.
class NormalActions : public QWidget
{
public:
    NormalActions(QWidget* removal, QWidget* edit, QWidget* reject, QWidget* approve)
        : _removal(removal), _edit(edit), _reject(reject), _approve(approve)
    {
        for (QWidget* w : {removal, edit, reject, approve})
            if (w) w->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int line = std::max(hint(_reject).height(), hint(_approve).height());
        if (width >= VettingCard::kWideActions || (!_removal && !_edit)) return line;
        return std::max(hint(_removal).height(), hint(_edit).height()) + px(Space::xs) + line;
    }
    QSize sizeHint() const override
    {
        return {VettingCard::kWideActions, heightForWidth(VettingCard::kWideActions)};
    }
    QSize minimumSizeHint() const override { return {0, heightForWidth(0)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void showEvent(QShowEvent*) override { place(); }

private:
    static QSize hint(const QWidget* w) { return w ? w->sizeHint() : QSize(0, 0); }

    // A pair on one line: the first at the start, the second at the end, 12 px apart at least.
    void placePair(QWidget* first, QWidget* second, int y, int height) const
    {
        const int w = width();
        const int gap = px(Space::m);
        int a = first ? hint(first).width() : 0;
        int b = second ? hint(second).width() : 0;
        if (a + b + gap > w) {
            const int half = std::max(0, (w - gap) / 2);
            a = std::min(a, half);
            b = std::min(b, w - gap - a);
        }
        if (first) first->setGeometry(0, y, a, height);
        if (second) second->setGeometry(w - b, y, b, height);
    }

    // Placed by hand, a text button is told where it stands on its line: at the start of the
    // card's lines it starts where their text starts, at their end it ends where the text ends.
    static void lineUp(QWidget* w, bool starts, bool ends)
    {
        auto* button = qobject_cast<QMButton*>(w);
        if (!button || button->variant() != QMButtonVariant::text) return;
        button->setFlushStart(starts);
        button->setFlushEnd(ends);
    }

    void place()
    {
        const int w = width();
        const int line = std::max(hint(_reject).height(), hint(_approve).height());
        const bool wide = w >= VettingCard::kWideActions;
        // Before the hints are read: a button that starts or ends flush is narrower.
        lineUp(_removal, true, false);
        lineUp(_reject, !wide || !_removal, false);
        lineUp(_edit, false, !wide);
        if (wide) {
            int x = 0;
            if (_removal) {
                _removal->setGeometry(x, 0, hint(_removal).width(), line);
                x += hint(_removal).width() + px(Space::s);
            }
            _reject->setGeometry(x, 0, hint(_reject).width(), line);
            int right = w - hint(_approve).width();
            _approve->setGeometry(right, 0, hint(_approve).width(), line);
            if (_edit) {
                right -= px(Space::s) + hint(_edit).width();
                _edit->setGeometry(right, 0, hint(_edit).width(), line);
            }
            return;
        }
        int y = 0;
        if (_removal || _edit) {
            const int top = std::max(hint(_removal).height(), hint(_edit).height());
            placePair(_removal, _edit, 0, top);
            y = top + px(Space::xs);
        }
        placePair(_reject, _approve, y, line);
    }

    QWidget* _removal;
    QWidget* _edit;
    QWidget* _reject;
    QWidget* _approve;
};

QWidget* vettingCardColumn(std::initializer_list<QWidget*> widgets, Space spacing)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(spacing));
    for (QWidget* w : widgets)
        if (w) layout->addWidget(w);
    return box;
}

} // namespace

std::optional<qm::api::DifficultyChosenDto>
vettingChosenFor(const std::optional<std::vector<qm::api::DifficultyChosenDto>>& chosen,
                 const std::vector<VetOption>& options, int index)
{
    if (!chosen || chosen->empty() || index < 0 || index >= int(options.size())) return std::nullopt;
    const VetOption& option = options[std::size_t(index)];
    if (option.label) {
        for (const auto& entry : *chosen)
            if (entry.label == option.label) return entry;
    }
    if (index < int(chosen->size())) return (*chosen)[std::size_t(index)];
    return std::nullopt;
}

std::optional<qm::api::DifficultyChosenDto>
vettingTopWrong(const std::optional<std::vector<qm::api::DifficultyChosenDto>>& chosen)
{
    if (!chosen) return std::nullopt;
    std::optional<qm::api::DifficultyChosenDto> kept;
    for (const auto& entry : *chosen) {
        if (entry.key.value_or(false)) continue;
        if (entry.chosen.value_or(0) <= 0) continue;
        if (!kept || entry.chosen.value_or(0) > kept->chosen.value_or(0)) kept = entry;
    }
    return kept;
}

QString vettingBlockedText(const VettingQuestion& question, bool disciplineQueue)
{
    if (question.blockedReason && !question.blockedReason->trimmed().isEmpty()) {
        const QString reason = question.blockedReason->trimmed();
        return reason.endsWith(QLatin1Char('.')) ? reason : reason + QLatin1Char('.');
    }
    if (disciplineQueue)
        return QStringLiteral(
            "You wrote this, or it is under dispute and you tutor its course, so somebody else decides it.");
    return QStringLiteral("You wrote or edited this, so another tutor vets it.");
}

VettingCard::VettingCard(VettingQueueController* controller, QWidget* parent)
    : QWidget(parent), _c(controller)
{
    _outer = new QVBoxLayout(this);
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);
}

int VettingCard::heightForWidth(int width) const { return _body ? _body->heightForWidth(width) : 0; }

void VettingCard::show(const VettingCardItem& item)
{
    if (_shown && item == _item) return;
    const bool sameQuestion = _shown && item.question.id == _item.question.id;
    _item = item;
    _shown = true;
    setObjectName(QStringLiteral("vet-card-") + item.question.id);
    if (!sameQuestion && _panel) {
        _panel->deleteLater();
        _panel = nullptr;
        _panelKey.clear();
    }
    if (_panel) _panel->setParent(nullptr); // kept across the redraw
    if (_body) {
        _outer->removeWidget(_body);
        _body->hide();
        _body->deleteLater();
    }
    _body = build();
    _outer->addWidget(_body);
    if (_panel && !_panel->parent()) {
        _panel->deleteLater(); // its place went
        _panel = nullptr;
        _panelKey.clear();
    }
    updateGeometry();
}

QWidget* VettingCard::build()
{
    const VettingQuestion& q = _item.question;
    auto* inner = new QWidget;
    auto* vettingCardColumn = new QVBoxLayout(inner);
    vettingCardColumn->setContentsMargins(0, 0, 0, 0);
    vettingCardColumn->setSpacing(0);
    auto gap = [vettingCardColumn](Space space) { vettingCardColumn->addSpacing(px(space)); };

    // 1. Badges.
    if (QWidget* b = badges()) {
        vettingCardColumn->addWidget(b);
        gap(Space::s);
    }
    // 2. The note of a returned fix.
    const QString note = q.returnNote.value_or(QString()).trimmed();
    if (q.returnedFromFix && !note.isEmpty()) {
        auto* quote = new QWidget;
        quote->setObjectName(QStringLiteral("vet-return-note-") + q.id);
        auto* row = new QHBoxLayout(quote);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(px(Space::s));
        auto* bar = new QWidget;
        bar->setFixedWidth(3);
        bar->setAttribute(Qt::WA_StyledBackground);
        bar->setStyleSheet(
            QStringLiteral("background: %1;").arg(QMTagColorsOf::tag(activeTheme()).border.name()));
        row->addWidget(bar);
        row->addWidget(vetting::text(QLatin1Char('"') + note + QLatin1Char('"'),
                                     vetting::styleOf(&TextTheme::bodyMedium)),
                       1);
        vettingCardColumn->addWidget(quote);
        gap(Space::s);
    }
    // 3. Where it is filed.
    if (QWidget* filed = filedUnderRows(_c, _item)) vettingCardColumn->addWidget(filed);
    // 4. Its passage.
    if (q.stimulusId && _item.passage) {
        PassageFold::Options options;
        options.title = _item.passage->title;
        options.passage = _item.passage->content.value_or(QString());
        if (_item.passage->questionIds) options.questions = int(_item.passage->questionIds->size());
        auto* fold = new PassageFold(options);
        fold->setObjectName(QStringLiteral("vet-passage-") + q.id);
        vettingCardColumn->addWidget(fold);
        gap(Space::s);
    }
    // 5. The stem.
    auto* stem = new MarkdownV1View(q.stem);
    stem->setObjectName(QStringLiteral("vet-stem-") + q.id);
    vettingCardColumn->addWidget(stem);
    gap(Space::s);
    // 6. The options, with their counts when a check suspects a fault.
    const std::optional<qm::api::DifficultyCheckDto> check =
        _item.showsPanel ? q.difficultyCheck : std::optional<qm::api::DifficultyCheckDto>();
    std::optional<std::vector<qm::api::DifficultyChosenDto>> chosen;
    if (check && check->kind == QStringLiteral("POSSIBLE_FAULT") &&
                                               check->status != QStringLiteral("AUTO_CHANGED"))
        chosen = check->chosen.value_or(std::vector<qm::api::DifficultyChosenDto>{});
    const auto top = vettingTopWrong(chosen);
    for (int i = 0; i < int(q.options.size()); ++i) {
        const auto entry = vettingChosenFor(chosen, q.options, i);
        const bool isTop = entry && top && *entry == *top;
        QWidget* line = optionLine(q.options[std::size_t(i)], entry, isTop);
        line->setObjectName(QStringLiteral("vet-option-%1-%2").arg(q.id).arg(i));
        vettingCardColumn->addWidget(line);
        gap(Space::xs);
    }
    // 7. The answer.
    const QString answer = q.correctAnswer.value_or(QString()).trimmed();
    if (!answer.isEmpty()) {
        gap(Space::xs);
        vettingCardColumn->addWidget(vetting::text(QStringLiteral("Answer"), vetting::coloured(&TextTheme::labelLarge, QColor(0xFF1E9E5Au), QColor(0xFF1E9E5Au))));
        auto* answerView = new MarkdownV1View(*q.correctAnswer);
        answerView->setObjectName(QStringLiteral("vet-answer-") + q.id);
        vettingCardColumn->addWidget(answerView);
    }
    // 8. The explanation, with its verdict when the AI wrote it and nobody checked it.
    const QString explanation = q.explanation.value_or(QString()).trimmed();
    if (!explanation.isEmpty()) {
        gap(Space::xs);
        vettingCardColumn->addWidget(
            vetting::text(QStringLiteral("Explanation"), vetting::styleOf(&TextTheme::labelLarge)));
        vettingCardColumn->addWidget(new MarkdownV1View(*q.explanation));
        if (q.explanationAwaitsReview()) vettingCardColumn->addWidget(explanationVerdict());
    }
    // 9, 10. The outcome and the conflict of a difficulty decision.
    if (_item.outcome) {
        gap(Space::m);
        vettingCardColumn->addWidget(difficultyOutcomeLine(*_item.outcome));
    }
    if (_item.conflict) {
        gap(Space::m);
        vettingCardColumn->addWidget(difficultyConflictLine(*_item.conflict));
    }
    // 11, 12. The check panel, or the way to the evidence.
    QPointer<VettingQueueController> c(_c);
    if (check && !_item.rejected) {
        gap(Space::m);
        DifficultyCheckPanel::Inputs inputs = checkPanelInputs(_c, q, *check, _item);
        const QString key = difficultyPanelKey(q.id, *check);
        if (_panel && _panelKey == key) {
            _panel->setInputs(std::move(inputs));
        } else {
            if (_panel) _panel->deleteLater();
            _panel = new DifficultyCheckPanel(std::move(inputs));
            _panelKey = key;
        }
        vettingCardColumn->addWidget(_panel);
    } else if (_c->evidenceEnabled && _c->hasDifficultyService() && !_item.rejected) {
        const VettingQuestion question = q;
        auto* evidence = vettingCardTextButton(
            QStringLiteral("How students answered"), QMIconKind::insights,
                           [c, question] {
                               if (c) showDifficultyEvidenceSheet(c.data(), question);
                           },
                           QStringLiteral("difficulty-evidence"));
        evidence->setCompact(true);
        vettingCardColumn->addWidget(evidence, 0, Qt::AlignLeft);
    }
    // 13, 14. Rejected, or the actions.
    gap(Space::m);
    if (_item.rejected) {
        auto* rejected = vetting::text(QStringLiteral("Rejected"), vetting::coloured(&TextTheme::labelLarge, vetting::kRed, vetting::kRed), false);
        rejected->setObjectName(QStringLiteral("vet-rejected-") + q.id);
        vettingCardColumn->addWidget(rejected, 0, Qt::AlignRight);
    } else {
        vettingCardColumn->addWidget(actions());
    }

    auto* card = new QMCard(inner, kCardPadding);
    card->setObjectName(QStringLiteral("vet-card-body"));
    if (_item.rejected) {
        auto* fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(kRejectedOpacity);
        card->setGraphicsEffect(fade);
    }
    return card;
}

QWidget* VettingCard::badges()
{
    const VettingQuestion& q = _item.question;
    const bool settled = !q.awaitsVetting() && (_item.showsPanel || _item.outcome || _item.conflict);
    const bool approved = settled && q.vettingStatus == kApproved;
    const bool details = _c->filtersEnabled;
    const bool topicWanted = !_c->showsFiledUnder(q);
    std::vector<QWidget*> chips;
    if (q.returnedFromFix) {
        auto* chip = new QMStatusChip(QStringLiteral("Returned from a rejected fix"), QMStatusTone::caution);
        chip->setObjectName(QStringLiteral("vet-returned-from-fix"));
        chips.push_back(chip);
    }
    if (approved) {
        auto* chip = new QMStatusChip(QStringLiteral("Approved"), QMStatusTone::positive);
        chip->setObjectName(QStringLiteral("vet-approved"));
        chips.push_back(chip);
    }
    if (details && !q.difficulty.isEmpty()) chips.push_back(difficultyChip(q.difficulty));
    if (details && topicWanted && q.topicTitle && !q.topicTitle->isEmpty()) {
        QString label = *q.topicTitle;
        if (q.subtopicTitle && !q.subtopicTitle->isEmpty())
            label += QStringLiteral(" \u203a ") + *q.subtopicTitle;
        auto* chip = new VettingChip(QMIconKind::hierarchy, label);
        chip->setObjectName(QStringLiteral("vet-topic-chip"));
        chips.push_back(chip);
    }
    if (q.requiresSmeVetting)
        chips.push_back(new VettingChip(QMIconKind::visibility, QStringLiteral("Needs expert check"), true));
    if (q.vettingStatus == QStringLiteral("AUTO_FLAGGED"))
        chips.push_back(new VettingChip(QMIconKind::flag, QStringLiteral("Flagged"), true));
    if (_item.disputeRuling) {
        auto* chip = new VettingChip(QMIconKind::gavel, VettingQueueController::disputedByLabel(q), true);
        chip->setObjectName(QStringLiteral("vet-disputed-by"));
        chips.push_back(chip);
    }
    if (q.classLabel && !q.classLabel->isEmpty())
        chips.push_back(new VettingChip(QMIconKind::school, *q.classLabel + QStringLiteral("'s own")));
    if (chips.empty()) return nullptr;
    auto* flow = new QMFlow(px(Space::s));
    flow->setObjectName(QStringLiteral("vet-badges"));
    if (auto* layout = flow->flow()) layout->setRowSpacing(px(Space::xs));
    for (QWidget* chip : chips)
        flow->add(chip);
    return flow;
}

QWidget* VettingCard::optionLine(const VetOption& option,
                                 const std::optional<qm::api::DifficultyChosenDto>& entry, bool topWrong)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    QMIconView* mark = option.isCorrect
                           ? new QMIconView(QMIconKind::checkCircleFilled, kMarkSize, QColor(0xFF1E9E5Au))
                           : new QMIconView(QMIconKind::radioEmpty, kMarkSize, [](const AppTheme& t) {
                                 QColor c = t.colorScheme.onSurface;
                                 c.setAlphaF(0.38f);
                                 return c;
                             });
    row->addWidget(mark, 0, Qt::AlignTop);
    // The option's letter, as the answer line below names it ("Answer C").
    const QString letter = option.label.value_or(QString()).trimmed();
    if (!letter.isEmpty()) {
        auto* name = vetting::text(letter, [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(600); },
                                   false);
        name->setObjectName(QStringLiteral("vet-option-letter"));
        row->addWidget(name, 0, Qt::AlignTop);
    }
    row->addWidget(new MarkdownV1View(option.body), 1);
    if (entry && entry->chosen) {
        auto* count = vetting::text(QString::number(*entry->chosen) +
                                    QStringLiteral(" chose"),
                                                   topWrong ? vetting::coloured(&TextTheme::bodySmall,
                                                                                QColor(0xFF7A5600u),
                                                                                QColor(0xFFF2C14Eu), 600)
                                                            : vetting::secondaryOf(&TextTheme::bodySmall),
                                                   false);
        count->setObjectName(topWrong ? QStringLiteral("vet-top-wrong") : QStringLiteral("vet-chose"));
        row->addWidget(count, 0, Qt::AlignTop);
    }
    return line;
}

QWidget* VettingCard::explanationVerdict()
{
    const VettingQuestion q = _item.question;
    QPointer<VettingQueueController> c(_c);
    auto* flow = new QMFlow(px(Space::s));
    flow->setObjectName(QStringLiteral("vet-explanation-verdict"));
    flow->add(new VettingChip(QMIconKind::bolt, QStringLiteral("AI-written, unchecked"), true));
    auto* good = new QMChoiceChip(QStringLiteral("Explanation is good"), [c, q] {
        if (c) c->setExplanationVerdict(q, QStringLiteral("APPROVE"));
    });
    good->setObjectName(QStringLiteral("vet-explanation-good"));
    good->setSelected(_item.verdict == QStringLiteral("APPROVE"));
    auto* wrong = new QMChoiceChip(QStringLiteral("Explanation is wrong"), [c, q] {
        if (c) c->setExplanationVerdict(q, QStringLiteral("REJECT"));
    });
    wrong->setObjectName(QStringLiteral("vet-explanation-wrong"));
    wrong->setSelected(_item.verdict == QStringLiteral("REJECT"));
    flow->add(good);
    flow->add(wrong);
    if (!_item.verdict)
        flow->add(vetting::text(QStringLiteral("Optional \u2014 leave both off to decide later"),
                                               vetting::hintStyle(), false));
    return flow;
}

QWidget* VettingCard::actions()
{
    const VettingQuestion q = _item.question;
    QPointer<VettingQueueController> c(_c);
    const bool busy = _item.busy;
    const bool settled = !q.awaitsVetting() && (_item.showsPanel || _item.outcome || _item.conflict);

    // The edit button.
    QMButton* edit = nullptr;
    if (_c->mayEdit(q)) {
        edit = vettingCardTextButton(
            _c->editIsProposal(q) ? QStringLiteral("Suggest a fix")
                                  : QStringLiteral("Edit"), QMIconKind::edit,
                                                   [c, q] {
                                                       if (c) c->openForEdit(q);
                                                   },
                                                   QStringLiteral("vet-edit-") + q.id);
        edit->setEnabled(!busy);
    }
    // The removal control.
    QMButton* removal = nullptr;
    if (!q.removable) {
        removal = vettingCardTextButton(QStringLiteral("Sat in a test"), QMIconKind::none, {},
                                                       QStringLiteral("vet-sat-") + q.id);
        removal->setToolTip(QStringLiteral("This question has been sat in a test, so it cannot be removed."));
        removal->setEnabled(false);
    } else if (_item.isAdmin) {
        removal = vettingCardTextButton(
            QStringLiteral("Remove"), QMIconKind::deleteOutline,
                           [c, q] {
                               if (c)
                                   detach(removeAfterConfirm(c, q), lcVettingCard(),
                                          QStringLiteral("remove a question"));
                           },
                           QStringLiteral("vet-remove-") + q.id);
        removal->setDestructive(true);
        removal->setEnabled(!busy);
    } else if (_item.removalPending) {
        removal = vettingCardTextButton(QStringLiteral("Removal requested"), QMIconKind::none, {},
                                                       QStringLiteral("vet-removal-requested-") + q.id);
        removal->setEnabled(false);
    } else if (_c->mayEdit(q)) {
        removal = vettingCardTextButton(
            QStringLiteral("Remove"), QMIconKind::deleteOutline,
                           [c, q] {
                               if (c)
                                   detach(requestAfterReason(c, q), lcVettingCard(),
                                          QStringLiteral("request a removal"));
                           },
                           QStringLiteral("vet-request-removal-") + q.id);
        removal->setDestructive(true);
        removal->setEnabled(!busy);
    }

    // 1. Settled: only the removal control and the edit button.
    if (settled) {
        if (!removal && !edit) return new QWidget;
        return pair(removal, edit);
    }
    // 2. Blocked.
    if (!q.canVet) {
        auto* blocked = vetting::text(vettingBlockedText(q, _c->isDisciplineQueue()),
                                      vetting::styleOf(&TextTheme::bodyMedium));
        blocked->setObjectName(QStringLiteral("vet-blocked-") + q.id);
        return vettingCardColumn({(removal || edit) ? pair(removal, edit) : nullptr, blocked}, Space::xs);
    }
    // 3. A dispute ruling.
    if (_item.disputeRuling) {
        auto* line = vetting::text(
            QStringLiteral("Students dispute this question, so it is decided as a dispute. You can "
                                                  "accept a student's answer there."),
                           vetting::secondaryOf(&TextTheme::bodySmall));
        line->setObjectName(QStringLiteral("vet-dispute-line"));
        auto* rule = new QMButton(QStringLiteral("Rule on the dispute"), [c, q] {
            if (c) c->ruleOnDispute(q);
        });
        rule->setFullWidth(true);
        rule->setEnabled(!busy);
        rule->setObjectName(QStringLiteral("vet-rule-on-dispute-") + q.id);
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(line);
        layout->addSpacing(px(Space::s));
        layout->addWidget(rule);
        if (removal || edit) {
            layout->addSpacing(px(Space::xs));
            layout->addWidget(pair(removal, edit));
        }
        return box;
    }
    // 4. Normal.
    auto* reject = vettingCardTextButton(
        QStringLiteral("Reject"), QMIconKind::close,
                       [c, q] {
                           if (c) c->reject(q);
                       },
                       QStringLiteral("vet-reject-") + q.id, vetting::kRed);
    reject->setEnabled(!busy);
    auto* approve = new QMButton(QStringLiteral("Approve"), [c, q] {
        if (c) c->approve(q);
    });
    approve->setIconKind(QMIconKind::check);
    approve->setObjectName(QStringLiteral("vet-approve-") + q.id);
    approve->setEnabled(!busy);
    return new NormalActions(removal, edit, reject, approve);
}

} // namespace qm
