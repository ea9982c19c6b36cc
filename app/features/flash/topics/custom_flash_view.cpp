#include "app/features/flash/topics/custom_flash_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/flash/topics/custom_flash_controller.h"
#include "app/features/flash/topics/flash_choice_widgets.h"
#include "app/features/flash/widgets/topic_state_chip.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kCustomGap = Space::m;
constexpr Space kCustomLabelGap = Space::xs; // a label and the choice below it
constexpr int kCustomCardPadding = 12;
constexpr int kCustomSpinnerSize = 22;

// A label of the page and the control it names, close together.
QWidget* customLabelled(const QString& label, QWidget* control)
{
    return layout::Column{flashpages::text(label, flashpages::Text::section), control}
        .spacing(kCustomLabelGap)
        .widget();
}

QWidget* customTopicChoices(CustomFlashController* c, std::weak_ptr<CustomFlashController> weak)
{
    auto* rows = flashpages::rebuilt(
        [c, weak](QVBoxLayout* column) {
            for (const auto& state : c->states()) {
                auto* row =
                    new QMCheckRow(QMCheckRow::Mark::checkbox, state.title.value_or(QStringLiteral("Topic")));
                row->setTrailing(new TopicStateChip(state));
                if (!state.topicId || state.topicId->isEmpty()) {
                    row->setEnabled(false);
                    column->addWidget(row);
                    continue;
                }
                const QString id = *state.topicId;
                row->setObjectName(QStringLiteral("custom-topic-") + id);
                bindChecked(row, [c, id] { return c->chosenTopics().contains(id); });
                QObject::connect(row, &QAbstractButton::clicked, row, [row, weak, id](bool) {
                    if (auto custom = weak.lock()) {
                        custom->toggleTopic(id);
                        row->setChecked(custom->chosenTopics.peek().contains(id));
                    }
                });
                column->addWidget(row);
            }
        },
        Space::none);
    auto* more = flashpages::moreTopicsButton(QStringLiteral("custom-more"), QMButtonVariant::text, c, weak);
    bindEnabled(more, [c] { return !c->loadingMore(); });
    auto* inner = layout::Column{rows, layout::Align{more, Qt::AlignLeft}}.spacing(Space::xs).widget();
    auto* card = new QMCard(inner, kCustomCardPadding);
    card->setObjectName(QStringLiteral("custom-topics"));
    return card;
}

QWidget* customSubtopicChoice(CustomFlashController* c, std::weak_ptr<CustomFlashController> weak)
{
    auto* topic = new QMDropdown;
    topic->setObjectName(QStringLiteral("custom-subtopic-topic"));
    topic->setAccessibleName(QStringLiteral("Topic"));
    topic->setPlaceholderText(QStringLiteral("Choose a topic"));
    autorun(topic, [topic, c] {
        const QSignalBlocker quiet(topic);
        topic->clear();
        for (const auto& state : c->states())
            if (state.topicId && !state.topicId->isEmpty())
                topic->addItem(state.title.value_or(QStringLiteral("Topic")), *state.topicId);
        const auto chosen = c->subtopicTopic();
        topic->setCurrentIndex(chosen ? topic->findData(*chosen) : -1);
    });
    QObject::connect(topic, &QComboBox::activated, topic, [topic, weak](int index) {
        if (auto custom = weak.lock()) custom->chooseSubtopicTopic(topic->itemData(index).toString());
    });
    auto* more =
        flashpages::moreTopicsButton(QStringLiteral("custom-subtopic-more"), QMButtonVariant::text, c, weak);
    bindEnabled(more, [c] { return !c->loadingMore(); });

    auto* status = flashpages::rebuilt(
        [c, weak](QVBoxLayout* column) {
            if (!c->subtopicTopic()) {
                column->addWidget(flashpages::text(QStringLiteral("Choose a topic to see its subtopics."),
                                                                  flashpages::Text::secondary));
                return;
            }
            if (c->subtopicsLoading()) {
                column->addWidget(new QMSpinner(kCustomSpinnerSize), 0, Qt::AlignLeft);
                return;
            }
            if (const auto error = c->subtopicsError()) {
                column->addWidget(flashpages::text(*error, flashpages::Text::error));
                return;
            }
            bool any = false;
            for (const auto& subtopic : c->subtopics()) {
                if (!subtopic.id || subtopic.id->isEmpty()) continue;
                any = true;
                const QString id = *subtopic.id;
                auto* row = new QMCheckRow(QMCheckRow::Mark::radio,
                                           subtopic.title.value_or(QStringLiteral("Subtopic")));
                row->setObjectName(QStringLiteral("custom-subtopic-") + id);
                bindChecked(row, [c, id] { return c->chosenSubtopic() == id; });
                QObject::connect(row, &QAbstractButton::clicked, row, [row, weak, id](bool) {
                    if (auto custom = weak.lock()) {
                        custom->chooseSubtopic(id);
                        row->setChecked(custom->chosenSubtopic.peek() == id);
                    }
                });
                column->addWidget(row);
            }
            if (!any)
                column->addWidget(flashpages::text(QStringLiteral("This topic has no subtopics. Choose Topics instead."), flashpages::Text::secondary));
        },
        Space::none);
    status->setObjectName(QStringLiteral("custom-subtopic-status"));
    // The field's own label, close above it.
    auto* topicLabel = flashpages::text(QStringLiteral("Topic"), flashpages::Text::caption);
    topicLabel->setObjectName(QStringLiteral("custom-field-topic"));
    topicLabel->setBuddy(topic);
    auto* field = layout::Column{topicLabel, topic}.spacing(kCustomLabelGap).widget();
    auto* inner =
        layout::Column{field, layout::Align{more, Qt::AlignLeft}, status}.spacing(Space::s).widget();
    auto* card = new QMCard(inner, kCustomCardPadding);
    card->setObjectName(QStringLiteral("custom-subtopic"));
    return card;
}

} // namespace

