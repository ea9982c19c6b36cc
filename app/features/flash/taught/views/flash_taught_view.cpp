#include "app/features/flash/taught/views/flash_taught_view.h"

#include "app/core/flash/topic_states.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/detail_kit.h"
#include "app/features/flash/taught/controllers/flash_taught_controller.h"
#include "app/features/flash/taught/taught_texts.h"
#include "app/features/flash/taught/widgets/taught_widgets.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/device_handover.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_banner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_switch.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

using qm::api::FlashClassTopicTestDto;
using qm::api::FlashTaughtSubtopicDto;
using qm::api::FlashTaughtTopicDto;

constexpr Space kTaughtCardGap = Space::m;  // between the cards of the page
constexpr Space kTaughtInnerGap = Space::s; // between the parts of a card
constexpr Space kTaughtSubtopicIndent = Space::xl;
constexpr int kTaughtCardPadding = 16;
constexpr int kTaughtResultsBarHeight = 6;
constexpr int kTaughtExpandIcon = 18;

using TaughtWeak = std::weak_ptr<FlashTaughtController>;

taught::PageFacts taughtFacts(const FlashTaughtController* c)
{
    taught::PageFacts facts;
    facts.taughtOnly = c->taughtOnly.peek();
    facts.allTopics = c->allTopics.peek();
    facts.anyTicked = c->anyTicked.peek();
    facts.planActive = c->planActive.peek();
    facts.statesEnabled = c->statesEnabled;
    facts.tickedTopicCount = c->tickedTopicCount();
    facts.title = c->title;
    return facts;
}

// --- Asking ---------------------------------------------------------------------------------------

// Shows the question as a dialog named `key`; only its confirm button answers yes.
QCoro::Task<bool> taughtAsk(QString key, taught::Question question)
{
    ConfirmDialogRequest request;
    request.title = question.title;
    request.text = question.body;
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = question.confirm;
    OverlayOptions options;
    options.dismissible = true;
    options.objectName = QStringLiteral("qmKitDialogCard");
    std::function<QWidget*(OverlayResult<bool>)> build = [request,
                                                          key](OverlayResult<bool> done) -> QWidget* {
        auto* card = new QMConfirmDialogCard(request);
        card->setObjectName(key);
        QObject::connect(card, &QMConfirmDialogCard::answered, card,
                         [done](bool answer) { done.finish(answer); });
        return card;
    };
    auto shown = qm::showDialog<bool>(std::move(build), options);
    const std::optional<bool> answer = co_await std::move(shown);
    co_return answer.value_or(false);
}

// Asks, then runs the action (dropped unrun on no).
Job<> taughtAskThen(QString key, taught::Question question, Job<> action)
{
    auto asked = taughtAsk(std::move(key), std::move(question));
    const bool yes = co_await std::move(asked);
    if (!yes) co_return;
    co_await std::move(action);
}

// A tick of an outline that is still wholly open closes the other topics: ask first.
void taughtTick(const std::shared_ptr<FlashTaughtController>& c, Job<> action)
{
    if (!c->taughtOnly.peek() && !c->anyTicked.peek()) {
        c->launch(taughtAskThen(QStringLiteral("taught-first-tick-confirm"),
                                               taught::firstTickQuestion(taughtFacts(c.get())),
                                               std::move(action)));
        return;
    }
    c->launch(std::move(action));
}

void taughtUntick(const std::shared_ptr<FlashTaughtController>& c, const FlashTaughtTopicDto& topic)
{
    if (c->untickNeedsConfirm(topic)) {
        c->launch(taughtAskThen(QStringLiteral("taught-untick-confirm"), taught::untickQuestion(topic.title),
                                               c->setTopic(topic, false)));
        return;
    }
    c->launch(c->setTopic(topic, false));
}

// --- Pieces -------------------------------------------------------------------------------------

QMButton* taughtButton(const QString& label, QMIconKind icon, QMButtonVariant variant, const QString& key,
                       std::function<void()> onPressed)
{
    auto* button = new QMButton(label, std::move(onPressed), variant);
    button->setIconKind(icon);
    button->setCompact(true);
    button->setObjectName(key);
    return button;
}

