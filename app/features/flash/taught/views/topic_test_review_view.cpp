#include "app/features/flash/taught/views/topic_test_review_view.h"

#include "app/core/attempts/player_types.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/passage_fold.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/detail_kit.h"
#include "app/features/flash/taught/controllers/topic_test_review_controller.h"
#include "app/features/flash/taught/topic_test_review_text.h"
#include "app/features/flash/taught/widgets/taught_widgets.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_tones.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

using qm::api::FlashTopicTestReviewDto;
using qm::api::FlashTopicTestReviewPassageDto;
using qm::api::FlashTopicTestReviewQuestionDto;
using qm::api::FlashTopicTestReviewSubtopicDto;
using qm::api::QuestionOptionDto;

constexpr Space kReviewCardGap = Space::m;
constexpr Space kReviewInnerGap = Space::s;
constexpr int kReviewCardPadding = 16;
constexpr int kReviewDifficultyBarHeight = 10;
constexpr int kReviewCountColumn = 36;
constexpr int kReviewTotalColumn = 40;
constexpr int kReviewOptionRadius = 8;
constexpr qreal kReviewEasyOpacity = 0.45;

using ReviewWeak = std::weak_ptr<TopicTestReviewController>;

QMLabel* reviewColoured(const QString& text, TaughtText base, std::function<QColor(const AppTheme&)> colour,
                        int weight = 0)
{
    auto* label = taughtText(text, base);
    StyleOf of;
    switch (base) {
    case TaughtText::small:
    case TaughtText::smallSecondary:
        of = [colour, weight](const AppTheme& t) {
            TextStyle s = t.textTheme.bodySmall.withColor(colour(t));
            return weight ? s.withWeight(weight) : s;
        };
        break;
    case TaughtText::caption:
        of = [colour](const AppTheme& t) {
            return t.textTheme.labelSmall.withColor(colour(t)).withWeight(600);
        };
        break;
    default:
        of = [colour, weight](const AppTheme& t) {
            TextStyle s = t.textTheme.bodyMedium.withColor(colour(t));
            return weight ? s.withWeight(weight) : s;
        };
        break;
    }
    label->setStyleOf(std::move(of));
    return label;
}

// A box around an option: the positive tone for the right one, neutral for the others.
class ReviewOptionBox : public QWidget
{
public:
    ReviewOptionBox(bool correct, QWidget* parent = nullptr) : QWidget(parent), _correct(correct)
    {
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = activeTheme();
        const Brightness b = t.colorScheme.brightness;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal pen = _correct ? 1.5 : 1.0;
        const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        if (_correct) {
            p.setPen(QPen(QMStatusToneColors::foreground(QMStatusTone::positive, b), pen));
            p.setBrush(QMStatusToneColors::background(QMStatusTone::positive, b));
        } else {
            p.setPen(QPen(QMStatusToneColors::border(QMStatusTone::neutral, b), pen));
            p.setBrush(QMStatusToneColors::background(QMStatusTone::neutral, b));
        }
        p.drawRoundedRect(box, kReviewOptionRadius, kReviewOptionRadius);
    }

private:
    bool _correct;
};

MarkdownV1View* reviewMarkdown(const QString& source, ServiceRegistry& registry)
{
    auto* view = new MarkdownV1View(source, registry);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return view;
}

