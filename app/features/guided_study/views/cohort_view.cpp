#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/study_bank/guided_study_words.h"
#include "app/features/guided_study/bindings/guided_study_bindings.h"
#include "app/features/guided_study/controllers/cohort_controller.h"
#include "app/features/guided_study/views/guided_study_views.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_status_chip.h"
#include "format/word_table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kCohortMaxWidth = kScreenColumnWidth; // the matrix scrolls sideways
using CohortWeak = std::weak_ptr<CohortController>;

template <class T, class Test>
std::optional<T> firstWhereOrNull(const std::vector<T>& items, Test test)
{
    for (const T& item : items)
        if (test(item)) return item;
    return std::nullopt;
}

QMLabel* cohortText(const QString& value, StyleOf style, const QString& key = {})
{
    auto* label = new QMLabel(value, std::move(style));
    label->setWordWrap(true);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

StyleOf cohortSecondary()
{
    return secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; });
}
StyleOf cohortHeading()
{
    return [](const AppTheme& t) { return t.textTheme.titleMedium; };
}

// The topic's pass rate, average attempts and passed count, each when present.
template <class Add>
void addFigures(const qm::api::TopicDifficultyDto& topic, const Add& add)
{
    if (topic.passRatePct)
        add(QStringLiteral("Pass rate ") + cohortWhole(topic.passRatePct->toDouble()) + QStringLiteral("%"));
    if (topic.averageAttempts)
        add(QStringLiteral("Avg attempts ") + cohortOneDecimal(topic.averageAttempts->toDouble()));
    if (topic.passedCount && topic.attemptedCount)
        add(QString::number(*topic.passedCount) + QStringLiteral("/") + QString::number(*topic.attemptedCount) +
            QStringLiteral(" passed"));
}

QWidget* difficultyRow(int number, const qm::api::TopicDifficultyDto& topic)
{
    auto* circle = new QMLabel(QString::number(number),
                               [](const AppTheme& t) { return t.textTheme.labelMedium.withWeight(700); });
    circle->setAlignment(Qt::AlignCenter);
    circle->setFixedSize(26, 26);
    const auto& scheme = activeTheme().colorScheme;
    circle->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:13px;}") .arg(
        scheme.secondaryContainer.name(), scheme.onSecondaryContainer.name()));
    auto* labels = new QWidget;
    auto* flow = new QMFlowLayout(labels, px(Space::s));
    auto add = [&](const QString& text) { flow->addWidget(new QMStatusChip(text, QMStatusTone::neutral)); };
    add(topic.averageMasteryPct ? QStringLiteral("Avg mastery ") +
                                                 cohortWhole(topic.averageMasteryPct->toDouble()) +
                                                 QStringLiteral("%") : QStringLiteral("No mastery data yet"));
    // A topic nobody has tried has no rate, average or count to give.
    if (topic.attemptedCount && *topic.attemptedCount == 0) {
        add(QStringLiteral("No attempts yet"));
    } else {
        addFigures(topic, add);
    }
    auto* column = new QWidget;
    layout::Column{
        cohortText(topic.scopeTitle.value_or(QStringLiteral("Topic")),
                                             [](const AppTheme& t) { return t.textTheme.titleSmall; }),
                   labels}
            .spacing(Space::xs)
            .margins(Space::none)
            .attachTo(column);
    auto* row = new QWidget;
    layout::Row{layout::Align{circle, Qt::AlignTop}, layout::Grow{column, 1}}
        .spacing(Space::m)
        .margins(Space::none)
        .attachTo(row);
    auto* card = new QMCard(row);
    card->setObjectName(QStringLiteral("cohort-topic-") + QString::number(number));
    return card;
}