QWidget* taughtAllTopicsCard(const std::shared_ptr<FlashTaughtController>& controller)
{
    FlashTaughtController* c = controller.get();
    if (!c->taughtOnly()) return nullptr;
    TaughtWeak weak = controller;
    const bool on = c->allTopics();
    auto* sw = new QMSwitch;
    sw->setObjectName(QStringLiteral("taught-all-topics"));
    sw->setAccessibleName(QStringLiteral("All topics"));
    sw->setChecked(on);
    sw->setEnabled(!c->savingId());
    QObject::connect(sw, &QAbstractButton::clicked, sw, [weak, sw, on](bool) {
        auto s = weak.lock();
        if (!s) return;
        sw->setChecked(on); // the switch follows the server's answer
        s->launch(taughtAskThen(QStringLiteral("taught-all-topics-confirm"),
                                               taught::allTopicsQuestion(!on, taughtFacts(s.get())),
                                               s->setAllTopics(!on)));
    });
    auto* subtitle = taughtText(taught::allTopicsSubtitle(on, c->allTopicsBy(), c->allTopicsAt()),
                                TaughtText::smallSecondary);
    subtitle->setObjectName(QStringLiteral("taught-all-topics-subtitle"));
    auto* lines = layout::Column{taughtText(QStringLiteral("All topics"), TaughtText::bodyStrong), subtitle}
                                     .spacing(Space::xxs)
                                     .widget();
    auto* row =
        layout::Row{layout::Grow{lines}, layout::Align{sw, Qt::AlignVCenter}}.spacing(Space::m).widget();
    auto* card = new QMCard(row, kTaughtCardPadding);
    card->setObjectName(QStringLiteral("taught-all-topics-card"));
    return card;
}

QWidget* taughtHeldBanner(FlashTaughtController* c)
{
    if (!c->statesEnabled || c->heldCount() <= 0) return nullptr;
    const bool mayCheck = c->mayCheck();
    auto* banner = new QMStatusBanner(flash::heldSummaryTitle(c->heldCount(), c->hasTutor(), mayCheck),
                                      mayCheck ? QMStatusTone::caution : QMStatusTone::neutral,
                                      flash::heldSummaryBody(c->firstOpens()), QMIconKind::clock);
    banner->setObjectName(QStringLiteral("taught-held-summary"));
    return banner;
}

// The explainer's text as rich text: the lead (our own words) in semi-bold, escaped like the rest.
QString taughtExplainerMarkup(const taught::Explainer& explainer)
{
    QString markup;
    if (!explainer.lead.isEmpty())
        markup += QStringLiteral("<span style=\"font-weight:600\">") + explainer.lead.toHtmlEscaped() +
                                 QStringLiteral("</span>");
    markup += explainer.text.toHtmlEscaped();
    return markup;
}

QWidget* taughtExplainerCard(const std::shared_ptr<FlashTaughtController>& controller)
{
    FlashTaughtController* c = controller.get();
    TaughtWeak weak = controller;
    auto* text = taughtText(QString(), TaughtText::body);
    text->setObjectName(QStringLiteral("taught-explainer-text"));
    text->setTextFormat(Qt::RichText);
    autorun(text, [c, text] {
        c->taughtOnly();
        c->allTopics();
        c->anyTicked();
        c->planActive();
        c->topics();
        c->page();
        c->totalPages();
        const taught::Explainer explainer = taught::explainer(taughtFacts(c));
        text->setText(taughtExplainerMarkup(explainer));
        text->setAccessibleName(explainer.whole());
        text->setProperty("plainText", explainer.whole());
    });
    auto* openAll = new QMButton(QStringLiteral("Open all topics again"), {}, QMButtonVariant::secondary);
    openAll->setObjectName(QStringLiteral("taught-open-all"));
    openAll->setIconKind(QMIconKind::refresh);
    bindVisible(openAll, [c] { return c->anyTicked() && !c->taughtOnly(); });
    // Enabled only while no save runs: the kit button is enabled exactly while it has an action.
    autorun(openAll, [c, weak, openAll] {
        const bool saving = c->savingId().has_value();
        std::function<void()> action;
        if (!saving)
            action = [weak] {
                if (auto s = weak.lock())
                    s->launch(taughtAskThen(QStringLiteral("taught-open-all-confirm"),
                                                           taught::clearQuestion(), s->clearAll()));
            };
        openAll->setOnPressed(std::move(action));
    });
    auto* content =
        layout::Column{layout::Row{layout::Align{new QMIconView(QMIconKind::info, 20,
                                                                QMIconView::ThemeColor(&taughtSecondary)),
                                                 Qt::AlignTop},
                                   layout::Grow{text}}
                           .spacing(Space::m),
                       layout::Align{openAll, Qt::AlignLeft}}
            .spacing(Space::m)
            .widget();
    auto* card = new QMCard(content, kTaughtCardPadding);
    card->setObjectName(QStringLiteral("taught-explainer"));
    return card;
}

