#include "app/features/result/views/test_result_view.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/markdown/passage_fold.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/flag_question_sheet.h"
#include "app/core/shared_ui/vasker_reactions.h"
#include "app/features/result/bindings/test_result_binding.h"
#include "app/features/result/controllers/test_result_controller.h"
#include "app/features/result/remark_lines.h"
#include "app/features/result/views/result_sheets.h"
#include "app/features/result/widgets/answer_result_tile.h"
#include "app/features/result/widgets/dispute_detail_sheet.h"
#include "app/features/result/widgets/result_sheet_parts.h"
#include "mascot/mascot_widget.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_status_banner.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

constexpr Space kViewBlockGap = Space::m;
constexpr Space kViewCardLineGap = Space::xs;
constexpr int kViewCardPadding = 20;
constexpr int kViewMascotSize = 120;
constexpr int kViewLockIcon = 28;
constexpr int kViewMascotGap = 12;
constexpr int kViewSectionBarHeight = 6;
constexpr qreal kViewPercentSize = 56;
constexpr int kViewChipIcon = 16;
constexpr int kViewChipPadH = 10;
constexpr int kViewChipPadV = 4;
constexpr int kViewChipGap = 6;
constexpr qreal kViewChipFillOpacity = 0.12;
const QColor kViewAmber = QColor::fromRgba(AnswerResultTile::amber);

StyleOf viewSmallSecondary() { return resultSmallSecondaryStyle(); }

QMLabel* viewLabel(const QString& text, StyleOf style, const QString& key = {})
{
    auto* label = resultLabel(text, std::move(style));
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

// Replaces the one child of `holder` by `content` (none: empty).
void viewReplaceContent(QWidget* holder, QWidget* content)
{
    auto* box = static_cast<QVBoxLayout*>(holder->layout());
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* old = item->widget()) old->deleteLater();
        delete item;
    }
    if (content) box->addWidget(content);
    holder->setVisible(content != nullptr);
}

QWidget* viewHolder(const QString& key = {})
{
    auto* holder = new QWidget;
    if (!key.isEmpty()) holder->setObjectName(key + QStringLiteral("-holder"));
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    holder->hide();
    return holder;
}

// "<n> awaiting grading" with an hourglass, in amber on amber at 12 %.
class ResultAwaitingChip : public QWidget
{
public:
    explicit ResultAwaitingChip(qint64 count, QWidget* parent = nullptr)
        : QWidget(parent), _text(awaitingChipText(count))
    {
        setObjectName(QStringLiteral("result-awaiting"));
        setAccessibleName(awaitingChipLabel(count));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        watchTheme(this, [this] { updateGeometry(); });
    }
    QString text() const { return _text; }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return {
            int(std::ceil(2 * kViewChipPadH + kViewChipIcon + kViewChipGap + fm.horizontalAdvance(_text))),
            int(std::ceil(qMax<qreal>(kViewChipIcon, fm.height()) + 2 * kViewChipPadV))};
    }

protected:
    QFont font() const { return scaledFont(activeTheme().textTheme.labelMedium.withWeight(QFont::DemiBold)); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = kViewAmber;
        fill.setAlphaF(kViewChipFillOpacity);
        const QRectF box = rect();
        QPainterPath shape;
        shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
        p.fillPath(shape, fill);
        paintIcon(p, QMIconKind::hourglass,
                  QRectF(kViewChipPadH, (height() - kViewChipIcon) / 2.0, kViewChipIcon, kViewChipIcon),
                  kViewAmber);
        p.setPen(cautionTextColor(activeTheme().colorScheme.brightness));
        p.setFont(font());
        p.drawText(QRectF(kViewChipPadH + kViewChipIcon + kViewChipGap, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, _text);
    }

private:
    QString _text;
};

QString viewBackTooltip(TestResultController* c)
{
    if (c->topicTestOrigin()) return QStringLiteral("Back to topics");
    if (c->isFlash()) return QStringLiteral("Back to Flash questions");
    return QStringLiteral("Back to My Tests");
}

} // namespace

TestResultView::TestResultView(const RouteContext& route, QWidget* parent)
    : TestResultView(findController<TestResultController>(route, TestResultBinding::tagOf(route)),
                     route.services(), parent)
{}

