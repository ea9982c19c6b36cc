#include "app/features/flash/topics/flash_topics_view.h"

#include "app/core/flash/topic_states.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/flash/topics/flash_choice_widgets.h"
#include "app/features/flash/topics/flash_topics_controller.h"
#include "app/features/flash/widgets/last_ten_dots.h"
#include "app/features/flash/widgets/topic_state_chip.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"

#include <QVBoxLayout>

namespace qm {

namespace {

using flash::TopicTestStep;
using qm::api::FlashTopicStateDto;

constexpr Space kTopicsGap = Space::m;        // between the cards of the list
constexpr Space kTopicsSectionGap = Space::s; // between a section's header and cards
constexpr Space kTopicsCardInner = Space::s;  // between the rows of a card
constexpr int kTopicsCardPadding = 16;
constexpr int kTopicsLineIcon = 18;
constexpr int kTopicsTestMinutes = 30;

const QString kTopicsDot = QStringLiteral(" · ");

// One line of a topic test block: a small icon and its text.
QWidget* statesLine(QMIconKind icon, const QString& text, const QString& key)
{
    auto* view =
        new QMIconView(icon, kTopicsLineIcon, [](const AppTheme&) { return flashpages::secondaryColor(); });
    auto* label = flashpages::text(text, flashpages::Text::body);
    if (!key.isEmpty()) label->setObjectName(key);
    return layout::Row{layout::Align{view, Qt::AlignTop}, layout::Grow{label, 1}}.spacing(Space::s).widget();
}

// The block of a topic test's step: its lines and at most one button, 8 px apart.
QWidget* statesTestBlock(FlashTopicsController* c, std::weak_ptr<FlashTopicsController> weak,
                         const FlashTopicStateDto& state, TopicTestStep step)
{
    const QString id = state.topicId.value_or(QString());
    const qm::api::FlashTopicTestStateDto test = state.topicTest.value_or(qm::api::FlashTopicTestStateDto{});
    const QString testId = test.topicTestId.value_or(QString());
    const QString passMark = QString::number(test.passMark.value_or(flash::defaultPassMark));
    const QString head =
        test.questionCount ? QStringLiteral("Topic test · ") + QString::number(*test.questionCount) +
                                            QStringLiteral(" questions") : QStringLiteral("Topic test");
    const qm::api::Instant now = c->now();
    const QString lineKey = id.isEmpty() ? QString() : QStringLiteral("flash-topic-line-") + id;

    QMIconKind icon = QMIconKind::quiz;
    QString line;
    QString label;
    QMButtonVariant variant = QMButtonVariant::primary;
    bool acts = true;
    switch (step) {
    case TopicTestStep::start:
        line = head + kTopicsDot + QString::number(kTopicsTestMinutes) +
               QStringLiteral(" min · pass mark ") + passMark + QStringLiteral("%");
        label = QStringLiteral("Start topic test");
        break;
    case TopicTestStep::sitNow:
        line = head + QStringLiteral(". You can sit it now, or wait until you're Ready.");
        label = QStringLiteral("Sit it now");
        variant = QMButtonVariant::secondary;
        break;
    case TopicTestStep::resume:
        icon = QMIconKind::hourglass;
        line = head + QStringLiteral(". You have a sitting open.");
        label = QStringLiteral("Resume");
        break;
    case TopicTestStep::retake:
        icon = QMIconKind::refresh;
        line = test.lastPercentage
            ? QStringLiteral("Last score ") + flash::percentText(test.lastPercentage) +
                             QStringLiteral(", the pass mark is ") + passMark +
                                            QStringLiteral("%. Your retake is open: a fresh paper.")
                                            : QStringLiteral("Your retake is open: a fresh paper.");
        label = QStringLiteral("Start the retake");
        break;
    case TopicTestStep::retakeClosed:
        icon = QMIconKind::clock;
        line = flash::retakeLine(test, now);
        label =
            test.retakeOpensAt ? QStringLiteral("Retake opens ") + flash::dayWord(*test.retakeOpensAt, now)
                               : QStringLiteral("Retake not open yet");
        variant = QMButtonVariant::secondary;
        acts = false;
        break;
    case TopicTestStep::held:
        icon = QMIconKind::clock;
        line = flash::heldLine(test);
        label = flash::heldButton(test);
        variant = QMButtonVariant::secondary;
        acts = false;
        break;
    case TopicTestStep::waitsForWholeTopic:
        icon = QMIconKind::lock;
        line = QStringLiteral("Part of this topic is taught. Its test opens when the whole topic is.");
        break;
    case TopicTestStep::composing:
        icon = QMIconKind::clock;
        line = state.tickedAt && flash::lagosDay(*state.tickedAt) == flash::lagosDay(now)
            ? QStringLiteral("Ticked today. Its topic test is being prepared.")
            : QStringLiteral("Its topic test is being prepared. Pull down to refresh.");
        break;
    case TopicTestStep::none:
    case TopicTestStep::passed:
        return nullptr;
    }

    auto* block = new QWidget;
    if (!id.isEmpty()) block->setObjectName(QStringLiteral("flash-topic-test-block-") + id);
    auto* column = static_cast<QVBoxLayout*>(
        layout::Column{statesLine(icon, line, lineKey)}.spacing(Space::s).attachTo(block));
    if (!label.isEmpty()) {
        auto* button = new QMButton(label, {}, variant);
        if (acts)
            button->setOnPressed([weak, state, button] {
                flashpages::settleFocus(button);
                if (auto topics = weak.lock()) topics->startTopicTest(state);
            });
        button->setFullWidth(true);
        if (!id.isEmpty()) button->setObjectName(QStringLiteral("flash-topic-test-") + id);
        if (acts) {
            autorun(button, [button, c, testId] {
                const auto& starting = c->starting();
                button->setBusy(starting == testId);
                button->setEnabled(!starting.has_value());
            });
        } else {
            button->setEnabled(false);
        }
        column->addWidget(button);
    }
    return block;
}

QWidget* statesTopicCard(FlashTopicsController* c, std::weak_ptr<FlashTopicsController> weak,
                         const FlashTopicStateDto& state)
{
    const QString id = state.topicId.value_or(QString());
    const QString current = state.state.value_or(QString());
    auto* title = flashpages::text(state.title.value_or(QStringLiteral("Topic")), flashpages::Text::title);
    auto* chip = new TopicStateChip(state);
    auto* inner = new QWidget;
    auto* column = static_cast<QVBoxLayout*>(layout::Column{
        layout::Row{layout::Grow{title, 1}, layout::Align{chip, Qt::AlignTop}}.spacing(Space::s)}
                                                 .spacing(kTopicsCardInner)
                                                 .attachTo(inner));
    if (const auto remark = flash::remarkLine(state)) {
        const QString key = id.isEmpty() ? QString() : QStringLiteral("flash-topic-remark-") + id;
        column->addWidget(statesLine(QMIconKind::info, *remark, key));
    }
    if (current == QStringLiteral("PREPARING") || current == QStringLiteral("READY")) {
        auto* dots = new LastTenDots(state);
        auto* meter = flashpages::text(flash::meterLine(state), flashpages::Text::secondary);
        column->addWidget(layout::Row{layout::Align{dots, Qt::AlignVCenter}, layout::Grow{meter, 1}}
                              .spacing(Space::m)
                              .widget());
    }
    if (current == QStringLiteral("PASSED"))
        column->addWidget(flashpages::text(flash::passedLine(state, c->now()), flashpages::Text::secondary));
    const TopicTestStep step = flash::topicTestStep(state);
    if (step != TopicTestStep::none && step != TopicTestStep::passed) {
        if (QWidget* block = statesTestBlock(c, weak, state, step)) {
            column->addWidget(flashpages::divider());
            column->addWidget(block);
        }
    }
    auto* card = new QMCard(inner, kTopicsCardPadding);
    if (!id.isEmpty()) card->setObjectName(QStringLiteral("flash-topic-") + id);
    return card;
}

QWidget* statesSection(FlashTopicsController* c, std::weak_ptr<FlashTopicsController> weak,
                       const QString& name, const QString& key, const std::vector<FlashTopicStateDto>& states,
                       bool readAhead)
{
    auto* header = flashpages::text(name + kTopicsDot + QString::number(qsizetype(states.size())),
                                    flashpages::Text::section);
    header->setObjectName(QStringLiteral("flash-topics-section-") + key);
    auto* section = new QWidget;
    auto* column =
        static_cast<QVBoxLayout*>(layout::Column{header}.spacing(kTopicsSectionGap).attachTo(section));
    for (const auto& state : states)
        column->addWidget(statesTopicCard(c, weak, state));
    if (readAhead)
        column->addWidget(flashpages::text(QStringLiteral("Read ahead on any of these with Custom Flash."),
                                                          flashpages::Text::caption));
    return section;
}

QWidget* statesTodayCard(FlashTopicsController* c, std::weak_ptr<FlashTopicsController> weak)
{
    auto* title = flashpages::text(QStringLiteral("Today's Flash"), flashpages::Text::title);
    auto* line = flashpages::text(QString(), flashpages::Text::secondary);
    line->setObjectName(QStringLiteral("flash-topics-line"));
    bindText(line, [c] { return c->recommendedLine(); });
    auto* start = new QMButton(QStringLiteral("Start today's Flash"));
    start->setOnPressed([weak, start] {
        flashpages::settleFocus(start);
        if (auto topics = weak.lock()) topics->startRecommended();
    });
    start->setObjectName(QStringLiteral("flash-topics-start"));
    start->setFullWidth(true);
    autorun(start, [start, c] {
        const bool done = c->recommendedDone();
        start->setLabel(done ? QStringLiteral("Done for today") : QStringLiteral("Start today's Flash"));
        start->setIconKind(done ? QMIconKind::checkCircle : QMIconKind::bolt);
        start->setBusy(c->starting() == FlashTopicsController::startingToday);
        start->setEnabled(!done && c->anyRecommended() && !c->starting().has_value());
    });
    auto* custom = new QMButton(
        QStringLiteral("Custom"),
                       [weak] {
                           if (auto topics = weak.lock()) topics->openCustom();
                       },
                       QMButtonVariant::secondary);
    custom->setObjectName(QStringLiteral("flash-topics-custom"));
    custom->setIconKind(QMIconKind::sliders);
    bindEnabled(custom, [c] { return !c->starting().has_value(); });
    auto* inner = layout::Column{title, line, layout::Row{layout::Grow{start, 1}, custom}.spacing(Space::s)}
                      .spacing(kTopicsCardInner)
                      .widget();
    auto* card = new QMCard(inner, kTopicsCardPadding);
    card->setObjectName(QStringLiteral("flash-topics-today"));
    return card;
}

QMEmptyState* statesEmpty(const QString& key, const QString& message, QMIconKind icon, const QString& action,
                          std::function<void()> run)
{
    auto* state = new QMEmptyState(message, icon, action, std::move(run));
    state->setObjectName(key);
    return state;
}

} // namespace

FlashTopicsView::FlashTopicsView(const RouteContext& route, QWidget* parent)
    : FlashTopicsView(findController<FlashTopicsController>(route), parent)
{}

FlashTopicsView::FlashTopicsView(std::shared_ptr<FlashTopicsController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    flashpages::holdsFocus(this);
    FlashTopicsController* c = _controller.get();
    std::weak_ptr<FlashTopicsController> weak = _controller;
    const auto reload = [weak] {
        if (auto topics = weak.lock()) topics->load();
    };
    const auto openPicker = [weak] {
        if (auto topics = weak.lock()) topics->openPicker();
    };

    auto* page = new ScreenPage(QStringLiteral("flash-topics"),
                                {.title = c->routeTitle().value_or(QStringLiteral("Topics")),
                                 .refresh = reload,
                                 .barBottom = new RefreshingStrip(c->refreshing, _never),
                                 .gap = kTopicsGap,
                                 .names = {.view = QStringLiteral("flashTopicsView"),
                                           .loading = QStringLiteral("flash-topics-spinner")}},
                                this);
    // Refreshing reads nothing while topic states are off.
    if (auto* refresh = page->findChild<QWidget*>(QStringLiteral("flash-topics-refresh")))
        bindVisible(refresh, [c] { return c->statesOn(); });
    // Two ways Flash works as before, each with its own sentence.
    auto* off = statesEmpty(QStringLiteral("flash-topics-off"),
                            QStringLiteral("Topic states aren't switched on, so Flash works as before."),
                            QMIconKind::bolt, QStringLiteral("Open Flash topics"), openPicker);
    bindVisible(off, [c] { return !c->statesOn(); });
    auto* notApplied =
        statesEmpty(QStringLiteral("flash-topics-not-applied"),
                    QStringLiteral("This class doesn't tick its topics, so Flash works as before here."),
                    QMIconKind::bolt, QStringLiteral("Open Flash topics"), openPicker);
    bindVisible(notApplied, [c] { return c->statesOn() && !c->statesApply(); });
    page->setEmptyWidget(layout::Column{layout::Grow{off, 1}, layout::Grow{notApplied, 1}}.spacing(Space::none).widget());
    QVBoxLayout* list = page->column();

    list->addWidget(statesTodayCard(c, weak));
    list->addWidget(flashpages::rebuilt(
        [c, weak](QVBoxLayout* sections) {
            c->states();
            const struct
            {
                const char* name;
                const char* key;
                std::vector<FlashTopicStateDto> states;
            } groups[] = {
                {"READY FOR THE TEST", "ready", c->ready()},
                {"PREPARING", "preparing", c->preparing()},
                {"PASSED", "passed", c->passed()},
                {"NOT TAUGHT YET", "not-taught", c->notTaught()},
            };
            for (const auto& group : groups) {
                if (group.states.empty()) continue;
                sections->addWidget(statesSection(c, weak, QString::fromLatin1(group.name),
                                                  QString::fromLatin1(group.key), group.states,
                                                  QByteArrayView(group.key) == "not-taught"));
            }
        },
        Space::xl));
    auto* more = flashpages::moreTopicsButton(QStringLiteral("flash-topics-more"), QMButtonVariant::secondary,
                                                             c, weak);
    flashpages::endList(list, more, c->loadingMore);

    page->bindState([c] {
        const bool none = c->states().empty();
        if (c->loading() && none) return ScreenState::loading();
        if (c->error() && none) return ScreenState::failed(*c->error());
        if (!c->statesOn() || !c->statesApply()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
