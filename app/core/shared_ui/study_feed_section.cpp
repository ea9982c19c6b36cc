#include "app/core/shared_ui/study_feed_section.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/study_feed_controller.h"
#include "app/core/study_bank/guided_study_words.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_skeleton.h"
#include "widgets/qm_status_chip.h"

#include <QAccessible>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kFeedGap = Space::m; // between the cards, 12

// The status pill: the kit's status chip, green on track, amber behind.
QWidget* statusPill(bool onTrack)
{
    auto* pill = new QMStatusChip(onTrack ? QStringLiteral("On track") : QStringLiteral("Behind schedule"),
                                  onTrack ? QMStatusTone::positive : QMStatusTone::caution);
    pill->setObjectName(onTrack ? QStringLiteral("study-feed-on-track") : QStringLiteral("study-feed-behind"));
    return pill;
}

QWidget* feedCard(const StudyFeedEntry& entry, std::weak_ptr<StudyFeedController> weak)
{
    auto* title = new QMLabel(entry.title, [](const AppTheme& t) { return t.textTheme.titleSmall; });
    title->setWordWrap(true);
    const double fraction = entry.topicCount > 0 ? double(entry.passedCount) / double(entry.topicCount) : 0.0;
    auto* bar = new QMProgressBar(fraction, entry.progressLabel());
    auto* column = new QWidget;
    layout::Column{layout::Row{layout::Grow{title, 1}, statusPill(entry.onTrack)}.spacing(Space::s), bar}
        .spacing(Space::s)
        .margins(Space::none)
        .attachTo(column);
    if (const QString due = entry.dueLine(); !due.isEmpty()) {
        auto* line =
            new QMLabel(due, secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; }));
        column->layout()->addWidget(line);
    }
    auto* card = new QMCard(column);
    card->setObjectName(QStringLiteral("study-feed-card-") + entry.planId);
    card->setAccessibleName(entry.spokenSummary());
    card->setOnTap([weak, id = entry.planId] {
        if (auto c = weak.lock()) c->openPlan(id);
    });
    return card;
}

} // namespace

StudyFeedSection::StudyFeedSection(std::shared_ptr<StudyFeedController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("study-feed"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    if (!_controller) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(0);
        return;
    }
    StudyFeedController* c = _controller.get();
    std::weak_ptr<StudyFeedController> weak = _controller;
    // The section follows the switch while the page stands.
    bindVisible(this, [c] { return c->on(); });
    auto* heading = new QMLabel(QStringLiteral("My study plans"),
                                               [](const AppTheme& t) { return t.textTheme.titleMedium; });
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(heading);

    auto* skeletons = new QWidget;
    skeletons->setObjectName(QStringLiteral("study-feed-loading"));
    layout::Column{new QMSkeleton(std::nullopt, 72), new QMSkeleton(std::nullopt, 72)}
        .spacing(kFeedGap)
        .margins(Space::none)
        .attachTo(skeletons);
    bindVisible(skeletons, [c] { return c->feed().loading && !c->feed().hasValue(); });
    column->addWidget(skeletons);

    auto* error = new QMEmptyState(StudyFeedController::failureSentence, QMIconKind::errorOutline,
                                   QStringLiteral("Retry"), [weak] {
                                       if (auto p = weak.lock()) p->retry();
                                   });
    error->setObjectName(QStringLiteral("study-feed-error"));
    if (error->actionButton()) error->actionButton()->setObjectName(QStringLiteral("study-feed-retry"));
    bindVisible(error, [c] { return !c->feed().loading && c->error().has_value(); });
    column->addWidget(error);

    auto* empty = new QMEmptyState(QStringLiteral("No active study plans yet."), QMIconKind::school);
    empty->setObjectName(QStringLiteral("study-feed-empty"));
    bindVisible(empty, [c] {
        const auto& state = c->feed();
        return !state.loading && !c->error() && state.hasValue() && state.get()->empty();
    });
    column->addWidget(empty);

    auto* cards = new QWidget;
    auto* cardsLayout = new QVBoxLayout(cards);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    cardsLayout->setSpacing(px(kFeedGap));
    autorun(cards, [c, cards, cardsLayout, weak] {
        const auto& state = c->feed();
        const std::vector<StudyFeedEntry> entries =
            !c->error() && state.hasValue() ? *state.get() : std::vector<StudyFeedEntry>{};
        while (QLayoutItem* item = cardsLayout->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        for (const StudyFeedEntry& entry : entries)
            cardsLayout->addWidget(feedCard(entry, weak));
        cards->setVisible(!entries.empty());
    });
    column->addWidget(cards);
}

} // namespace qm