TestResultView::TestResultView(std::shared_ptr<TestResultController> controller, ServiceRegistry& registry,
                               QWidget* parent)
    : QWidget(parent), _controller(std::move(controller)), _registry(registry)
{
    setObjectName(QStringLiteral("test-result-view"));
    build();
}

void TestResultView::build()
{
    TestResultController* c = _controller.get();
    auto* backButton = new QMIconButton(QMIconKind::arrowBack, QStringLiteral("Back to My Tests"));
    backButton->setObjectName(QStringLiteral("result-back"));
    connect(backButton, &QAbstractButton::clicked, this, [c] { c->back(); });
    autorun(backButton, [backButton, c] {
        const QString tip = viewBackTooltip(c);
        backButton->setToolTip(tip);
        backButton->setAccessibleName(tip);
    });
    auto* page = new ScreenPage(QStringLiteral("result"),
                                {.title = QStringLiteral("Results"),
                                 .retry = [c] { c->launch(c->load()); },
                                 .leading = backButton,
                                 .maxWidth = contentMaxWidth,
                                 .gap = kViewBlockGap,
                                 .names = {.list = QStringLiteral("result-scroll")}},
                                this);
    _resultHolder = new QWidget;
    auto* holderColumn = new QVBoxLayout(_resultHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    page->column()->addWidget(_resultHolder);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && !c->result()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });
    // The result page is made again only when a new result arrives (a load or "Retry").
    QPointer<TestResultView> self(this);
    Disposer watch = c->result.subscribe([self](const std::optional<qm::api::ScoreDto>&) {
        if (self) self->showResult();
    });
    detail::disposeWithWidget(this, std::move(watch));
    if (c->result.peek()) showResult();

    page->addFooter(new AppBottomNav(0, {}, &_registry, page));
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

void TestResultView::showResult()
{
    QLayout* holder = _resultHolder->layout();
    while (QLayoutItem* old = holder->takeAt(0)) {
        if (QWidget* w = old->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete old;
    }
    holder->addWidget(buildResult());
    ScreenPane::layOutNow(_resultHolder);
}

QWidget* TestResultView::buildResult()
{
    TestResultController* c = _controller.get();
    const auto score = c->result.peek();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("result-page"));
    if (!score) return page;

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kViewBlockGap));

    // The topic test's outcome.
    auto* banner = viewHolder(QStringLiteral("result-topic-outcome"));
    autorun(banner, [banner, c] {
        const auto outcome = c->topicOutcome();
        if (!outcome) {
            viewReplaceContent(banner, nullptr);
            return;
        }
        auto* view = new QMStatusBanner(
            outcome->title, outcome->passed ? QMStatusTone::positive : QMStatusTone::caution, outcome->body,
            outcome->passed ? QMIconKind::checkCircle : QMIconKind::clock);
        view->setObjectName(QStringLiteral("result-topic-outcome"));
        viewReplaceContent(banner, view);
    });
    column->addWidget(banner);

    column->addWidget(buildScoreCard());

    if (const auto line = rescoredLine(*score)) {
        auto* label = viewLabel(*line, viewSmallSecondary(), QStringLiteral("result-rescored"));
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
    }
    if (const auto line = handInLine(*score)) {
        auto* label = viewLabel(*line, viewSmallSecondary(), QStringLiteral("result-submitted-by"));
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
    }
    if (score->sections && !score->sections->empty()) {
        auto* sections = new QWidget;
        auto* lines = new QVBoxLayout(sections);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(px(Space::s));
        lines->addWidget(viewLabel(QStringLiteral("By section"),
                                                  [](const AppTheme& t) { return t.textTheme.titleMedium; }));
        int index = 0;
        for (const auto& section : *score->sections) {
            const qint64 awarded = section.pointsAwarded.value_or(0);
            const qint64 possible = section.pointsPossible.value_or(0);
            auto* name = viewLabel(section.name.value_or(QString()), resultBodyStyle());
            auto* points =
                viewLabel(QStringLiteral("%1/%2").arg(awarded).arg(possible), [](const AppTheme& t) {
                    return t.textTheme.bodyMedium.withTabularFigures().withWeight(QFont::DemiBold);
                });
            points->setObjectName(QStringLiteral("result-section-points-%1").arg(index));
            points->setWordWrap(false);
            const std::optional<double> share =
                possible > 0 ? std::optional<double>(qBound(0.0, double(awarded) / double(possible), 1.0))
                             : 0.0;
            auto* bar = new QMProgressBar(share, std::nullopt, kViewSectionBarHeight);
            bar->setObjectName(QStringLiteral("result-section-bar-%1").arg(index));
            bar->setAccessibleName(sectionBarLabel(section));
            lines->addLayout(layout::Row{layout::Grow{name, 1}, points}.spacing(Space::s).build());
            lines->addWidget(bar);
            ++index;
        }
        auto* card = new QMCard(sections, kViewCardPadding);
        card->setObjectName(QStringLiteral("result-sections"));
        column->addWidget(card);
    }

    column->addWidget(buildFollowUps());
    column->addWidget(buildAnswers());
    return page;
}

