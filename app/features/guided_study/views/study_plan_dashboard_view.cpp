#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/study_bank/guided_study_words.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/guided_study/bindings/guided_study_bindings.h"
#include "app/features/guided_study/controllers/study_plan_dashboard_controller.h"
#include "app/features/guided_study/views/guided_study_views.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_switch.h"
#include "format/qm_format.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kPlanGap = Space::m;
constexpr int kPlanMaxWidth = kScreenColumnWidth;

using PlanWeak = std::weak_ptr<StudyPlanDashboardController>;
using Item = qm::api::StudyPlanItemDto;

QColor rgb(unsigned value) { return QColor(QRgb(value)); }

StyleOf colouredStyle(QColor colour, bool bold = false)
{
    return [colour, bold](const AppTheme& t) {
        TextStyle s = t.textTheme.bodyMedium;
        s.color = colour;
        if (bold) s = s.withWeight(700);
        return s;
    };
}

QMLabel* text(const QString& value, StyleOf style, const QString& key = {})
{
    auto* label = new QMLabel(value, std::move(style));
    label->setWordWrap(true);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

StyleOf body()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}
StyleOf secondary()
{
    return secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodyMedium; });
}
StyleOf boldBody()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(700); };
}

// A card with an icon beside a column of parts.
QMCard* noticeCard(QMIconKind icon, QColor colour, std::initializer_list<QWidget*> parts, const QString& key)
{
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::xs));
    for (QWidget* part : parts)
        if (part) v->addWidget(part);
    auto* row = new QWidget;
    layout::Row{layout::Align{new QMIconView(icon, 22, colour), Qt::AlignTop}, layout::Grow{column, 1}}
        .spacing(Space::m)
        .margins(Space::none)
        .attachTo(row);
    auto* card = new QMCard(row);
    card->setObjectName(key);
    return card;
}

QWidget* topicTile(const Item& item, StudyPlanDashboardController* c, PlanWeak weak)
{
    const QString id = item.itemId.value_or(QString());
    const QString status = item.progressStatus.value_or(QString());
    const bool passed = status == QStringLiteral("PASSED");
    const bool open = status == QStringLiteral("AVAILABLE");
    QMIconView* icon = passed ? QMListTile::icon(QMIconKind::checkCircleFilled, rgb(studyPassedColor))
                       : open
                           ? QMListTile::icon(QMIconKind::play, rgb(studyOpenColor))
                           : QMListTile::icon(QMIconKind::lock, activeTheme().colorScheme.onSurfaceVariant);
    auto* extra = new QWidget;
    auto* lines = new QVBoxLayout(extra);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(px(Space::xs));
    lines->addWidget(text(item.scopeTitle.value_or(QStringLiteral("Topic")),
                                                   [](const AppTheme& t) { return t.textTheme.titleSmall; }));
    if (const auto remark = gateRemarkLine(item)) {
        if (!passed) {
            auto* chip = new QMStatusChip(QStringLiteral("Needs a retake"), QMStatusTone::caution, true);
            auto* chipRow = new QHBoxLayout;
            chipRow->addWidget(chip);
            chipRow->addStretch(1);
            lines->addLayout(chipRow);
        }
        lines->addWidget(text(*remark, secondary(), QStringLiteral("study-gate-remark-") + id));
    }
    if (c->topicsWithoutGate.peek().contains(id)) {
        auto* warning = new QWidget;
        layout::Row{new QMIconView(QMIconKind::warning, 18, rgb(studyWarningColor)),
                    layout::Grow{text(
                        QStringLiteral("No test yet \u2014 this topic has no questions to draw one from."),
                                       cautionStyle(colouredStyle(rgb(studyWarningColor)))),
                        1}}
                        .spacing(Space::s)
                        .margins(Space::none)
                        .attachTo(warning);
        warning->setObjectName(QStringLiteral("study-topic-no-gate-") + id);
        lines->addWidget(warning);
    }
    if (status == QStringLiteral("LOCKED")) {
        lines->addWidget(
            text(c->lockedReason(item), secondary(), QStringLiteral("study-topic-reason-") + id));
    } else if (item.bestScorePct) {
        const qint64 attempts = item.attemptCount.value_or(0);
        lines->addWidget(
            text(QStringLiteral("Best score ") + studyNumberText(*item.bestScorePct) +
                                QStringLiteral("% \u00B7 ") + QString::number(attempts) +
                                               QStringLiteral(" attempt(s)"), secondary(),
                                                              QStringLiteral("study-topic-score-") + id));
    }
    auto* row = new QWidget;
    layout::Row{layout::Align{icon, Qt::AlignTop}, layout::Grow{extra, 1}, QMListTile::chevron()}
        .spacing(Space::m)
        .margins(Space::none)
        .attachTo(row);
    auto* tile = new QMCard(row);
    tile->setObjectName(QStringLiteral("study-topic-") + id);
    tile->setAccessibleName(item.scopeTitle.value_or(QStringLiteral("Topic")));
    tile->setOnTap([weak, item] {
        if (auto p = weak.lock()) p->openItem(item);
    });
    return tile;
}