CustomFlashView::CustomFlashView(const RouteContext& route, QWidget* parent)
    : CustomFlashView(findController<CustomFlashController>(route), parent)
{}

CustomFlashView::CustomFlashView(std::shared_ptr<CustomFlashController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    flashpages::holdsFocus(this);
    CustomFlashController* c = _controller.get();
    std::weak_ptr<CustomFlashController> weak = _controller;

    auto* page = new ScreenPage(QStringLiteral("custom"),
                                {.title = QStringLiteral("Custom Flash"),
                                 .retry =
                                     [weak] {
                                         if (auto custom = weak.lock()) custom->load();
                                     },
                                 .gap = kCustomGap,
                                 .names = {.view = QStringLiteral("customFlashView"),
                                           .loading = QStringLiteral("custom-spinner"),
                                           .empty = QStringLiteral("custom-off")}},
                                this);
    page->setEmpty(QMIconKind::bolt, QStringLiteral("Custom Flash isn't switched on, so Flash works as before."),
                   QStringLiteral("Open Flash topics"), [weak] {
                       if (auto custom = weak.lock()) custom->openPicker();
                   });
    QVBoxLayout* list = page->column();

    if (const auto& title = c->routeTitle()) {
        auto* heading = flashpages::text(*title, flashpages::Text::heading);
        heading->setObjectName(QStringLiteral("custom-heading"));
        list->addWidget(heading);
    }

    QMSegmented::Options modes{{CustomFlashController::modeWhole, QStringLiteral("Whole subject")},
                                {CustomFlashController::modeTopics, QStringLiteral("Topics")}};
    if (c->offersSubtopic())
        modes.emplace_back(CustomFlashController::modeSubtopic, QStringLiteral("One subtopic"));
    auto* mode = new QMSegmented(modes, QStringLiteral("custom-mode"));
    mode->onChosen = [weak](const QString& value) {
        if (auto custom = weak.lock()) custom->setMode(value);
    };
    bindProperty(mode, &QMSegmented::setCurrent, c->mode);
    bindEnabled(mode, [c] { return !c->starting(); });
    list->addWidget(customLabelled(QStringLiteral("WHAT TO COVER"), mode));

    auto* topics = customTopicChoices(c, weak);
    bindVisible(topics, [c] { return c->mode() == CustomFlashController::modeTopics; });
    bindEnabled(topics, [c] { return !c->starting(); });
    list->addWidget(topics);
    auto* subtopic = customSubtopicChoice(c, weak);
    bindVisible(subtopic, [c] { return c->mode() == CustomFlashController::modeSubtopic; });
    bindEnabled(subtopic, [c] { return !c->starting(); });
    list->addWidget(subtopic);

    auto* difficulty = new QMSegmented({{QStringLiteral("ANY"), QStringLiteral("Any")},
                                         {QStringLiteral("EASY"), QStringLiteral("Easy")},
                                          {QStringLiteral("MEDIUM"), QStringLiteral("Medium")},
                                           {QStringLiteral("HARD"), QStringLiteral("Hard")}},
                                           QStringLiteral("custom-difficulty"));
    difficulty->onChosen = [weak](const QString& value) {
        if (auto custom = weak.lock()) custom->setDifficulty(value);
    };
    bindProperty(difficulty, &QMSegmented::setCurrent, c->difficulty);
    bindEnabled(difficulty, [c] { return !c->starting(); });
    list->addWidget(customLabelled(QStringLiteral("DIFFICULTY"), difficulty));

    QMSegmented::Options counts;
    for (qint64 n : CustomFlashController::counts)
        counts.emplace_back(QString::number(n), QString::number(n));
    auto* count = new QMSegmented(counts, QStringLiteral("custom-count"));
    count->onChosen = [weak](const QString& value) {
        if (auto custom = weak.lock()) custom->setCount(value.toLongLong());
    };
    bindProperty(count, &QMSegmented::setCurrent, [c] { return QString::number(c->count()); });
    bindEnabled(count, [c] { return !c->starting(); });
    list->addWidget(customLabelled(QStringLiteral("HOW MANY"), count));

    list->addWidget(flashpages::text(
        QStringLiteral("Custom Flash counts for today's count and your streak. It doesn't move a "
                                             "topic toward Ready, and it doesn't finish a subject for today."),
                       flashpages::Text::caption));
    auto* start = new QMButton(QString());
    start->setOnPressed([weak, start] {
        flashpages::settleFocus(start);
        if (auto custom = weak.lock()) custom->start();
    });
    start->setObjectName(QStringLiteral("custom-start"));
    start->setIconKind(QMIconKind::bolt);
    start->setFullWidth(true);
    bindProperty(start, &QMButton::setLabel, c->startLabel);
    autorun(start, [start, c] {
        start->setBusy(c->starting());
        start->setEnabled(c->canStart() && !c->starting());
    });
    list->addWidget(start);

    page->bindState([c] {
        const bool none = c->states().empty();
        if (c->loading() && none) return ScreenState::loading();
        if (!c->statesOn()) return ScreenState::empty();
        if (c->error() && none) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