QWidget* TestResultView::buildScoreCard()
{
    TestResultController* c = _controller.get();
    const qm::api::ScoreDto score = *c->result.peek();
    const auto percent = TestResultController::roundedPercent(score);
    auto makeColumn = [score, percent]() -> QWidget* {
        auto* column = new QWidget;
        auto* lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(px(kViewCardLineGap));
        auto* big = viewLabel(
            percent
            ? QString::number(*percent) + QStringLiteral("%")
            : QStringLiteral("—"),
                  [](const AppTheme& t) {
                      return t.textTheme.displaySmall.withSize(kViewPercentSize).withWeight(QFont::Bold);
                  },
                  QStringLiteral("result-percent"));
        big->setAlignment(Qt::AlignHCenter);
        lines->addWidget(big);
        auto* graded = viewLabel(
            percent ? QStringLiteral("of %1 graded questions").arg(score.gradedCount.value_or(0))
                    : QStringLiteral("Nothing auto-gradable yet"), secondaryTextStyle(resultBodyStyle()),
                                     QStringLiteral("result-graded"));
        graded->setAlignment(Qt::AlignHCenter);
        lines->addWidget(graded);
        if (score.unscoredCount.value_or(0) > 0)
            lines->addWidget(new ResultAwaitingChip(*score.unscoredCount), 0, Qt::AlignHCenter);
        return column;
    };

    auto* holder = viewHolder(QStringLiteral("result-vasker"));
    holder->show();
    if (!c->hasMascotReactions()) {
        viewReplaceContent(holder, makeColumn());
    } else {
        autorun(holder, [holder, c, makeColumn] {
            const auto reaction = c->vaskerReaction();
            const bool hidden = c->vaskerHidden();
            QWidget* column = makeColumn();
            if (!reaction) {
                viewReplaceContent(holder, column);
                return;
            }
            if (reaction->line) {
                auto* line = viewLabel(
                    *reaction->line, [](const AppTheme& t) { return t.textTheme.titleSmall; },
                    QStringLiteral("result-vasker-line"));
                line->setAlignment(Qt::AlignHCenter);
                static_cast<QVBoxLayout*>(column->layout())->addWidget(line);
            }
            if (hidden) {
                viewReplaceContent(holder, column);
                return;
            }
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("result-vasker"));
            auto* mascot = new MascotWidget(reaction->pose, kViewMascotSize, row);
            mascot->setObjectName(QStringLiteral("result-vasker-figure"));
            mascot->setCue(reaction->seq);
            auto* box = new QHBoxLayout(row);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(kViewMascotGap);
            box->addStretch(1);
            box->addWidget(mascot, 0, Qt::AlignVCenter);
            box->addWidget(column, 0, Qt::AlignVCenter);
            box->addStretch(1);
            viewReplaceContent(holder, row);
        });
    }
    auto* card = new QMCard(holder, kViewCardPadding);
    card->setObjectName(QStringLiteral("result-score"));
    return card;
}