QCoro::Task<> confirmCancel(PlanWeak weak)
{
    ConfirmDialogRequest ask;
    ask.title = QStringLiteral("Cancel this plan?");
    ask.text = QStringLiteral("The plan stops and its topics close. Tests already taken and scores already earned stay on "
                              "record \u2014 nothing is deleted.");
    ask.cancelLabel = QStringLiteral("Keep it");
    ask.confirmLabel = QStringLiteral("Cancel the plan");
    ask.destructive = true;
    ask.confirmIcon = QMIconKind::block;
    auto asked = showConfirmDialog(ask);
    const std::optional<bool> answer = co_await std::move(asked);
    if (auto p = weak.lock(); p && answer.value_or(false)) p->cancelPlan();
}

QString availabilityLine(const QString& value)
{
    if (value == QStringLiteral("OPEN"))
        return QStringLiteral("Every member can sit it now, whatever their progress.");
    if (value == QStringLiteral("CLOSED"))
        return QStringLiteral("Nobody can sit it until you open it or set it back to Automatic.");
    return QStringLiteral("Each member's final test opens when they pass every topic, or near the end date.");
}

// The plan's content, built again whenever what it shows changes.
QWidget* planContent(StudyPlanDashboardController* c, PlanWeak weak)
{
    const auto& maybePlan = c->plan.peek();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("study-plan-content"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(kPlanGap));
    if (!maybePlan) return content;
    const qm::api::StudyPlanDto& plan = *maybePlan;

    // The header.
    const QString title = plan.title && !plan.title->isEmpty()               ? *plan.title
                          : plan.courseTitle && !plan.courseTitle->isEmpty() ? *plan.courseTitle
                                                                             : QStringLiteral("Study plan");
    v->addWidget(text(
        title, [](const AppTheme& t) { return t.textTheme.headlineSmall; },
        QStringLiteral("study-plan-title")));
    if (plan.courseTitle && !plan.courseTitle->isEmpty()) v->addWidget(text(*plan.courseTitle, secondary()));
    auto* progress = new QMProgressBar(c->completionFraction.peek(),
                                       QString::number(c->passedCount.peek()) +
                                           QStringLiteral(" of ") + QString::number(c->totalCount.peek()) +
                                                          QStringLiteral(" topics passed"));
    progress->setObjectName(QStringLiteral("study-plan-progress"));
    v->addWidget(progress);
    {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        if (const auto days = c->daysLeft.peek())
            h->addWidget(text(studyDaysLeftText(*days), boldBody(), QStringLiteral("study-plan-days")));
        h->addWidget(text(QStringLiteral("End date is fixed"), secondary()));
        h->addStretch(1);
        v->addWidget(row);
    }

    if (c->isDraft.peek())
        v->addWidget(
            noticeCard(QMIconKind::editNote, rgb(studyWarningColor),
                       {text(QStringLiteral("Not live yet \u2014 this is a draft."), boldBody()),
                             text(QStringLiteral("Nobody has been enrolled and no topic has opened. Finish and activate it "
                                                     "below, or cancel it if you would rather start over. Until you do one or "
                                                     "the other, this course cannot take a new plan."),
                                 body())},
                        QStringLiteral("study-plan-draft")));

    if (const auto warnings = plan.warnings.value_or(std::vector<QString>{}); !warnings.empty()) {
        auto* column = new QWidget;
        auto* cv = new QVBoxLayout(column);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(px(Space::xs));
        cv->addWidget(text(QStringLiteral("Heads up"), boldBody()));
        for (const QString& warning : warnings)
            cv->addWidget(text(warning, body()));
        v->addWidget(noticeCard(QMIconKind::info, rgb(studyWarningColor), {column},
                                QStringLiteral("study-plan-warnings")));
    }

    if (c->isOffTrack.peek()) {
        auto* replan = new QMButton(
            QStringLiteral("Replan"),
                           [weak] {
                               if (auto p = weak.lock()) p->replan();
                           },
                           QMButtonVariant::secondary);
        replan->setObjectName(QStringLiteral("study-plan-replan"));
        replan->setBusy(c->replanning.peek());
        replan->setEnabled(!c->replanning.peek());
        QMLabel* replanError = nullptr;
        if (const auto& failure = c->replanError.peek())
            replanError = text(*failure, colouredStyle(rgb(studyErrorColor)),
                               QStringLiteral("study-plan-replan-error"));
        auto* buttonRow = new QWidget;
        auto* bh = new QHBoxLayout(buttonRow);
        bh->setContentsMargins(0, 0, 0, 0);
        bh->addWidget(replan);
        bh->addStretch(1);
        v->addWidget(noticeCard(
            QMIconKind::clock, rgb(studyWarningColor),
            {text(QStringLiteral("You are behind the calendar for this plan."), boldBody()),
                  text(QStringLiteral("Replanning spreads the remaining topics over what is left before the end "
                                                     "date. It never moves the end date."),
                           body()),
                       buttonRow, replanError},
             QStringLiteral("study-plan-off-track")));
    }

    v->addWidget(text(QStringLiteral("Topics"), [](const AppTheme& t) { return t.textTheme.titleMedium; }));
    const auto items = c->includedItems.peek();
    if (items.empty()) {
        auto* none = new QMEmptyState(QStringLiteral("No topics in this plan yet."), QMIconKind::book);
        none->setObjectName(QStringLiteral("study-plan-no-topics"));
        v->addWidget(none);
    }
    for (const Item& item : items)
        v->addWidget(topicTile(item, c, weak));
    if (!items.empty()) {
        const bool draft = c->isDraft.peek();
        auto* adjust = new QMButton(
            draft ? QStringLiteral("Finish and activate this plan")
                  : QStringLiteral("Adjust the schedule"),
                                   [weak] {
                                       if (auto p = weak.lock()) p->adjustSchedule();
                                   },
                                   // A draft's one way on is the page's main action.
                                   draft ? QMButtonVariant::primary : QMButtonVariant::text);
        adjust->setIconKind(draft ? QMIconKind::play : QMIconKind::calendar);
        adjust->setObjectName(QStringLiteral("study-plan-adjust"));
        auto* row = new QHBoxLayout;
        row->addWidget(adjust);
        row->addStretch(1);
        v->addLayout(row);
    }

    if (c->canSetGateReveal.peek()) {
        auto* toggle = new QMSwitch;
        toggle->setObjectName(QStringLiteral("study-plan-reveal"));
        toggle->setAccessibleName(QStringLiteral("Show answers after a gate test"));
        toggle->setChecked(c->gateRevealAnswers.peek());
        toggle->setEnabled(!c->savingReveal.peek());
        QObject::connect(toggle, &QAbstractButton::toggled, toggle, [weak](bool on) {
            if (auto p = weak.lock()) p->setGateRevealAnswers(on);
        });
        auto* texts = new QWidget;
        layout::Column{
            text(QStringLiteral("Show answers after a gate test"), boldBody()),
                 text(QStringLiteral("Applies to this plan's gate tests, including ones already set. Practice tests "
                                           "always show answers; the final test never does."),
                     secondary())}
                     .spacing(Space::xs)
                     .margins(Space::none)
                     .attachTo(texts);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(texts, 1);
        if (c->savingReveal.peek()) h->addWidget(new QMSpinner);
        h->addWidget(toggle, 0, Qt::AlignTop);
        auto* card = new QMCard(row);
        card->setObjectName(QStringLiteral("study-plan-reveal-card"));
        v->addWidget(card);
    }

    if (plan.capstoneStartDate) {
        const bool unlocked = plan.myEnrollment && plan.myEnrollment->capstoneUnlocked.value_or(false);
        auto* blurb = text(studyCapstoneBlurb(plan), body(), QStringLiteral("study-plan-capstone-text"));
        QWidget* manage = nullptr;
        if (c->canManageFinalTest.peek()) {
            manage = new QWidget;
            auto* segmented = new QMSegmented({{QStringLiteral("AUTO"), QStringLiteral("Automatic")},
                                                {QStringLiteral("OPEN"), QStringLiteral("Open")},
                                                 {QStringLiteral("CLOSED"), QStringLiteral("Closed")}},
                                                 QStringLiteral("study-plan-availability"));
            segmented->setAccessibleName(QStringLiteral("Final test for members"));
            segmented->setCurrent(c->capstoneAvailability.peek());
            segmented->setEnabled(!c->savingAvailability.peek());
            segmented->onChosen = [weak](const QString& value) {
                if (auto p = weak.lock()) p->setCapstoneAvailability(value);
            };
            layout::Column{text(QStringLiteral("Final test for members"), boldBody()),
                                layout::Row{segmented, layout::Stretch{}},
                                text(availabilityLine(c->capstoneAvailability.peek()), secondary())}
                               .spacing(Space::s)
                               .margins(Space::none)
                               .attachTo(manage);
        }
        v->addWidget(noticeCard(
            unlocked ? QMIconKind::trophy : QMIconKind::lock,
            unlocked ? rgb(studyCapstoneColor) : activeTheme().colorScheme.onSurfaceVariant,
            {text(QStringLiteral("Capstone"), [](const AppTheme& t) { return t.textTheme.titleSmall; }),
                  blurb, manage},
             QStringLiteral("study-plan-capstone")));
    }

    auto* cancel = new QMButton(
        c->cancelling.peek()
        ? QStringLiteral("Cancelling\u2026")
        : QStringLiteral("Cancel this plan"),
                         [weak] { detach(confirmCancel(weak), QStringLiteral("cancel plan")); },
                         QMButtonVariant::text);
    cancel->setIconKind(QMIconKind::crossCircle);
    cancel->setColor(rgb(studyErrorColor));
    cancel->setEnabled(!c->cancelling.peek());
    cancel->setObjectName(QStringLiteral("study-plan-cancel"));
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addWidget(cancel);
    cancelRow->addStretch(1);
    v->addLayout(cancelRow);
    v->addStretch(1);
    return content;
}

} // namespace