// The chip of a check state, with its text beside it and its line below.
QWidget* taughtCheckLines(const taught::CheckLines& lines)
{
    auto* chip = new QMStatusChip(lines.chip, lines.tone, true);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    row->addWidget(chip, 0, Qt::AlignVCenter);
    if (!lines.beside.isEmpty())
        row->addWidget(taughtText(lines.beside, TaughtText::smallSecondary), 1);
    else
        row->addStretch(1);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addLayout(row);
    if (!lines.line.isEmpty()) column->addWidget(taughtText(lines.line, TaughtText::smallSecondary));
    return box;
}

QWidget* taughtResultsBar(const FlashClassTopicTestDto& test)
{
    std::vector<TaughtSegmentBar::Segment> segments{
        {test.passed.value_or(0), &taughtGreen},
        {test.satNotPassed.value_or(0), &taughtAmber},
        {test.notSat.value_or(0),
         [](const AppTheme& t) {
             return QMStatusToneColors::border(QMStatusTone::neutral, t.colorScheme.brightness);
         }},
    };
    return new TaughtSegmentBar(kTaughtResultsBarHeight, std::move(segments));
}

QWidget* taughtCounts(const FlashClassTopicTestDto& test, const QString& topicId)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("taught-counts-") + topicId);
    auto* flow = new QMFlowLayout(row, px(Space::l));
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& text :
         {QStringLiteral("%1 passed").arg(test.passed.value_or(0)),
                         QStringLiteral("%1 sat, not passed yet").arg(test.satNotPassed.value_or(0)),
                                        QStringLiteral("%1 not sat").arg(test.notSat.value_or(0))}) {
        auto* label = taughtText(text, TaughtText::smallSecondary);
        label->setWordWrap(false);
        flow->addWidget(label);
    }
    return row;
}