QWidget* TestResultView::buildFollowUps()
{
    TestResultController* c = _controller.get();
    const qm::api::ScoreDto score = *c->result.peek();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    const bool flash = c->isFlash();
    const auto origin = c->topicTestOrigin();
    if (flash) {
        auto* another = new QMButton(
            QStringLiteral("Another one"), [c] { c->launch(c->anotherFlash()); }, QMButtonVariant::primary);
        another->setIconKind(QMIconKind::bolt);
        another->setObjectName(QStringLiteral("flash-another"));
        another->setFullWidth(true);
        bindProperty(another, &QMButton::setBusy, c->startingAnother);
        column->addWidget(another);
        auto* today = viewLabel(QString(), viewSmallSecondary(), QStringLiteral("flash-result-summary"));
        today->setAlignment(Qt::AlignHCenter);
        bindText(today, [c]() -> QString {
            const auto summary = c->flashSummary();
            if (!summary) return {};
            return flashTodayLine(summary->todayAnswered.value_or(0), summary->streakDays.value_or(0));
        });
        bindVisible(today, [c] {
            const auto summary = c->flashSummary();
            return summary && summary->todayAnswered.value_or(0) > 0;
        });
        column->addWidget(today);
    }
    if (origin) {
        const QString subject = origin->subjectName.value_or(QString()).trimmed();
        auto* back = new QMButton(
            subject.isEmpty() ? QStringLiteral("Back to topics")
                              : QStringLiteral("Back to ") + subject +
                                               QStringLiteral(" topics"),
                                                              [c, origin] { c->backToTopics(origin); },
                                                              QMButtonVariant::primary);
        back->setIconKind(QMIconKind::hierarchy);
        back->setObjectName(QStringLiteral("result-back-to-topics"));
        back->setFullWidth(true);
        column->addWidget(back);
        auto* missed = viewLabel(
            QStringLiteral("You'll meet the questions you missed again in Flash, which explains each one."),
                           viewSmallSecondary(), QStringLiteral("result-missed-line"));
        missed->setAlignment(Qt::AlignHCenter);
        bindVisible(missed, [c] {
            const auto outcome = c->topicOutcome();
            return outcome && !outcome->passed;
        });
        column->addWidget(missed);
    }
    auto* share = new QMButton(
        QStringLiteral("Share result"), [this] { openShareSheet(); },
                       flash || origin ? QMButtonVariant::secondary : QMButtonVariant::primary);
    share->setIconKind(QMIconKind::share);
    share->setObjectName(QStringLiteral("result-share-button"));
    share->setFullWidth(true);
    column->addWidget(share);
    return block;
}

void TestResultView::openShareSheet()
{
    const auto score = _controller->result.peek();
    if (!score) return;
    showShareResultSheet(_controller, TestResultController::roundedPercent(*score),
                         TestResultController::numberRight(*score), score->gradedCount.value_or(0));
}