void setStudyPageMissing(ScreenPage* page, const QString& goneKey, const QString& goneText,
                         const QString& nothingKey, std::function<bool()> gone)
{
    auto* goneState = new QMEmptyState(goneText, QMIconKind::info);
    goneState->setObjectName(goneKey);
    bindVisible(goneState, gone);
    auto* nothing = new QMEmptyState(QStringLiteral("Nothing to show."), QMIconKind::info);
    if (!nothingKey.isEmpty()) nothing->setObjectName(nothingKey);
    bindVisible(nothing, [gone] { return !gone(); });
    page->setEmptyWidget(
        layout::Column{layout::Grow{goneState, 1}, layout::Grow{nothing, 1}}.spacing(Space::none).widget());
}

StudyPlanDashboardView::StudyPlanDashboardView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    _controller = findController<StudyPlanDashboardController>(route, studyPageTag(route));
    StudyPlanDashboardController* c = _controller.get();
    PlanWeak weak = _controller;

    auto* cohort = new QMIconButton(QMIconKind::group, QStringLiteral("Cohort progress"));
    cohort->setObjectName(QStringLiteral("study-plan-cohort"));
    QObject::connect(cohort, &QAbstractButton::clicked, cohort, [weak] {
        if (auto p = weak.lock()) p->openCohort();
    });
    bindVisible(cohort, [c] {
        const auto& plan = c->plan();
        return plan && plan->mode.value_or(QString()) == QStringLiteral("COHORT");
    });
    // A saved copy shows with the strip running until the server's answer replaces it.
    auto* page = new ScreenPage(QStringLiteral("study-plan"),
                                {.title = QStringLiteral("Study plan"),
                                 .actions = {cohort},
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->load();
                                     },
                                 .barBottom = new RefreshingStrip(c->page.refreshing, c->page.loading),
                                 .maxWidth = kPlanMaxWidth,
                                 .names = {.view = QStringLiteral("study-plan")}},
                                this);
    // Without a plan to show: gone (withdrawn or removed), or nothing at all.
    setStudyPageMissing(
        page, QStringLiteral("study-plan-gone"),
        QStringLiteral("This study plan is no longer available. It may have been withdrawn or removed."),
        QStringLiteral("study-plan-nothing"), [c] { return c->gone(); });

    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    page->column()->addWidget(holder);
    autorun(holder, [c, weak, holderLayout] {
        // Follow everything the content shows.
        c->plan();
        c->page();
        c->replanning();
        c->replanError();
        c->savingReveal();
        c->savingAvailability();
        c->cancelling();
        while (QLayoutItem* item = holderLayout->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        QWidget* shown = planContent(c, weak);
        holderLayout->addWidget(shown);
        shown->show(); // at once, not on the next turn of the loop
        ScreenPane::layOutNow(shown);
    });
    page->bindState([c] {
        const auto& state = c->page();
        if (state.loading) return ScreenState::loading();
        if (c->gone()) return ScreenState::empty();
        if (state.error && !c->plan()) return ScreenState::failed(state.errorMessage());
        if (!c->plan()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