// _OptionLine: the label (or the letter of its place), ". " and the body; the right one boxed
// in the positive tone and marked "Correct".
QWidget* reviewOptionLine(const QuestionOptionDto& option, int index, ServiceRegistry& registry)
{
    const bool correct = option.isCorrect == true;
    const QString label = optionLetter(option.label, index);
    auto* box = new ReviewOptionBox(correct);
    if (correct) box->setObjectName(QStringLiteral("review-correct-") + option.id.value_or(QString()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(px(Space::m), px(Space::s), px(Space::m), px(Space::s));
    row->setSpacing(px(Space::s));
    auto* letter = taughtText(label + QStringLiteral("."), TaughtText::bodyStrong);
    letter->setWordWrap(false);
    row->addWidget(letter, 0, Qt::AlignVCenter);
    row->addWidget(reviewMarkdown(option.body.value_or(QString()), registry), 1);
    if (correct) {
        auto* mark = reviewColoured(
            QStringLiteral("Correct"), TaughtText::small,
                           [](const AppTheme& t) {
                               return QMStatusToneColors::foreground(QMStatusTone::positive,
                                                                     t.colorScheme.brightness);
                           },
                           600);
        mark->setWordWrap(false);
        row->addWidget(mark, 0, Qt::AlignVCenter);
    }
    return box;
}

// The heading of the summary and the counts by difficulty.
QWidget* reviewDifficulty(const FlashTopicTestReviewDto& review)
{
    const auto& summary = review.summary;
    const qint64 easy = summary ? summary->easy.value_or(0) : 0;
    const qint64 medium = summary ? summary->medium.value_or(0) : 0;
    const qint64 hard = summary ? summary->hard.value_or(0) : 0;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kReviewInnerGap));
    column->addWidget(taughtText(QStringLiteral("BY DIFFICULTY"), TaughtText::caption));
    if (easy + medium + hard >= 1) {
        std::vector<TaughtSegmentBar::Segment> segments{
            {easy,
             [](const AppTheme& t) {
                 QColor c = t.colorScheme.primary;
                 c.setAlphaF(kReviewEasyOpacity);
                 return c;
             }},
            {medium, [](const AppTheme& t) { return t.colorScheme.primary; }},
            {hard, [](const AppTheme& t) { return t.colorScheme.onSurface; }},
        };
        auto* bar = new TaughtSegmentBar(kReviewDifficultyBarHeight, std::move(segments));
        bar->setObjectName(QStringLiteral("review-difficulty-bar"));
        bar->setAccessibleName(QStringLiteral("%1 easy, %2 medium, %3 hard").arg(easy).arg(medium).arg(hard));
        column->addWidget(bar);
    }
    auto count = [](qint64 n, const QString& word) {
        auto* label = taughtText(QString(), TaughtText::body);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(false);
        label->setText(QStringLiteral("<b>%1</b> %2").arg(n).arg(word.toHtmlEscaped()));
        label->setAccessibleName(QStringLiteral("%1 %2").arg(n).arg(word));
        return label;
    };
    auto* counts = layout::Row{
        count(easy, QStringLiteral("Easy")),
              count(medium, QStringLiteral("Medium")),
                    count(hard, QStringLiteral("Hard")), layout::Stretch{}}.spacing(Space::xl).widget();
    counts->setObjectName(QStringLiteral("review-difficulty-counts"));
    column->addWidget(counts);
    return box;
}

QMLabel* reviewCell(const QString& text, int width, bool bold, bool empty, bool header)
{
    std::function<QColor(const AppTheme&)> colour;
    if (empty)
        colour = [](const AppTheme& t) { return cautionTextColor(t.colorScheme.brightness); };
    else if (header)
        colour = &taughtSecondary;
    else
        colour = [](const AppTheme& t) { return t.colorScheme.onSurface; };
    auto* label = reviewColoured(text, TaughtText::small, colour, bold || header ? 600 : 0);
    if (width > 0) {
        label->setWordWrap(false);
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return label;
}

QWidget* reviewSubtopicRow(const QString& title, const QString& e, const QString& m, const QString& h,
                           const QString& all, bool empty, bool header)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, px(Space::xxs), 0, px(Space::xxs));
    line->setSpacing(0);
    line->addWidget(reviewCell(title, 0, false, empty, header), 1);
    line->addWidget(reviewCell(e, kReviewCountColumn, false, empty, header));
    line->addWidget(reviewCell(m, kReviewCountColumn, false, empty, header));
    line->addWidget(reviewCell(h, kReviewCountColumn, false, empty, header));
    line->addWidget(reviewCell(all, kReviewTotalColumn, true, empty, header));
    return row;
}

QWidget* reviewSubtopics(const FlashTopicTestReviewDto& review)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    column->addWidget(taughtText(QStringLiteral("BY SUBTOPIC"), TaughtText::caption));
    const auto& subtopics = review.summary ? review.summary->subtopics : std::nullopt;
    if (!subtopics || subtopics->empty()) {
        column->addWidget(
            taughtText(QStringLiteral("This topic has no subtopics."), TaughtText::smallSecondary));
        return box;
    }
    column->addWidget(reviewSubtopicRow(QStringLiteral("Subtopic"),
        QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("H"), QStringLiteral("All"), false, true));
    column->addWidget(taughtDivider());
    for (const FlashTopicTestReviewSubtopicDto& subtopic : *subtopics) {
        const qint64 total = subtopic.total.value_or(0);
        auto* row = reviewSubtopicRow(
            subtopic.title.value_or(QString()), QString::number(subtopic.easy.value_or(0)),
            QString::number(subtopic.medium.value_or(0)), QString::number(subtopic.hard.value_or(0)),
            QString::number(total), total == 0, false);
        row->setObjectName(QStringLiteral("review-subtopic-") + subtopic.subtopicId.value_or(QString()));
        column->addWidget(row);
    }
    return box;
}