QWidget* TestResultView::buildAnswers()
{
    TestResultController* c = _controller.get();
    const qm::api::ScoreDto score = *c->result.peek();
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("result-answers"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    if (score.reviewAvailable == false) {
        auto* body = new QWidget;
        auto* glyph = new QMIconView(
            QMIconKind::lockClock, kViewLockIcon,
            [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }, body);
        const QString message =
            score.reviewMessage && !score.reviewMessage->isEmpty()
                ? *score.reviewMessage
                : QStringLiteral("Your answers and the marking open when your tutor closes this test.");
        auto* text = viewLabel(message, resultBodyStyle(), QStringLiteral("result-review-held-text"));
        layout::Row{layout::Align{glyph, Qt::AlignTop}, layout::Grow{text, 1}}.spacing(Space::m).attachTo(
            body);
        auto* card = new QMCard(body, kViewCardPadding);
        card->setObjectName(QStringLiteral("result-review-held"));
        column->addWidget(card);
    } else {
        auto* heading = viewLabel(
            QStringLiteral("Answers"), [](const AppTheme& t) { return t.textTheme.titleMedium; },
                           QStringLiteral("result-answers-heading"));
        column->addWidget(heading);
    }

    const auto answers = c->orderedAnswers();
    const bool numbered = c->numbered();
    const auto vetting = c->vettingStatuses.peek();
    for (size_t i = 0; i < answers.size(); ++i) {
        const auto& answer = answers[i];
        const QString stimulus = answer.stimulusId.value_or(QString());
        const bool startsPassage = !stimulus.isEmpty() &&
                                   (i == 0 || answers[i - 1].stimulusId != answer.stimulusId) &&
                                   !answer.stimulusContent.value_or(QString()).isEmpty();
        if (startsPassage) {
            PassageFold::Options fold;
            fold.title = answer.stimulusTitle;
            fold.passage = *answer.stimulusContent;
            fold.questions = int(std::count_if(answers.begin(), answers.end(), [&](const auto& a) {
                return a.stimulusId == answer.stimulusId;
            }));
            if (numbered) {
                if (const auto range = c->passageNumbers(stimulus)) {
                    fold.detail = passageRangeLabel(range->first, range->second);
                    fold.questions.reset();
                }
            }
            auto* passage = new PassageFold(fold, _registry);
            passage->setObjectName(QStringLiteral("result-passage"));
            column->addWidget(passage);
        }
        AnswerResultTile::Options tile;
        tile.answer = answer;
        if (numbered) tile.number = answer.position;
        if (answer.questionId && vetting.contains(*answer.questionId))
            tile.vettingStatus = vetting.value(*answer.questionId);
        if (answer.questionId) {
            const QString questionId = *answer.questionId;
            {
                auto* ask = new QMButton(QStringLiteral("Ask in chat"), {}, QMButtonVariant::text);
                bindVisible(ask, [c] { return c->chatShareQuestion(); });
                ask->setIconKind(QMIconKind::forum);
                ask->setObjectName(QStringLiteral("result-ask"));
                ask->setCompact(true);
                QPointer<QWidget> alive(ask);
                const auto controller = _controller;
                ask->setOnPressed([controller, questionId, alive] {
                    controller->launch(controller->deliver<bool>(
                        controller->passChatPolicy(), [controller, questionId, alive](bool allowed) {
                            if (allowed && alive) showAskInChatSheet(controller, questionId);
                        }));
                });
                tile.askAction = ask;
            }
            tile.disputeAction = disputeAction(questionId, int(i));
        }
        column->addWidget(new AnswerResultTile(tile, _registry));
    }
    return block;
}

QWidget* TestResultView::disputeAction(const QString& questionId, int answerIndex)
{
    TestResultController* c = _controller.get();
    const auto controller = _controller;
    auto* button = new QMButton(QStringLiteral("Dispute"), {}, QMButtonVariant::text);
    button->setIconKind(QMIconKind::flag);
    button->setObjectName(QStringLiteral("result-dispute"));
    button->setCompact(true);
    autorun(button, [button, c, questionId] {
        const bool open = c->openDisputes().contains(questionId);
        button->setLabel(open ? QStringLiteral("In Dispute") : QStringLiteral("Dispute"));
        button->setIconKind(open ? QMIconKind::flagFilled : QMIconKind::flag);
        button->setColor(open ? kViewAmber : QColor());
        button->updateGeometry();
    });
    button->setOnPressed([controller, questionId, answerIndex] {
        const auto disputes = controller->openDisputes.peek().value(questionId);
        if (!disputes.empty()) {
            DisputeSheetRequest request;
            request.disputes = disputes;
            request.tutorFirst = controller->tutorFirstDisputes();
            request.vote = [controller, questionId](qm::api::FlagSummary flag, bool agree,
                                                    DisputeReply reply) {
                controller->launch(controller->deliver<std::optional<QString>>(
                    controller->voteOnDispute(questionId, std::move(flag), agree), std::move(reply)));
            };
            showDisputeDetailSheet(std::move(request));
            return;
        }
        const auto answers = controller->orderedAnswers();
        if (answerIndex < 0 || answerIndex >= int(answers.size())) return;
        const auto& answer = answers[size_t(answerIndex)];
        FlagSheetRequest request;
        request.title = QStringLiteral("Dispute this question");
        if (const auto options = controller->disputeOptionsOf(answer)) {
            std::vector<FlagSheetOption> offered;
            for (const auto& option : *options)
                offered.push_back({option.id, option.letter});
            request.options = std::move(offered);
        }
        request.chosenLetter = controller->chosenLetterOf(answer);
        request.submit = [controller, questionId](FlagSubmission s, FlagReply reply) {
            controller->launch(controller->deliver<std::optional<QString>>(
                controller->dispute(questionId, s.reasonCode, s.note, s.proposedOptionId, s.proposedNone),
                std::move(reply)));
        };
        showFlagQuestionSheet(std::move(request));
    });
    return button;
}

} // namespace qm
