#include "app/features/tests/detail/views/test_detail_view.h"

#include "app/core/common/time_labels.h"
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/chevron_view.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/detail_kit.h"
#include "app/core/shared_ui/review_session_card.h"
#include "app/core/shared_ui/review_session_panel.h"
#include "app/core/test_review/daily_tests.h"
#include "app/features/tests/detail/controllers/test_detail_controller.h"
#include "app/features/tests/detail/widgets/daily_panels.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

constexpr Space kViewSectionGap = Space::m;
constexpr int kViewCardPadding = 16;
constexpr int kViewSmallSpinnerSize = 22;
constexpr int kViewChevronSize = 20;
constexpr int kViewIconSize = 20;

QWidget* viewKeyed(QWidget* widget, const QString& key)
{
    widget->setObjectName(key);
    return widget;
}

QString viewInfoKey(const QString& label)
{
    QString key = label.toLower();
    key.replace(u' ', u'-');
    return QStringLiteral("test-detail-info-") + key;
}

// One line of the facts card: the label at the start, the value at the end at weight 600.
QWidget* viewInfoRow(const QString& label, const QString& value)
{
    auto* valueLabel = detailText(value, DetailText::bodyStrong);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel->setObjectName(viewInfoKey(label) + QStringLiteral("-value"));
    // The value takes all the room the label leaves (right-aligned), so it wraps only when it must.
    auto* row = layout::Row{detailText(label, DetailText::body), layout::Grow{valueLabel}}
                    .spacing(Space::m)
                    .widget();
    row->setObjectName(viewInfoKey(label));
    return row;
}

QString viewTimeLimitText(std::optional<qint64> seconds)
{
    if (!seconds) return QStringLiteral("Untimed");
    return QStringLiteral("%1 min").arg(
        std::llround(double(*seconds) / TestDetailController::secondsPerMinute));
}

QWidget* viewInfoCard(TestDetailController* c)
{
    const auto& t = c->test();
    if (!t) return nullptr;
    const bool daily = c->isDaily();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    column->addWidget(
        viewInfoRow(QStringLiteral("Questions"), QString::number(t->questionCount.value_or(0))));
    column->addWidget(viewInfoRow(QStringLiteral("Time limit"), viewTimeLimitText(t->timeLimitSeconds)));
    column->addWidget(viewInfoRow(QStringLiteral("Scope"), c->scopeLabel()));
    column->addWidget(viewInfoRow(QStringLiteral("Reveal answers"), t->revealAnswers.value_or(false) ? QStringLiteral("Yes") : QStringLiteral("No")));
    if (t->paperMode == QStringLiteral("PER_STUDENT"))
        column->addWidget(
            viewInfoRow(QStringLiteral("Questions per student"), QStringLiteral("Each student their own")));
    if (t->reviewPolicy == QStringLiteral("AFTER_CLOSE") && !daily)
        column->addWidget(
            viewInfoRow(QStringLiteral("Answers shown"), QStringLiteral("After the test closes")));
    if (daily) {
        column->addWidget(
            viewInfoRow(QStringLiteral("Answers shown"), QStringLiteral("When it is completed")));
        column->addWidget(viewInfoRow(QStringLiteral("Sittings"), QStringLiteral("%1 each, plus re-tests").arg(t->attemptLimit.value_or(1))));
    }
    if (t->shuffleOptions.value_or(false))
        column->addWidget(viewInfoRow(QStringLiteral("Options"), QStringLiteral("Shuffled per student")));
    if (const auto mix = c->mixLine()) {
        // A fact like the others: its label at the start, the mix and its source at the end.
        auto* row = viewInfoRow(QStringLiteral("Question mix"), *mix);
        if (auto* value = row->findChild<QLabel*>(viewInfoKey(QStringLiteral("Question mix")) +
                                                  QStringLiteral("-value")))
            value->setObjectName(QStringLiteral("test-detail-mix"));
        column->addWidget(row);
    }
    if (const auto note = c->shortBandNote())
        column->addWidget(
            viewKeyed(detailText(*note, DetailText::secondary), QStringLiteral("test-detail-short-band")));
    auto* card = new QMCard(content, kViewCardPadding);
    card->setObjectName(QStringLiteral("test-detail-info"));
    return card;
}