QWidget* taughtTestButtons(const std::shared_ptr<FlashTaughtController>& controller,
                           const FlashClassTopicTestDto& test, const QString& topicId)
{
    FlashTaughtController* c = controller.get();
    TaughtWeak weak = controller;
    const bool busy = c->busyWithTopicTests();
    const bool editable = test.editable.value_or(false);
    const bool canEdit = test.canEdit.value_or(false);
    const auto unlessBusy = [busy](std::function<void()> action) {
        return busy ? std::function<void()>() : action;
    };
    std::vector<QWidget*> buttons;
    if (test.checkStatus == FlashTaughtController::held && canEdit) {
        auto* approve =
            taughtButton(QStringLiteral("Approve"), QMIconKind::check, QMButtonVariant::primary,
                                        QStringLiteral("taught-approve-") + topicId, unlessBusy([weak, test] {
                                            if (auto s = weak.lock()) s->launch(s->approve(test));
                                        }));
        approve->setBusy(c->approvingId() == test.topicTestId);
        buttons.push_back(approve);
    }
    if (c->canOpenReview(test)) {
        buttons.push_back(
            taughtButton(QStringLiteral("Review"), QMIconKind::visibility, QMButtonVariant::secondary,
                                        QStringLiteral("taught-review-") + topicId, unlessBusy([weak, test] {
                                            if (auto s = weak.lock()) s->launch(s->openReview(test));
                                        })));
    } else if (c->canEditQuestions(test)) {
        auto* edit =
            taughtButton(QStringLiteral("Edit questions"), QMIconKind::edit, QMButtonVariant::secondary,
                                        QStringLiteral("taught-edit-") + topicId, unlessBusy([weak, test] {
                                            if (auto s = weak.lock()) s->launch(s->editQuestions(test));
                                        }));
        edit->setBusy(c->editingTestId() == test.testId);
        buttons.push_back(edit);
    }
    if (editable && canEdit) {
        auto* redraw = taughtButton(QStringLiteral("Redraw"), QMIconKind::refresh, QMButtonVariant::text,
            QStringLiteral("taught-redraw-") + topicId, unlessBusy([weak, test] {
                if (auto s = weak.lock())
                    s->launch(taughtAskThen(QStringLiteral("taught-redraw-confirm"),
                                                           taught::redrawQuestion(test), s->redraw(test)));
            }));
        redraw->setBusy(c->redrawingId() == test.topicTestId);
        buttons.push_back(redraw);
    }
    if (!editable) {
        buttons.push_back(
            taughtButton(QStringLiteral("Results"), QMIconKind::chevronRight, QMButtonVariant::text,
                                        QStringLiteral("taught-results-") + topicId, [weak, test] {
                                            if (auto s = weak.lock()) s->openResults(test);
                                        }));
    }
    if (buttons.empty()) return nullptr;
    auto* box = new QWidget;
    auto* flow = new QMFlowLayout(box, px(Space::s));
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* button : buttons)
        flow->addWidget(button);
    return box;
}

// The class topic test lines of one topic (null when nothing is shown).
QWidget* taughtTestRow(const std::shared_ptr<FlashTaughtController>& controller,
                       const FlashTaughtTopicDto& topic)
{
    FlashTaughtController* c = controller.get();
    const QString topicId = topic.topicId.value_or(QString());
    const bool ticked = topic.taught.value_or(false);
    bool partly = false;
    if (!ticked && topic.subtopics)
        partly = std::any_of(topic.subtopics->begin(), topic.subtopics->end(),
                             [](const FlashTaughtSubtopicDto& s) { return s.taught.value_or(false); });
    const auto test = c->topicTestFor(topic.topicId);
    std::vector<QWidget*> lines;
    if (partly && c->statesApply()) {
        lines.push_back(taughtIconLine(QMIconKind::lock, taught::partlyTickedLine));
    } else if (!ticked || !test) {
        return nullptr;
    } else {
        const QString status = test->status.value_or(QString());
        if (status == FlashTaughtController::noTest) return nullptr;
        if (status == FlashTaughtController::composing) {
            lines.push_back(taughtIconLine(QMIconKind::clock, taught::composingLine));
        } else {
            lines.push_back(taughtIconLine(QMIconKind::article, taught::topicTestHeadline(*test)));
            if (const auto check = taught::checkLines(*test, c->hasTutor()))
                lines.push_back(taughtCheckLines(*check));
            if (test->checkStatus != FlashTaughtController::held) {
                const qint64 total =
                    test->passed.value_or(0) + test->satNotPassed.value_or(0) + test->notSat.value_or(0);
                if (total > 0) lines.push_back(taughtResultsBar(*test));
                lines.push_back(taughtCounts(*test, topicId));
            }
            if (const auto tutor = taught::tutorOnlyLine(*test, c->hasTutor()))
                lines.push_back(taughtIconLine(QMIconKind::person, *tutor));
            if (QWidget* buttons = taughtTestButtons(controller, *test, topicId)) lines.push_back(buttons);
        }
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("taught-topic-test-") + topicId);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kTaughtInnerGap));
    column->addWidget(taughtDivider());
    for (QWidget* line : lines)
        column->addWidget(line);
    return box;
}