QWidget* matrixCell(const qm::api::CohortMemberDto& member, const qm::api::TopicDifficultyDto& topic)
{
    const auto cell =
        firstWhereOrNull(member.cells.value_or(std::vector<qm::api::CohortCellDto>{}),
                         [&](const qm::api::CohortCellDto& c) { return c.itemId == topic.itemId; });
    const QString status = cell ? cell->status.value_or(QString()) : QString();
    QMIconKind icon = QMIconKind::minusCircle;
    QColor colour = activeTheme().colorScheme.onSurfaceVariant;
    QString words = QStringLiteral("no data");
    if (status == QStringLiteral("PASSED")) {
        icon = QMIconKind::checkCircleFilled;
        colour = QColor(QRgb(studyPassedColor));
        words = QStringLiteral("passed");
    } else if (status == QStringLiteral("AVAILABLE")) {
        icon = QMIconKind::bolt;
        colour = QColor(QRgb(studyOpenColor));
        words = QStringLiteral("in progress");
    } else if (status == QStringLiteral("LOCKED")) {
        icon = QMIconKind::lock;
        words = QStringLiteral("not yet unlocked");
    }
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(px(Space::xs));
    h->addWidget(new QMIconView(icon, 16, colour));
    QString spoken = member.displayName.value_or(QStringLiteral("Student")) + QStringLiteral(": ") + words;
    if (cell && cell->bestScorePct) {
        const QString score = cohortWhole(cell->bestScorePct->toDouble()) + QStringLiteral("%");
        h->addWidget(new QMLabel(score, [](const AppTheme& t) { return t.textTheme.bodySmall; }));
        spoken += QStringLiteral(", best score ") + score;
    }
    h->addStretch(1);
    box->setAccessibleName(spoken);
    box->setToolTip(spoken);
    box->setObjectName(QStringLiteral("cohort-cell-") + member.displayName.value_or(QString()) +
                                      QLatin1Char('-') + topic.itemId.value_or(QString()));
    return box;
}

QWidget* cohortMatrix(const qm::api::CohortDto& cohort)
{
    const auto topics = cohort.topics.value_or(std::vector<qm::api::TopicDifficultyDto>{});
    const auto members = cohort.members.value_or(std::vector<qm::api::CohortMemberDto>{});
    if (topics.empty() || members.empty()) {
        auto* none = new QMEmptyState(QStringLiteral("No roster data yet."), QMIconKind::group);
        none->setObjectName(QStringLiteral("cohort-no-roster"));
        return none;
    }
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(px(Space::m), px(Space::s), px(Space::m), px(Space::s));
    grid->setHorizontalSpacing(px(Space::xl));
    grid->setVerticalSpacing(px(Space::s));
    auto headStyle = [](const AppTheme& t) { return t.textTheme.labelLarge; };
    grid->addWidget(new QMLabel(QStringLiteral("Student"), headStyle), 0, 0);
    for (int col = 0; col < int(topics.size()); ++col) {
        auto* head = new QMLabel(topics[col].scopeTitle.value_or(QStringLiteral("Topic")), headStyle);
        grid->addWidget(head, 0, col + 1);
    }
    for (int row = 0; row < int(members.size()); ++row) {
        grid->addWidget(new QMLabel(
            members[row].displayName.value_or(QStringLiteral("\u2014")),
                                              [](const AppTheme& t) { return t.textTheme.bodyMedium; }),
            row + 1, 0);
        for (int col = 0; col < int(topics.size()); ++col)
            grid->addWidget(matrixCell(members[row], topics[col]), row + 1, col + 1);
    }
    grid->setColumnStretch(int(topics.size()) + 1, 1);
    auto* sideways = new QScrollArea;
    sideways->setObjectName(QStringLiteral("cohort-matrix"));
    sideways->setAccessibleName(QStringLiteral("Progress matrix: students by topic"));
    sideways->setFrameShape(QFrame::NoFrame);
    sideways->setWidgetResizable(true);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sideways->setWidget(table);
    sideways->setMinimumHeight(table->sizeHint().height() + 18);
    // The card's surface shows through, in either theme.
    for (QWidget* layer : {static_cast<QWidget*>(sideways), sideways->viewport(), table}) {
        QPalette clear = layer->palette();
        clear.setColor(QPalette::Base, Qt::transparent);
        clear.setColor(QPalette::Window, Qt::transparent);
        layer->setPalette(clear);
        layer->setAutoFillBackground(false);
    }
    auto* card = new QMCard(sideways, 4);
    return card;
}