// _SummaryCard.
QWidget* reviewSummaryCard(const FlashTopicTestReviewDto& review, bool canChangeQuestions)
{
    auto* heading = taughtText(QStringLiteral("Summary"), TaughtText::title);
    heading->setWordWrap(false);
    auto* state = taughtText(reviewStateLine(review), TaughtText::smallSecondary);
    state->setObjectName(QStringLiteral("review-state-line"));
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::l));
    column->addLayout(
        layout::Row{layout::Align{heading, Qt::AlignVCenter}, layout::Grow{state}}.spacing(Space::m).build());
    column->addWidget(reviewDifficulty(review));
    column->addWidget(reviewSubtopics(review));
    std::vector<QWidget*> notes;
    if (const auto empty = reviewEmptyLine(review, canChangeQuestions)) {
        auto* line = reviewColoured(
            *empty, TaughtText::small,
            [](const AppTheme& t) { return cautionTextColor(t.colorScheme.brightness); }, 600);
        line->setObjectName(QStringLiteral("review-empty-line"));
        notes.push_back(line);
    }
    if (const auto topicOnly = reviewTopicOnlyLine(review)) {
        auto* line = taughtText(*topicOnly, TaughtText::smallSecondary);
        line->setObjectName(QStringLiteral("review-topic-only-line"));
        notes.push_back(line);
    }
    if (const auto elsewhere = reviewElsewhereLine(review)) {
        auto* line = taughtText(*elsewhere, TaughtText::smallSecondary);
        line->setObjectName(QStringLiteral("review-elsewhere-line"));
        notes.push_back(line);
    }
    if (!notes.empty()) {
        auto* lines = new QVBoxLayout;
        lines->setSpacing(px(Space::xs));
        for (QWidget* note : notes)
            lines->addWidget(note);
        column->addLayout(lines);
    }
    auto* card = new QMCard(box, kReviewCardPadding);
    card->setObjectName(QStringLiteral("review-summary"));
    return card;
}

// _QuestionCard.
QWidget* reviewQuestionCard(int number, int count, const FlashTopicTestReviewQuestionDto& question,
                            const std::optional<FlashTopicTestReviewPassageDto>& passage,
                            ServiceRegistry& registry)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::m));
    column->addWidget(
        taughtText(QStringLiteral("Question %1 of %2").arg(number).arg(count), TaughtText::caption));
    if (passage) {
        PassageFold::Options options;
        options.title = passage->title;
        options.passage = passage->content.value_or(QString());
        options.open = false;
        column->addWidget(new PassageFold(options, registry));
    }
    column->addWidget(reviewMarkdown(question.stem.value_or(QString()), registry));
    const bool hasOptions = question.options && !question.options->empty();
    if (hasOptions) {
        auto* options = new QVBoxLayout;
        options->setSpacing(px(Space::s));
        int index = 0;
        for (const auto& option : *question.options)
            options->addWidget(reviewOptionLine(option, index++, registry));
        column->addLayout(options);
    }
    const QString answer = question.correctAnswer.value_or(QString()).trimmed();
    if (!hasOptions && !answer.isEmpty()) {
        column->addWidget(reviewColoured(QStringLiteral("Answer"), TaughtText::small, &taughtGreen, 600));
        column->addWidget(reviewMarkdown(answer, registry));
    }
    auto* chips = new QWidget;
    auto* flow = new QMFlowLayout(chips, px(Space::xs));
    flow->setContentsMargins(0, 0, 0, 0);
    if (question.placements) {
        for (const auto& placement : *question.placements) {
            const QString label = reviewPlacementLabel(placement);
            if (!label.isEmpty()) flow->addWidget(new QMStatusChip(label, QMStatusTone::info, true));
        }
    }
    flow->addWidget(
        new QMStatusChip(reviewDifficultyLabel(question.difficulty), QMStatusTone::neutral, true));
    column->addWidget(chips);
    const QString explanation = question.explanation.value_or(QString()).trimmed();
    if (!explanation.isEmpty()) {
        auto* toggle = new QMButton(QStringLiteral("Explanation"), {}, QMButtonVariant::text);
        toggle->setObjectName(QStringLiteral("review-explanation-") + QString::number(number));
        toggle->setCompact(true);
        toggle->setIconKind(QMIconKind::expandMore);
        auto* body = reviewMarkdown(explanation, registry);
        body->setObjectName(QStringLiteral("review-explanation-body-") + QString::number(number));
        body->setVisible(false);
        QPointer<QWidget> bodyGuard(body);
        QPointer<QMButton> toggleGuard(toggle);
        toggle->setOnPressed([bodyGuard, toggleGuard] {
            if (!bodyGuard || !toggleGuard) return;
            const bool open = !bodyGuard->isVisible();
            bodyGuard->setVisible(open);
            toggleGuard->setIconKind(open ? QMIconKind::expandLess : QMIconKind::expandMore);
        });
        column->addWidget(taughtDivider());
        column->addWidget(toggle, 0, Qt::AlignLeft);
        column->addWidget(body);
    }
    column->addStretch(1);
    auto* card = new QMCard(box, kReviewCardPadding);
    card->setObjectName(QStringLiteral("review-question-") + QString::number(number - 1));
    return card;
}