// One topic: its tick, its topic test and its subtopics. The card is kept per topic while the
// list changes; a new copy of the topic rebuilds its content, and the subtopics stay open or
// folded as the tutor left them.
class TaughtTopicCard : public QMCard
{
public:
    TaughtTopicCard(std::shared_ptr<FlashTaughtController> controller, const FlashTaughtTopicDto& topic)
        : QMCard(nullptr, kTaughtCardPadding), _controller(std::move(controller))
    {
        setObjectName(QStringLiteral("taught-topic-card-") + topic.topicId.value_or(QString()));
        show(topic);
    }

    void show(const FlashTaughtTopicDto& topic)
    {
        if (_built && topic == _topic) return;
        _built = true;
        _topic = topic;
        if (_content) _content->hide(); // gone at the next turn; its keys must not be found meanwhile
        _content = build();
        setChild(_content);
    }

private:
    QWidget* build()
    {
        FlashTaughtController* c = _controller.get();
        std::shared_ptr<FlashTaughtController> shared = _controller;
        TaughtWeak weak = _controller;
        const FlashTaughtTopicDto topic = _topic;
        const QString topicId = topic.topicId.value_or(QString());
        const bool ticked = topic.taught.value_or(false);

        QStringList subtitleParts;
        if (topic.courseTitle && !topic.courseTitle->isEmpty()) subtitleParts << *topic.courseTitle;
        if (const auto who = taught::whoAndWhen(topic.tickedBy, topic.tickedAt)) subtitleParts << *who;
        const QString name =
            topic.title.value_or(QString()).isEmpty() ? QStringLiteral("Topic") : *topic.title;
        auto* tick = new TaughtTickRow(name, subtitleParts.join(QStringLiteral(" · ")));
        tick->setObjectName(QStringLiteral("taught-topic-") + topicId);
        tick->setTicked(ticked);
        bindEnabled(tick, [c] { return !c->savingId().has_value(); });
        QObject::connect(tick, &QAbstractButton::clicked, tick, [weak, topic, ticked] {
            auto s = weak.lock();
            if (!s) return;
            if (ticked)
                taughtUntick(s, topic);
            else
                taughtTick(s, s->setTopic(topic, true));
        });

        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(kTaughtInnerGap));
        column->addWidget(tick);
        if (c->statesEnabled)
            column->addWidget(detailSection([shared, topic] { return taughtTestRow(shared, topic); }));

        const auto& subtopics = topic.subtopics;
        if (subtopics && !subtopics->empty()) {
            auto* fold = new QMButton(taught::subtopicCountTitle(qsizetype(subtopics->size())), {},
                                      QMButtonVariant::text);
            fold->setObjectName(QStringLiteral("taught-subtopics-") + topicId);
            fold->setCompact(true);
            fold->setIconKind(_expanded ? QMIconKind::expandLess : QMIconKind::expandMore);
            auto* rows = new QWidget;
            auto* rowColumn = new QVBoxLayout(rows);
            rowColumn->setContentsMargins(px(kTaughtSubtopicIndent), 0, 0, 0);
            rowColumn->setSpacing(0);
            for (const auto& subtopic : *subtopics) {
                const QString subName =
                    subtopic.title.value_or(QString()).isEmpty() ? QStringLiteral("Subtopic")
                                                                 : *subtopic.title;
                QString subtitle;
                if (ticked)
                    subtitle = QStringLiteral("Covered by the topic");
                else if (const auto who = taught::whoAndWhen(subtopic.tickedBy, subtopic.tickedAt))
                    subtitle = *who;
                auto* row = new TaughtTickRow(subName, subtitle, true);
                row->setObjectName(QStringLiteral("taught-subtopic-") +
                                                  subtopic.subtopicId.value_or(QString()));
                const bool subTicked = ticked || subtopic.taught.value_or(false);
                row->setTicked(subTicked);
                bindEnabled(row, [c, ticked] { return !ticked && !c->savingId().has_value(); });
                QObject::connect(row, &QAbstractButton::clicked, row, [weak, topic, subtopic, subTicked] {
                    auto s = weak.lock();
                    if (!s) return;
                    if (subTicked)
                        s->launch(s->setSubtopic(topic, subtopic, false));
                    else
                        taughtTick(s, s->setSubtopic(topic, subtopic, true));
                });
                rowColumn->addWidget(row);
            }
            rows->setVisible(_expanded);
            QPointer<QWidget> rowsGuard(rows);
            QPointer<QMButton> foldGuard(fold);
            fold->setOnPressed([this, rowsGuard, foldGuard] {
                _expanded = !_expanded;
                if (rowsGuard) rowsGuard->setVisible(_expanded);
                if (foldGuard)
                    foldGuard->setIconKind(_expanded ? QMIconKind::expandLess : QMIconKind::expandMore);
            });
            column->addWidget(fold, 0, Qt::AlignLeft);
            column->addWidget(rows);
        }
        return box;
    }

    std::shared_ptr<FlashTaughtController> _controller;
    FlashTaughtTopicDto _topic;
    QPointer<QWidget> _content;
    bool _built = false;
    bool _expanded = false;
};

} // namespace