QWidget* cohortContent(CohortController* c, CohortWeak weak)
{
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::m));
    const auto& maybe = c->cohort.peek();
    if (!maybe) return content;
    const auto& cohort = *maybe;
    v->addWidget(cohortText(
        cohort.title.value_or(QStringLiteral("Cohort plan")),
                              [](const AppTheme& t) { return t.textTheme.headlineSmall; },
                              QStringLiteral("cohort-title")));
    {
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("cohort-counts"));
        auto* flow = new QMFlowLayout(chips, px(Space::s));
        flow->addWidget(new QMStatusChip(QString::number(cohort.memberCount.value_or(0)) +
                                         QStringLiteral(" members"), QMStatusTone::info));
        flow->addWidget(new QMStatusChip(QString::number(cohort.topicCount.value_or(0)) +
                                         QStringLiteral(" topics"), QMStatusTone::info));
        if (cohort.pacing && !cohort.pacing->isEmpty())
        {
            // As the plan wizard words them.
            static const WordTable pacings{{{QStringLiteral("CALENDAR"), QStringLiteral("Unlock by date")},
                                            {QStringLiteral("MASTERY"), QStringLiteral("Pass unlocks next")}}};
            flow->addWidget(new QMStatusChip(pacings(*cohort.pacing), QMStatusTone::neutral));
        }
        v->addWidget(chips);
    }
    {
        const bool gate = c->shownView.peek() == CohortController::gateView;
        auto* all = new QMChoiceChip(QStringLiteral("Including practice"), [weak] {
            if (auto p = weak.lock()) p->setView(CohortController::allView);
        });
        all->setObjectName(QStringLiteral("cohort-view-ALL"));
        all->setSelected(!gate);
        auto* graded = new QMChoiceChip(QStringLiteral("Graded tests only"), [weak] {
            if (auto p = weak.lock()) p->setView(CohortController::gateView);
        });
        graded->setObjectName(QStringLiteral("cohort-view-GATE"));
        graded->setSelected(gate);
        auto* box = new QWidget;
        layout::Column{
            cohortText(
                gate ? QStringLiteral("Showing: graded tests only")
                     : QStringLiteral("Showing: including practice"),
                                      [](const AppTheme& t) { return t.textTheme.titleSmall; },
                                      QStringLiteral("cohort-switch-title")),
                cohortText(
                    gate
                    ? QStringLiteral("Only gate and capstone attempts count toward these numbers \u2014 the "
                                                        "official mastery figure.")
                          : QStringLiteral("Prep practice attempts are included, alongside gate and capstone "
                                                        "attempts \u2014 the fuller picture of where a topic is weak."),
                                           cohortSecondary()),
                      layout::Row{all, graded, layout::Stretch{}}.spacing(Space::s)}
                    .spacing(Space::s)
                    .margins(Space::none)
                    .attachTo(box);
        v->addWidget(new QMCard(box));
    }
    v->addWidget(cohortText(QStringLiteral("Difficult areas"), cohortHeading()));
    v->addWidget(cohortText(QStringLiteral("Topics hardest first \u2014 the server already sorts these; the first row is the answer."),
        cohortSecondary()));
    const auto topics = cohort.topics.value_or(std::vector<qm::api::TopicDifficultyDto>{});
    if (topics.empty()) {
        auto* none = new QMEmptyState(QStringLiteral("No topic data yet."), QMIconKind::book);
        none->setObjectName(QStringLiteral("cohort-no-topics"));
        v->addWidget(none);
    }
    auto* list = new QWidget;
    auto* lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(px(Space::s));
    for (int i = 0; i < int(topics.size()); ++i)
        lv->addWidget(difficultyRow(i + 1, topics[i]));
    v->addWidget(list);
    v->addWidget(cohortText(QStringLiteral("Roster"), cohortHeading()));
    v->addWidget(cohortMatrix(cohort));
    v->addStretch(1);
    return content;
}

} // namespace

CohortView::CohortView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    _controller = findController<CohortController>(route, studyPageTag(route));
    CohortController* c = _controller.get();
    CohortWeak weak = _controller;
    // F5 and Ctrl+R, and the bar's button, read the cohort again.
    auto* page = new ScreenPage(QStringLiteral("cohort"),
                                {.title = QStringLiteral("Cohort progress"),
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->load();
                                     },
                                 .maxWidth = kCohortMaxWidth,
                                 .names = {.view = QStringLiteral("cohort"),
                                           .empty = QStringLiteral("cohort-refused")}},
                                this);
    // The one state without the cohort besides an error: the server refused it.
    page->setEmpty(QMIconKind::lock, QStringLiteral("You do not have access to this cohort view."));
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    page->column()->addWidget(holder);
    autorun(holder, [c, weak, holderLayout] {
        c->cohort();
        c->shownView();
        while (QLayoutItem* old = holderLayout->takeAt(0)) {
            if (QWidget* w = old->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete old;
        }
        QWidget* shown = cohortContent(c, weak);
        holderLayout->addWidget(shown);
        shown->show(); // at once, not on the next turn of the loop
        ScreenPane::layOutNow(shown);
    });
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->refused()) return ScreenState::empty();
        if (c->error() && !c->cohort()) return ScreenState::failed(*c->error());
        return ScreenState::content(); // without a cohort, an empty column
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