QString viewAvailabilitySubtitle(bool open, bool afterClose)
{
    if (open && afterClose)
        return QStringLiteral("Members can see and sit this test. Close it to show them their answers.");
    if (open) return QStringLiteral("Members can see and sit this test.");
    if (afterClose) return QStringLiteral("Closed: members can now see their answers. You can still see it.");
    return QStringLiteral("Hidden from members until you open it. You can still see it.");
}

QWidget* viewAvailabilityCard(const std::shared_ptr<TestDetailController>& controller)
{
    TestDetailController* c = controller.get();
    if (!c->showAvailabilitySwitch()) return nullptr;
    std::weak_ptr<TestDetailController> weak = controller;
    QWidget* content = nullptr;
    if (c->studyPlanId()) {
        auto* note = viewKeyed(
            detailText(QStringLiteral("This is a study plan's final test. It opens and closes with the "
                                                     "plan's switch."),
                                      DetailText::body),
                       QStringLiteral("test-detail-plan-note"));
        auto* open = new QMButton(
            QStringLiteral("Open the plan"),
                           [weak] {
                               if (auto s = weak.lock()) s->openStudyPlan();
                           },
                           QMButtonVariant::text);
        open->setObjectName(QStringLiteral("test-detail-open-plan"));
        content =
            layout::Column{
                layout::Row{layout::Align{new QMIconView(QMIconKind::trophy, kViewIconSize), Qt::AlignTop},
                            layout::Grow{note}}
                    .spacing(Space::m),
                layout::Align{open, Qt::AlignLeft}}
                .spacing(Space::s)
                .widget();
    } else {
        const bool open = c->isOpen();
        const bool afterClose = c->test()->reviewPolicy == QStringLiteral("AFTER_CLOSE");
        auto* sw = new QMSwitch;
        sw->setObjectName(QStringLiteral("test-detail-open-switch"));
        sw->setAccessibleName(QStringLiteral("Open to members"));
        sw->setChecked(open);
        sw->setEnabled(!c->savingAvailability());
        QObject::connect(sw, &QAbstractButton::clicked, sw, [weak, sw](bool checked) {
            auto s = weak.lock();
            if (!s) return;
            sw->setChecked(s->isOpen()); // the switch follows the server's answer
            s->launch(s->setOpen(checked));
        });
        auto* lines = layout::Column{
            detailText(QStringLiteral("Open to members"), DetailText::bodyStrong),
                       detailText(viewAvailabilitySubtitle(open, afterClose), DetailText::small)}
                .spacing(Space::xxs)
                .widget();
        content =
            layout::Row{layout::Grow{lines}, layout::Align{sw, Qt::AlignVCenter}}.spacing(Space::m).widget();
    }
    auto* card = new QMCard(content, kViewCardPadding);
    card->setObjectName(QStringLiteral("test-detail-availability"));
    return card;
}

QWidget* viewAttemptRow(const qm::api::AttemptSummary& attempt,
                        const std::weak_ptr<TestDetailController>& weak)
{
    const bool running = attempt.status == qm::api::AttemptSummaryStatusEnum::IN_PROGRESS;
    const QString id = attempt.id.value_or(QString());
    QWidget* trailing = nullptr;
    if (running) {
        auto* resume = new QMButton(
            QStringLiteral("Resume"),
                           [weak, attempt] {
                               if (auto s = weak.lock()) s->launch(s->resumeAttempt(attempt));
                           },
                           QMButtonVariant::secondary);
        resume->setCompact(true);
        resume->setObjectName(QStringLiteral("attempt-resume-") + id);
        trailing = resume;
    } else {
        trailing = new ChevronView({}, kViewChevronSize);
    }
    auto* lines = layout::Column{detailText(attemptDateLine(attempt), DetailText::bodyStrong),
                                 detailText(attemptScoreLine(attempt), DetailText::secondary)}
                      .spacing(Space::xxs)
                      .widget();
    auto* content = layout::Row{layout::Grow{lines}, layout::Align{trailing, Qt::AlignVCenter}}
                        .spacing(Space::m)
                        .widget();
    auto* card = new QMCard(content, kViewCardPadding);
    card->setObjectName(QStringLiteral("attempt-") + id);
    if (!running) {
        card->setOnTap([weak, attempt] {
            if (auto s = weak.lock()) s->openResult(attempt);
        });
    }
    return card;
}