FlashTaughtView::FlashTaughtView(const RouteContext& route, QWidget* parent)
    : FlashTaughtView(findController<FlashTaughtController>(route, route.param(QStringLiteral("spaceId"))),
                                                            parent)
{}

FlashTaughtView::FlashTaughtView(std::shared_ptr<FlashTaughtController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    build();
}

FlashTaughtView::~FlashTaughtView() = default;

void FlashTaughtView::build()
{
    FlashTaughtController* c = _controller.get();
    std::shared_ptr<FlashTaughtController> shared = _controller;
    TaughtWeak weak = _controller;

    auto* page = new ScreenPage(QStringLiteral("taught"),
                                {.title = QStringLiteral("Topics taught"),
                                 .refresh =
                                     [weak] {
                                         if (auto s = weak.lock(); s && !s->loading.peek()) s->launch(s->load());
                                     },
                                 .gap = kTaughtCardGap,
                                 .names = {.view = QStringLiteral("taught-view"),
                                           .loading = QStringLiteral("taught-spinner"),
                                           .list = QStringLiteral("taught-body")}},
                                this);
    page->setEmpty(QMIconKind::hierarchy, QStringLiteral("This course has no topics yet."));
    QVBoxLayout* column = page->column();
    if (c->title && !c->title->isEmpty()) {
        auto* title = taughtText(*c->title, TaughtText::title);
        title->setObjectName(QStringLiteral("taught-title"));
        column->addWidget(title);
    }
    column->addWidget(detailSection([shared] { return taughtAllTopicsCard(shared); }));
    column->addWidget(detailSection([c] { return taughtHeldBanner(c); }));
    column->addWidget(taughtExplainerCard(shared));

    auto* list = bindList(
        c->topics,
        ListRows<FlashTaughtTopicDto>{
            .key = [](const FlashTaughtTopicDto& t) { return t.topicId.value_or(QString()); },
            .create = [shared](const FlashTaughtTopicDto& t) -> QWidget* {
                return new TaughtTopicCard(shared, t);
            },
            .update = [](QWidget* row,
                         const FlashTaughtTopicDto& t) { static_cast<TaughtTopicCard*>(row)->show(t); },
        });
    list->setObjectName(QStringLiteral("taught-topics"));
    list->rowLayout()->setSpacing(px(kTaughtCardGap));
    QObject::connect(list, &KeyedSection::rowsChanged, list, [list] { ScreenPane::layOutNow(list); });
    column->addWidget(list);

    auto* more = new QMButton(
        QStringLiteral("Show more topics"),
                       [weak] {
                           if (auto s = weak.lock()) s->launch(s->loadMore());
                       },
                       QMButtonVariant::secondary);
    more->setObjectName(QStringLiteral("taught-more"));
    bindVisible(more, [c] { return c->page() + 1 < c->totalPages(); });
    bindProperty(more, &QMButton::setBusy, [c] { return c->loadingMore(); });
    column->addWidget(more, 0, Qt::AlignHCenter);

    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(*c->error());
        if (c->topics().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