QWidget* reviewCards(const FlashTopicTestReviewDto& review, bool canChangeQuestions,
                     ServiceRegistry& registry)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kReviewCardGap));
    column->addWidget(reviewSummaryCard(review, canChangeQuestions));
    if (review.questions) {
        const int count = int(review.questions->size());
        int number = 0;
        for (const auto& question : *review.questions) {
            std::optional<FlashTopicTestReviewPassageDto> passage;
            if (question.stimulusId && review.passages) {
                for (const auto& candidate : *review.passages)
                    if (candidate.id == question.stimulusId) {
                        passage = candidate;
                        break;
                    }
            }
            column->addWidget(reviewQuestionCard(++number, count, question, passage, registry));
        }
    }
    return box;
}

} // namespace

TopicTestReviewView::TopicTestReviewView(const RouteContext& route, QWidget* parent)
    : TopicTestReviewView(findController<TopicTestReviewController>(
          route, route.param(QStringLiteral("topicTestId"))), route.services(), parent)
{}

TopicTestReviewView::TopicTestReviewView(std::shared_ptr<TopicTestReviewController> controller,
                                         ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller)), _registry(registry)
{
    build();
}

TopicTestReviewView::~TopicTestReviewView() = default;

void TopicTestReviewView::build()
{
    TopicTestReviewController* c = _controller.get();
    ReviewWeak weak = _controller;
    ServiceRegistry* registry = &_registry;

    // The app bar: the title over the course and topic.
    auto* title = new QMLabel(QStringLiteral("Review topic test"), [](const AppTheme& t) {
        return t.textTheme.titleLarge.withColor(t.appBar.foreground);
    });
    auto* header = new TaughtElidedLabel(QString(), [](const AppTheme& t) {
        return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t));
    });
    header->setObjectName(QStringLiteral("review-header-line"));
    autorun(header, [c, header] {
        const QString line = reviewHeaderLine(c->review(), c->handedTest, c->courseTitle);
        header->setFullText(line);
        header->setVisible(!line.isEmpty());
    });
    auto* titleBox =
        layout::Column{layout::Stretch{}, title, header, layout::Stretch{}}.spacing(Space::none).widget();
    auto* page = new ScreenPage(QStringLiteral("review"),
                                {.title = QStringLiteral("Review topic test"),
                                 .refresh =
                                     [weak] {
                                         if (auto s = weak.lock()) s->launch(s->load());
                                     },
                                 .titleContent = titleBox,
                                 .gap = Space::none,
                                 .names = {.view = QStringLiteral("review-view"),
                                           .loading = QStringLiteral("review-spinner"),
                                           .list = QStringLiteral("review-body")}},
                                this);
    QVBoxLayout* column = page->column();
    column->addWidget(detailSection([c, registry]() -> QWidget* {
        const auto& review = c->review();
        if (!review) return nullptr;
        return reviewCards(*review, c->canChangeQuestions(), *registry);
    }));

    page->bindState([c] {
        if (c->loading() && !c->review()) return ScreenState::loading();
        if (c->error() || !c->review())
            return ScreenState::failed(c->error().value_or(TopicTestReviewController::unreadable));
        return ScreenState::content();
    });

    // The bottom bar: the actions the taught-topics page beneath allows.
    auto* change = new QMButton(QStringLiteral("Change questions"), {}, QMButtonVariant::secondary);
    change->setObjectName(QStringLiteral("review-change"));
    auto* approve = new QMButton(QStringLiteral("Approve"), {}, QMButtonVariant::primary);
    approve->setObjectName(QStringLiteral("review-approve"));
    approve->setIconKind(QMIconKind::check);
    autorun(change, [c, weak, change, approve] {
        const auto acting = c->acting();
        const bool canChange = c->canChangeQuestions();
        const bool canApprove = c->canApprove();
        change->setVisible(canChange);
        approve->setVisible(canApprove);
        change->setBusy(acting == TopicTestReviewController::changing);
        approve->setBusy(acting == TopicTestReviewController::approving);
        change->setOnPressed(acting ? std::function<void()>() : [weak] {
            if (auto s = weak.lock()) s->launch(s->changeQuestions());
        });
        approve->setOnPressed(acting ? std::function<void()>() : [weak] {
            if (auto s = weak.lock()) s->launch(s->approve());
        });
    });
    auto* buttons = layout::Row{layout::Stretch{}, change, approve}.spacing(Space::s).widget();
    auto* bottom = new QMBottomBar(buttons);
    auto* bottomArea = layout::Column{taughtDivider(), bottom}.spacing(Space::none).widget();
    bottomArea->setObjectName(QStringLiteral("review-bottom-bar"));
    bindVisible(bottomArea,
                [c] { return c->review().has_value() && (c->canChangeQuestions() || c->canApprove()); });

    page->addFooter(bottomArea);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