QWidget* viewAttemptsSection(const std::shared_ptr<TestDetailController>& controller)
{
    TestDetailController* c = controller.get();
    std::weak_ptr<TestDetailController> weak = controller;
    if (c->attemptsLoading())
        return layout::Column{layout::Align{new QMSpinner(kViewSmallSpinnerSize), Qt::AlignHCenter}}.widget();
    const auto& list = c->attempts();
    const auto failure = c->attemptsError();
    if (failure && list.empty()) {
        auto* state = new QMEmptyState(*failure, QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
            if (auto s = weak.lock()) s->launch(s->loadAttempts());
        });
        state->setObjectName(QStringLiteral("attempts-error"));
        return state;
    }
    if (list.empty()) {
        auto* state = new QMEmptyState(QStringLiteral("No attempts yet."), QMIconKind::history);
        state->setObjectName(QStringLiteral("attempts-empty"));
        return state;
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    for (const auto& attempt : list)
        column->addWidget(viewAttemptRow(attempt, weak));
    return box;
}

} // namespace

QString attemptDateLine(const qm::api::AttemptSummary& attempt)
{
    const auto when = attempt.submittedAt ? attempt.submittedAt : attempt.startedAt;
    if (!when) return QString();
    const qm::api::CivilTime civil = qm::api::civilOf(*when);
    return TimeLabels::pattern(QDate(civil.year, civil.month, civil.day), QStringLiteral("yyyy-MM-dd"));
}

QString attemptScoreLine(const qm::api::AttemptSummary& attempt)
{
    if (attempt.status == qm::api::AttemptSummaryStatusEnum::IN_PROGRESS)
        return QStringLiteral("In progress");
    const qint64 unscored = attempt.unscoredCount.value_or(0);
    const QString waiting = QStringLiteral("%1 awaiting grading").arg(unscored);
    if (attempt.scorePercentage) {
        const QString percent = QStringLiteral("%1%").arg(std::llround(*attempt.scorePercentage));
        return unscored < 1 ? percent : percent + QStringLiteral(" · ") + waiting;
    }
    return unscored < 1 ? QStringLiteral("Not auto-graded") : waiting;
}

TestDetailView::TestDetailView(const RouteContext& route, QWidget* parent)
    : TestDetailView(findController<TestDetailController>(route, route.param(QStringLiteral("testId"))),
                                                          parent)
{}

TestDetailView::TestDetailView(std::shared_ptr<TestDetailController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("test-detail-view"));
    build();
}

TestDetailView::~TestDetailView() = default;

void TestDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_shownBefore) _controller->onShown();
    _shownBefore = true;
}

void TestDetailView::build()
{
    TestDetailController* c = _controller.get();
    std::shared_ptr<TestDetailController> shared = _controller;
    std::weak_ptr<TestDetailController> weak = _controller;

    auto* page = new ScreenPage(QStringLiteral("test-detail"),
                                {.title = QStringLiteral("Test"),
                                 .refresh = [weak] {
                                     if (auto s = weak.lock()) s->load();
                                 },
                                 .barBottom = new RefreshingStrip(c->page.refreshing, c->page.loading),
                                 .maxWidth = maxContentWidth,
                                 .gap = kViewSectionGap,
                                 .names = {.view = QStringLiteral("test-detail-page"),
                                           .loading = QStringLiteral("test-detail-spinner"),
                                           .list = QStringLiteral("test-detail-body")}},
                                this);
    page->addFooter(new AppBottomNav(0, {}, nullptr, page));
    QVBoxLayout* column = page->column();

    auto* title = detailText(QString(), DetailText::headline);
    title->setObjectName(QStringLiteral("test-detail-title"));
    bindText(title, [c] {
        const auto& t = c->test();
        return t ? t->title.value_or(QString()) : QString();
    });
    column->addWidget(title);

    column->addWidget(detailSection([c]() -> QWidget* {
        const auto state = c->lifecycle();
        if (!state) return nullptr;
        return layout::Row{new DailyStateChip(*state), layout::Stretch{}}.widget();
    }));

    auto* closed = detailText(QStringLiteral("Closed — members cannot see or sit it"), DetailText::body);
    closed->setObjectName(QStringLiteral("test-detail-closed"));
    closed->setStyleOf(
        [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(cautionTextColor(t.colorScheme.brightness)); });
    bindVisible(closed, [c] { return c->test().has_value() && !c->isOpen() && !c->isDaily(); });
    column->addWidget(closed);

    auto* description = detailText(QString(), DetailText::secondary);
    description->setObjectName(QStringLiteral("test-detail-description"));
    bindText(description, [c] {
        const auto& t = c->test();
        return t ? t->description.value_or(QString()) : QString();
    });
    bindVisible(description, [c] {
        const auto& t = c->test();
        return t && t->description && !t->description->isEmpty();
    });
    column->addWidget(description);

    column->addWidget(detailSection([c] { return viewInfoCard(c); }));
    column->addWidget(detailSection([shared] { return viewAvailabilityCard(shared); }));
    column->addWidget(detailSection([shared, c]() -> QWidget* {
        if (!c->canRunDaily() && !c->canSeeResults()) return nullptr;
        return dailyStaffCard(shared);
    }));
    column->addWidget(detailSection([c]() -> QWidget* {
        if (!c->review().showReviewPanel()) return nullptr;
        return new ReviewSessionCard(c->review());
    }));
    column->addWidget(detailSection([shared] { return dailyStudentCard(shared); }));

    auto* errorLine = detailText(QString(), DetailText::error);
    errorLine->setObjectName(QStringLiteral("test-detail-error-line"));
    bindText(errorLine, [c] { return c->error().value_or(QString()); });
    bindVisible(errorLine, [c] { return c->test().has_value() && c->error().has_value(); });
    column->addWidget(errorLine);

    auto* start = new QMButton(QStringLiteral("Start / Resume"), [weak] {
        if (auto s = weak.lock()) s->launch(s->startOrResume());
    });
    start->setObjectName(QStringLiteral("test-detail-start"));
    start->setFullWidth(true);
    bindProperty(start, &QMButton::setBusy, [c] { return c->starting(); });
    bindVisible(start, [c] { return c->test().has_value() && c->showStart(); });
    column->addWidget(start);

    auto* archive = new QMButton(
        QStringLiteral("Archive test"),
                       [weak] {
                           if (auto s = weak.lock()) s->launch(s->archive());
                       },
                       QMButtonVariant::text);
    archive->setObjectName(QStringLiteral("test-detail-archive"));
    bindVisible(archive, [c] { return c->canArchive(); });
    bindProperty(archive, &QMButton::setBusy, [c] { return c->archiving(); });
    column->addWidget(archive, 0, Qt::AlignLeft);

    column->addWidget(detailSection([shared] { return retakesSection(shared); }));

    column->addSpacing(px(Space::s));
    auto* attemptsHeading = detailText(QStringLiteral("Attempts"), DetailText::title);
    bindVisible(attemptsHeading, [c] { return c->test().has_value(); });
    column->addWidget(attemptsHeading);
    auto* attempts = detailSection([shared, c]() -> QWidget* {
        if (!c->test()) return nullptr;
        return viewAttemptsSection(shared);
    });
    attempts->setObjectName(QStringLiteral("test-detail-attempts"));
    column->addWidget(attempts);

    page->bindState([c] {
        const auto& state = c->page();
        if (state.loading) return ScreenState::loading();
        if (!state.value && state.error) return ScreenState::failed(state.errorMessage());
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
