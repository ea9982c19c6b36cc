#include "app/features/progress/views/progress_views.h"

#include "app/core/attempts/dispute_words.h"
#include "app/core/attempts/player_types.h"
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/retry_state.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/chat_inbox_button.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/shared_ui/study_feed_controller.h"
#include "app/core/shared_ui/study_feed_section.h"
#include "app/core/widgets/value_words.h"
#include "app/features/progress/controllers/class_test_controllers.h"
#include "app/features/progress/controllers/coverage_controllers.h"
#include "app/features/progress/controllers/progress_controller.h"
#include "app/features/progress/widgets/progress_parts.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

void fill(QWidget* view, ScreenPage* page)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

QMLabel* sectionTitle(const QString& text, const QString& key = {})
{
    auto* label = pageText(
        text, [](const AppTheme& t) { return t.textTheme.titleMedium; }, key);
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

QString nameOrStudent(const std::optional<QString>& name)
{
    const QString trimmed = name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Student") : trimmed;
}

// One re-marked result: the student, then what changed (the test, the question, the answer the
// student chose) and the points before and after, toned by whether the result went up. An entry
// without its change names the student alone.
QWidget* scoreChangeCard(const qm::api::ClassScoreChangeDto& entry)
{
    const QString key = QStringLiteral("score-change-") +
                        (entry.change ? entry.change->attemptId.value_or(QString())
                                      : entry.student ? entry.student->userId.value_or(QString()) : QString());
    auto* name = pageText(DisputeWords::nameOf(entry.student, QStringLiteral("A student")), pageTitleStyle(),
                          key + QStringLiteral("-name"));
    if (!entry.change) return pageCard({pageRow({name})}, key);
    const qm::api::ScoreChangeDto& x = *entry.change;
    QStringList what{x.testTitle && !x.testTitle->trimmed().isEmpty() ? x.testTitle->trimmed()
                                                                      : QStringLiteral("Test")};
    if (x.questionNumber) what << QStringLiteral("Q") + QString::number(*x.questionNumber);
    std::optional<QString> chosen;
    if (x.nowCorrect == true) chosen = x.toLabel;
    else if (x.wasCorrect == true) chosen = x.fromLabel;
    if (chosen && !chosen->trimmed().isEmpty()) what << QStringLiteral("Answer ") + chosen->trimmed();
    const qint64 before = x.oldPointsAwarded.value_or(0);
    const qint64 after = x.newPointsAwarded.value_or(0);
    auto* points = new QMStatusChip(QString::number(before) + QStringLiteral(" → ") + QString::number(after) +
                                        QStringLiteral(" of ") + QString::number(x.pointsPossible.value_or(0)) +
                                        QStringLiteral(" points"),
                                    after > before ? QMStatusTone::positive : QMStatusTone::caution, true);
    points->setObjectName(key + QStringLiteral("-points"));
    return pageCard({pageRow({name, points}),
                     pageText(what.join(QStringLiteral(" · ")), pageHintStyle(), key + QStringLiteral("-detail"))},
                    key);
}

} // namespace

// --- "/home/analytics" -------------------------------------------------------------------------

ProgressView::ProgressView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller = findController<ProgressController>(route);
    _controller = controller;
    setObjectName(QStringLiteral("progress-screen"));
    ProgressController* c = controller.get();
    std::weak_ptr<ProgressController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("progress"),
        {.title = QStringLiteral("Progress"), .actions = {new ChatInboxButton(&route.services())},
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->data.startAfresh();
                                     },
                                 .barBottom = new RefreshingStrip(c->data.refreshing, c->data.loading)},
         this);
    page->addFooter(new AppBottomNav(2, {}, &route.services(), page));
    page->setEmpty(QMIconKind::insights, QStringLiteral("Join a class or start a course to see your progress here."));

    auto* scope = new QMDropdown(QStringLiteral("Progress in"));
    scope->setObjectName(QStringLiteral("progress-scope"));
    scope->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->chooseScope(value);
    };
    autorun(scope, [c, scope] {
        const auto* shown = c->data().get();
        QMDropdown::Options options;
        if (shown)
            for (const auto& vask : shown->scopes)
                options.push_back({*vask.id, vask.title.value_or(QStringLiteral("Untitled"))});
        scope->setOptions(options);
        if (shown) scope->setCurrent(shown->scopeId);
    });
    bindVisible(scope, [c] {
        const auto* shown = c->data().get();
        return shown && !shown->scopes.empty();
    });
    auto* who = pageText(QString(), pageHintStyle(), QStringLiteral("progress-who"));
    bindText(who, [c]() -> QString {
        const auto* shown = c->data().get();
        if (!shown || shown->scopes.empty()) return {};
        if (!c->staffScope()) return QStringLiteral("Your own answers");
        const auto members = shown->summary ? shown->summary->memberCount : std::nullopt;
        return members ? QStringLiteral("The class as a whole · ") + QString::number(*members) +
                                        QStringLiteral(" students") : QStringLiteral("The class as a whole");
    });
    // My study plans, all of the user's whatever the scope, above the scope that the sections
    // under it follow (it takes no space while guided study is off).
    page->addHeader(new StudyFeedSection(route.findOrNull<StudyFeedController>()));
    auto* scopeRow = pageRow({scope, who});
    scopeRow->setContentsMargins(0, 8, 0, 0); // as far from the plans as a section's title
    page->addHeader(scopeRow);

    // Coverage, top level.
    auto* coverageHead = new QWidget;
    auto* ch = new QHBoxLayout(coverageHead);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->addWidget(sectionTitle(QStringLiteral("Syllabus coverage")), 1);
    auto* openCoverage =
        pageButton(QStringLiteral("Open coverage"), QStringLiteral("progress-open-coverage"), [weak] {
            if (auto p = weak.lock()) p->openCoverage();
        });
    ch->addWidget(openCoverage);
    bindVisible(coverageHead, [c] {
        const auto* shown = c->data().get();
        return shown && !shown->scopes.empty();
    });
    page->addHeader(coverageHead);
    using Node = qm::api::NodeMasteryDto;
    page->addHeader(cardList<Node>(
        [c] {
            const auto* shown = c->data().get();
            return shown && shown->summary ? shown->summary->nodes.value_or(std::vector<Node>{})
                                           : std::vector<Node>{};
        },
        [](const Node& n) -> QString {
            return n.nodeId.value_or(QString()) + n.nodeTitle.value_or(QString());
        },
        [c, weak](const Node& n) {
            const auto* shown = c->data.peek().get();
            const qint64 minimum =
                shown && shown->summary
                    ? shown->summary->minAttemptedForMastery.value_or(AnalyticsController::defaultMinimum)
                    : AnalyticsController::defaultMinimum;
            return nodeCard(n, minimum, [weak] {
                if (auto p = weak.lock()) p->openCoverage();
            });
        }));
    auto* noFigures = pageText(QStringLiteral("No answers yet in this scope."), pageHintStyle(),
                                              QStringLiteral("progress-no-nodes"));
    bindVisible(noFigures, [c] {
        const auto* shown = c->data().get();
        return shown && !shown->scopes.empty() && shown->summary &&
               shown->summary->nodes.value_or(std::vector<Node>{}).empty();
    });
    page->addHeader(noFigures);

    // The class's tests.
    auto* testsTitle = sectionTitle(QStringLiteral("Class tests"), QStringLiteral("progress-tests-title"));
    bindVisible(testsTitle, [c] { return c->staffScope(); });
    page->addHeader(testsTitle);
    using Test = qm::api::ClassTestPerformanceDto;
    page->addHeader(cardList<Test>(
        [c] {
            const auto* shown = c->data().get();
            return shown && c->staffScope() ? shown->classTests : std::vector<Test>{};
        },
        [](const Test& t) { return t.testId.value_or(t.title.value_or(QString())); },
        [weak](const Test& t) {
            const bool results = t.averagePercent.has_value();
            auto* chip =
                new QMStatusChip(results ? percentText(t.averagePercent) + QStringLiteral(" average")
                                         : QStringLiteral("No results yet"),
                                                          !results                  ? QMStatusTone::neutral
                                                          : *t.averagePercent >= 50 ? QMStatusTone::positive
                                                                                    : QMStatusTone::caution,
                                                          true);
            auto* sat = pageText(QString::number(t.submittedCount.value_or(0)) +
                                 QStringLiteral(" of ") + QString::number(t.memberCount.value_or(0)) +
                                                QStringLiteral(" sat it"), pageHintStyle());
            std::function<void()> open;
            if (t.testId)
                open = [weak, t] {
                    if (auto p = weak.lock()) p->openClassTest(t);
                };
            return pageCard(
                {pageRow({pageText(t.title.value_or(QStringLiteral("Test")), pageTitleStyle()), chip}), sat},
                 QStringLiteral("progress-test-") + t.testId.value_or(QString()), open);
        }));

    // The questions the user challenged.
    auto* challengedHead = new QWidget;
    auto* dh = new QHBoxLayout(challengedHead);
    dh->setContentsMargins(0, 0, 0, 0);
    auto* challengedTitle = sectionTitle(QString(), QStringLiteral("progress-challenged-title"));
    bindText(challengedTitle, [c]() -> QString {
        const auto* shown = c->data().get();
        if (!shown) return {};
        return QStringLiteral("Questions you challenged · ") + QString::number(shown->openDisputes) +
                              QStringLiteral(" open");
    });
    dh->addWidget(challengedTitle, 1);
    dh->addWidget(pageButton(QStringLiteral("See all"), QStringLiteral("progress-disputes"), [weak] {
        if (auto p = weak.lock()) p->openDisputes();
    }));
    bindVisible(challengedHead, [c] {
        const auto* shown = c->data().get();
        return shown && !shown->disputes.empty();
    });
    page->addHeader(challengedHead);
    using Dispute = qm::api::DisputeSummary;
    page->addHeader(cardList<Dispute>(
        [c] {
            const auto* shown = c->data().get();
            return shown ? shown->disputes : std::vector<Dispute>{};
        },
        [](const Dispute& d) { return d.id.value_or(QString()); },
        [weak](const Dispute& d) {
            const QString title = d.questionStem && !d.questionStem->isEmpty()
                                      ? *d.questionStem
                                      : d.referenceCode.value_or(QStringLiteral("Question"));
            auto* stem = new MarkdownV1View(title);
            stem->setPlain(true);
            stem->setLineLimit(2);
            auto* chip = new QMStatusChip(
                DisputeWords::statusLabel(d),
                DisputeWords::isOpen(d) ? QMStatusTone::caution : QMStatusTone::neutral);
            return pageCard({stem, pageRow({chip})},
                            QStringLiteral("progress-dispute-") + d.id.value_or(QString()), [weak] {
                                if (auto p = weak.lock()) p->openDisputes();
                            });
        }));
    page->bindState([c] {
        const auto& state = c->data();
        return ScreenState::of(state, state.hasValue() && state.get()->scopes.empty());
    });
    fill(this, page);
}

// --- "/home/analytics/coverage" ----------------------------------------------------------------

AnalyticsView::AnalyticsView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller = findController<AnalyticsController>(route);
    _controller = controller;
    setObjectName(QStringLiteral("coverage-screen"));
    AnalyticsController* c = controller.get();
    std::weak_ptr<AnalyticsController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("coverage"), {.title = QStringLiteral("Syllabus coverage"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::checklist, QStringLiteral("Nothing practised here yet."));
    // The breadcrumbs.
    auto* crumbs = new QWidget;
    crumbs->setObjectName(QStringLiteral("coverage-trail"));
    auto* crumbLayout = new QHBoxLayout(crumbs);
    crumbLayout->setContentsMargins(0, 0, 0, 0);
    crumbLayout->setSpacing(4);
    autorun(crumbs, [c, weak, crumbLayout] {
        const auto trail = c->shownTrail();
        clearPageRows(crumbLayout);
        for (int i = 0; i < int(trail.size()); ++i) {
            if (i > 0) crumbLayout->addWidget(pageText(QStringLiteral("›"), pageHintStyle()));
            const bool last = i == int(trail.size()) - 1;
            if (last) {
                auto* here =
                    pageText(trail[std::size_t(i)].title, pageTitleStyle(), QStringLiteral("coverage-here"));
                // As far from its "›" as the crumbs before it stand in their buttons' padding.
                if (i > 0) here->setContentsMargins(int(activeTheme().textButton.paddingH), 0, 0, 0);
                crumbLayout->addWidget(here);
            } else {
                auto* b = new QMButton(
                    trail[std::size_t(i)].title,
                    [weak, i] {
                        if (auto p = weak.lock()) p->backTo(i);
                    },
                    QMButtonVariant::text);
                b->setObjectName(QStringLiteral("coverage-crumb-") + QString::number(i));
                crumbLayout->addWidget(b);
            }
        }
        crumbLayout->addStretch(1);
    });
    page->addHeader(crumbs);
    // Whose figures these are, as Progress says it.
    auto* whose = pageText(QString(), pageHintStyle(), QStringLiteral("coverage-who"));
    bindText(whose, [c] {
        const auto* shown = c->level().get();
        return AnalyticsController::whoseLine(c->shownScope(), shown ? shown->memberCount : std::nullopt);
    });
    page->addHeader(whose);
    using Node = qm::api::NodeMasteryDto;
    auto* own = new QWidget;
    auto* ownLayout = new QVBoxLayout(own);
    ownLayout->setContentsMargins(0, 0, 0, 0);
    autorun(own, [c, ownLayout] {
        const auto* shown = c->level().get();
        clearPageRows(ownLayout);
        if (!shown || !shown->own) return;
        ownLayout->addWidget(nodeCard(*shown->own, shown->minimum, {}, true));
        const auto untouched =
            shown->own->untouchedChildren.value_or(std::vector<qm::api::UntouchedChildDto>{});
        if (!untouched.empty()) {
            QStringList titles;
            for (const auto& u : untouched)
                titles << u.title.value_or(QString());
            ownLayout->addWidget(pageText(QString::number(untouched.size()) +
                                          QStringLiteral(" not practised yet: ") +
                                                         titles.join(QStringLiteral(", ")), pageHintStyle(),
                                                                     QStringLiteral("coverage-untouched")));
        }
    });
    page->addHeader(own);
    page->column()->addWidget(pageRows(cardList<Node>(
        [c] {
            const auto* shown = c->level().get();
            return shown ? shown->children : std::vector<Node>{};
        },
        [](const Node& n) -> QString {
            return AnalyticsController::kindText(n) + n.nodeId.value_or(QString());
        },
        [c, weak](const Node& n) {
            const auto* shown = c->level.peek().get();
            std::function<void()> open;
            if (AnalyticsController::opens(n))
                open = [weak, n] {
                    if (auto p = weak.lock()) p->open(n);
                };
            return nodeCard(n, shown ? shown->minimum : AnalyticsController::defaultMinimum, open, true);
        })));
    page->bindState([c] {
        return ScreenState::of(c->level(), c->level().hasValue() && c->level().get()->children.empty() &&
                                             !c->level().get()->own);
    });
    fill(this, page);
}

// --- "/home/analytics/class-test/:testId" ------------------------------------------------------

ClassTestResultsView::ClassTestResultsView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller =
        findController<ClassTestResultsController>(route, route.param(QStringLiteral("testId")));
    _controller = controller;
    setObjectName(QStringLiteral("class-test-screen"));
    ClassTestResultsController* c = controller.get();
    std::weak_ptr<ClassTestResultsController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("class-test"), {.title = c->title.isEmpty()
                                              ? QStringLiteral("Test results") : c->title, .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::groups, QStringLiteral("No students in this class yet."));
    auto* basis = new QMSegmented({{QStringLiteral("FIRST"), QStringLiteral("First try")},
                                    {QStringLiteral("BEST"), QStringLiteral("Best try")},
                                     {QStringLiteral("LATEST"), QStringLiteral("Latest try")}},
                                     QStringLiteral("class-test-basis"));
    basis->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->setBasis(value);
    };
    bindProperty(basis, &QMSegmented::setCurrent, c->basis);
    QWidget* label = c->spaceLabel.isEmpty()
                         ? nullptr
                         : pageText(c->spaceLabel, pageHintStyle(), QStringLiteral("class-test-space"));
    page->addHeader(pageRow({basis, label}));
    auto* summary = pageText(QString(), pageTitleStyle(), QStringLiteral("class-test-summary"));
    bindText(summary, [c]() -> QString {
        const auto* shown = c->takers().get();
        if (!shown) return {};
        const auto s = ClassTestResultsController::summarise(*shown);
        QString text = QString::number(s.sat) + QStringLiteral(" of ") + QString::number(s.students) +
                                                               QStringLiteral(" sat · ") +
                                                                              QString::number(s.passed) +
                                                                              QStringLiteral(" passed");
        if (s.average) text += QStringLiteral(" · average ") + percentText(s.average);
        return text;
    });
    page->addHeader(summary);
    page->addHeader(sectionTitle(QStringLiteral("Students")));
    using Taker = qm::api::TestTakerResultDto;
    page->addHeader(cardList<Taker>(
        [c] {
            const auto* shown = c->takers().get();
            std::vector<Taker> listed;
            if (shown)
                for (const auto& t : *shown)
                    if (t.userId) listed.push_back(t);
            return listed;
        },
        [](const Taker& t) { return t.userId.value_or(QString()); },
        [weak](const Taker& t) {
            QString line = ClassTestResultsController::standingLine(t);
            if (t.attemptCount.value_or(0) > 1)
                line +=
                    QStringLiteral(" · ") + QString::number(*t.attemptCount) + QStringLiteral(" attempts");
            const QString remark = ClassTestResultsController::remarkLine(t);
            auto* score = pageText(percentText(t.percentage), pageTitleStyle());
            score->setWordWrap(false);
            std::function<void()> open;
            if (t.attemptId)
                open = [weak, t] {
                    if (auto p = weak.lock()) p->openPaper(t);
                };
            return pageCard({pageRow({pageText(nameOrStudent(t.name), pageTitleStyle()), score}),
                             pageText(line, pageHintStyle()),
                             remark.isEmpty()
                                 ? nullptr
                                 : pageText(remark, pageHintStyle(), QStringLiteral("taker-remark"))},
                             QStringLiteral("taker-") + t.userId.value_or(QString()), open);
        }));
    page->addHeader(sectionTitle(QStringLiteral("Questions")));
    using Question = qm::api::ClassTestQuestionResultDto;
    page->column()->addWidget(pageRows(cardList<Question>(
        [c] {
            const auto* shown = c->questions().get();
            return shown ? shown->items : std::vector<Question>{};
        },
        [](const Question& q) { return q.questionId.value_or(QString::number(q.position.value_or(0))); },
        [weak](const Question& q) {
            const qint64 sat = q.satCount.value_or(0), right = q.right.value_or(0);
            QString line = QString::number(right) + QStringLiteral(" of ") + QString::number(sat) +
                                                                   QStringLiteral(" right");
            if (q.noAnswer.value_or(0) > 0)
                line +=
                    QStringLiteral(" · ") + QString::number(*q.noAnswer) + QStringLiteral(" left it blank");
            const auto options = q.options.value_or(std::vector<qm::api::ClassTestOptionCountDto>{});
            QStringList counts;
            QString commonWrong;
            for (const auto& o : options) {
                counts << o.letter.value_or(QStringLiteral("?")) +
                                            (o.correct.value_or(false) ? QStringLiteral(" ✓") : QString()) +
                                             QStringLiteral(": ") + QString::number(o.count.value_or(0));
                if (q.mostChosenWrongOptionId && o.optionId == q.mostChosenWrongOptionId && 2 * right <= sat)
                    commonWrong = QStringLiteral("Most common wrong answer: ") +
                        o.letter.value_or(QStringLiteral("?")) +
                                          QStringLiteral(" (") + QString::number(o.count.value_or(0)) +
                                                         QLatin1Char(')');
            }
            auto* stem = new MarkdownV1View(q.stem.value_or(QString()));
            stem->setPlain(true);
            stem->setLineLimit(2);
            std::function<void()> open;
            if (q.questionId)
                open = [weak, q] {
                    if (auto p = weak.lock()) p->openQuestion(q);
                };
            return pageCard({pageRow(
                {pageText(QStringLiteral("Q") + QString::number(q.position.value_or(0) + 1),
                                         pageTitleStyle()),
                          q.remarkPending.value_or(false)
                          ? new QMStatusChip(QStringLiteral("Being re-marked"), QMStatusTone::info, true)
                          : nullptr}),
                stem, pageText(line, pageHintStyle()),
                counts.isEmpty()
                    ? nullptr
                    : pageText(counts.join(QStringLiteral("   ")), pageHintStyle()),
                               commonWrong.isEmpty() ? nullptr
                                                     : pageText(commonWrong, pageHintStyle(),
                                                                QStringLiteral("question-common-wrong"))},
                    QStringLiteral("question-") + q.questionId.value_or(QString()), open);
        })));
    // Under the heading either the questions (a spinner while they come), a line that there are
    // none yet, or why they could not be read with a Retry.
    auto* questionsComing = new QMSpinner();
    questionsComing->setObjectName(QStringLiteral("class-test-questions-loading"));
    bindVisible(questionsComing, [c] { return c->questions().loading; });
    page->column()->addWidget(questionsComing, 0, Qt::AlignHCenter);
    auto* noQuestions = pageText(QStringLiteral("No question results yet."), pageHintStyle(),
                                                QStringLiteral("class-test-questions-empty"));
    bindVisible(noQuestions, [c] {
        const auto* shown = c->questions().get();
        return shown && shown->items.empty();
    });
    page->column()->addWidget(noQuestions);
    auto* questionsFailed = retryState(
        QStringLiteral("class-test-questions-error"), [c] { return c->questions().errorMessage(); },
                       [weak] {
                           if (auto p = weak.lock()) p->reloadQuestions();
                       },
                       QStringLiteral("class-test-questions-retry"));
    bindVisible(questionsFailed, [c] { return c->questions().error.has_value(); });
    page->column()->addWidget(questionsFailed);
    page->bindMoreOf(c, weak);
    page->bindState(
        [c] { return ScreenState::of(c->takers(), c->takers().hasValue() && c->takers().get()->empty()); });
    fill(this, page);
}

// --- "/home/analytics/class-test/:testId/paper/:attemptId" -------------------------------------

StudentPaperView::StudentPaperView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller = findController<StudentPaperController>(route, route.param(QStringLiteral("attemptId")));
    _controller = controller;
    setObjectName(QStringLiteral("paper-screen"));
    StudentPaperController* c = controller.get();
    std::weak_ptr<StudentPaperController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("paper"), {.title = c->name.isEmpty()
                                              ? QStringLiteral("Student's paper") : c->name, .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    if (c->attempts.size() > 1) {
        QMSegmented::Options options;
        for (const auto& a : c->attempts)
            options.push_back({a.attemptId,
                               a.number > 0 ? QStringLiteral("Attempt ") + QString::number(a.number)
                                            : QStringLiteral("This attempt")});
        auto* switcher = new QMSegmented(options, QStringLiteral("paper-attempt"));
        switcher->onChosen = [weak](const QString& value) {
            if (auto p = weak.lock()) p->show(value);
        };
        bindProperty(switcher, &QMSegmented::setCurrent, c->attemptId);
        page->addHeader(pageRow({switcher}));
    }
    auto* details = new QWidget;
    auto* dv = new QVBoxLayout(details);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(8);
    autorun(details, [c, dv] {
        const auto* paper = c->paper().get();
        clearPageRows(dv);
        if (!paper) return;
        QString heading = paper->testTitle.value_or(QStringLiteral("Test"));
        if (paper->number) {
            heading += QStringLiteral(" · attempt ") + QString::number(*paper->number);
            if (paper->attemptCount)
                heading += QStringLiteral(" of ") + QString::number(*paper->attemptCount);
        }
        QString score;
        if (paper->score && paper->score->pointsAwarded && paper->score->pointsPossible)
            score = QString::number(*paper->score->pointsAwarded) +
                    QStringLiteral(" of ") + QString::number(*paper->score->pointsPossible) +
                                   QStringLiteral(" points");
        if (paper->score && paper->score->percentage)
            score +=
                (score.isEmpty() ? QString() : QStringLiteral(" · ")) + percentText(paper->score->percentage);
        if (score.isEmpty())
            score = paper->status.value_or(QString()) == u"IN_PROGRESS" ? QStringLiteral("Still answering")
                                                                        : QStringLiteral("Not marked yet");
        const QString handedIn = StudentPaperController::handedInLine(paper->submittedBy);
        dv->addWidget(pageCard(
            {pageText(heading, pageTitleStyle(), QStringLiteral("paper-heading")),
                      pageText(nameOrStudent(paper->name), pageBodyStyle()),
                      pageText(score, pageTitleStyle(), QStringLiteral("paper-score")),
                               handedIn.isEmpty()
                                   ? nullptr
                                   : pageText(handedIn, pageHintStyle(), QStringLiteral("paper-handed-in"))},
                      QStringLiteral("paper-summary")));
        const auto answers = paper->score
                                 ? paper->score->answers.value_or(std::vector<qm::api::AnswerResultDto>{})
                                 : std::vector<qm::api::AnswerResultDto>{};
        int n = 0;
        for (const auto& a : answers) {
            ++n;
            QString given;
            const auto options = a.options.value_or(std::vector<qm::api::AnswerResultDtoOptionsInner>{});
            for (std::size_t i = 0; i < options.size(); ++i)
                if (a.selectedOptionId && options[i].id == a.selectedOptionId) {
                    // The letter with the option's words, so the paper reads without the test.
                    given = QStringLiteral("Chose ") + optionLetter(options[i].label, int(i));
                    const QString words = MarkdownV1View::stripToPlainText(options[i].body.value_or(QString()));
                    if (!words.isEmpty()) given += QStringLiteral(": ") + words;
                }
            if (given.isEmpty() && a.responseText) given = QStringLiteral("Answered: ") + *a.responseText;
            if (given.isEmpty()) given = QStringLiteral("No answer");
            const QString mark =
                a.isCorrect ? (*a.isCorrect ? QStringLiteral("Right") : QStringLiteral("Wrong"))
                            : QStringLiteral("Not marked");
            auto* stem = new MarkdownV1View(a.stem.value_or(QString()));
            // Every mark is a chip of its tone: right, wrong (in the error colour) or not marked.
            auto* markWidget = new QMStatusChip(mark, a.isCorrect == true    ? QMStatusTone::positive
                                                      : a.isCorrect == false ? QMStatusTone::error
                                                                             : QMStatusTone::neutral);
            if (a.isCorrect == false) markWidget->setObjectName(QStringLiteral("paper-wrong-") + QString::number(n));
            dv->addWidget(pageCard(
                {pageRow({pageText(QStringLiteral("Q") + QString::number(a.position.value_or(n - 1) + 1),
                                                  pageTitleStyle()),
                                   markWidget}),
                         stem, pageText(given, pageHintStyle(), QStringLiteral("paper-given-") + QString::number(n))},
                 QStringLiteral("paper-answer-") + QString::number(n)));
        }
    });
    page->addHeader(details);
    page->bindState([c] { return ScreenState::of(c->paper()); });
    fill(this, page);
}

// --- "/home/analytics/class-test/:testId/question/:questionId" ---------------------------------

QuestionChoicesView::QuestionChoicesView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller =
        findController<QuestionChoicesController>(route, route.param(QStringLiteral("questionId")));
    _controller = controller;
    setObjectName(QStringLiteral("choices-screen"));
    QuestionChoicesController* c = controller.get();
    std::weak_ptr<QuestionChoicesController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("choices"),
                                {.title = QStringLiteral("Question"), .refresh = [weak] {
                                     if (auto p = weak.lock()) p->reload();
                                 }},
                                this);
    page->bindTitle([c] {
        const auto n = c->shownNumber();
        return n ? QStringLiteral("Question ") + QString::number(*n) : QStringLiteral("Question");
    });
    page->setEmpty(QMIconKind::person, QStringLiteral("No students here."));
    auto* stem = new MarkdownV1View(c->shownStem.peek());
    stem->setObjectName(QStringLiteral("choices-stem"));
    bindProperty(stem, &MarkdownV1View::setSource, c->shownStem);
    auto* stemCard = pageCard({stem});
    bindVisible(stemCard, [c] { return !c->shownStem().isEmpty(); });
    page->addHeader(stemCard);
    auto* filter = new QMSegmented({{QuestionChoicesController::everyone, QStringLiteral("Everyone")},
                                     {QStringLiteral("RIGHT"), QStringLiteral("Right")},
                                      {QStringLiteral("WRONG"), QStringLiteral("Wrong")},
                                       {QStringLiteral("NONE"), QStringLiteral("Blank")}},
                                       QStringLiteral("choices-filter"));
    filter->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->setChoice(value);
    };
    bindProperty(filter, &QMSegmented::setCurrent, c->choice);
    page->addHeader(pageRow({filter}));
    using Student = qm::api::QuestionChoiceStudentDto;
    page->column()->addWidget(pageRows(cardList<Student>(
        [c] {
            const auto* shown = c->students().get();
            return shown ? shown->items : std::vector<Student>{};
        },
        [](const Student& s) -> QString {
            return s.userId.value_or(QString()) + s.attemptId.value_or(QString());
        },
        [weak](const Student& s) {
            std::function<void()> open;
            if (s.attemptId)
                open = [weak, s] {
                    if (auto p = weak.lock()) p->openPaper(s);
                };
            auto* outcome = pageText(QuestionChoicesController::outcomeOf(s), pageHintStyle());
            outcome->setWordWrap(false);
            return pageCard({pageRow({pageText(nameOrStudent(s.name), pageTitleStyle()), outcome})},
                            QStringLiteral("choice-") + s.userId.value_or(QString()), open);
        })));
    page->bindMoreOf(c, weak);
    page->bindState([c] {
        return ScreenState::of(c->students(), c->students().hasValue() && c->students().get()->items.empty());
    });
    fill(this, page);
}

// --- "/home/space/:spaceId/score-changes" ------------------------------------------------------

ClassScoreChangesView::ClassScoreChangesView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller =
        findController<ClassScoreChangesController>(route, route.param(QStringLiteral("spaceId")));
    _controller = controller;
    setObjectName(QStringLiteral("score-changes-screen"));
    ClassScoreChangesController* c = controller.get();
    std::weak_ptr<ClassScoreChangesController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("score-changes"), {.title = QStringLiteral("Re-marked results"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::history, QStringLiteral("No results were re-marked."));
    auto* totals = pageText(QString(), pageTitleStyle(), QStringLiteral("score-changes-totals"));
    bindText(totals, [c]() -> QString {
        const auto* shown = c->list().get();
        if (!shown) return {};
        return QString::number(shown->total) +
               (shown->total == 1 ? QStringLiteral(" result changed · ") : QStringLiteral(" results changed · ")) +
               QString::number(shown->wentUp) +
                              QStringLiteral(" went up · ") + QString::number(shown->wentDown) +
                                             QStringLiteral(" went down");
    });
    // Nothing re-marked: the empty state says so alone, with no row of noughts above it.
    bindVisible(totals, [c] { return !c->items().empty(); });
    page->addHeader(totals);
    using Change = qm::api::ClassScoreChangeDto;
    page->column()->addWidget(pageRows(cardList<Change>(
        [c] { return c->items(); },
        [](const Change& ch) -> QString {
            const auto& x = ch.change;
            return (x ? x->keyChangeId.value_or(QString()) + x->attemptId.value_or(QString()) : QString()) +
                   (ch.student ? ch.student->userId.value_or(QString()) : QString());
        },
        [](const Change& ch) { return scoreChangeCard(ch); })));
    page->bindMoreOf(c, weak);
    page->bindState([c] { return ScreenState::of(c->list(), c->items().empty()); });
    fill(this, page);
}

// --- "/home/admin/key-changes" -----------------------------------------------------------------

KeyChangesView::KeyChangesView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller = findController<KeyChangesController>(route);
    _controller = controller;
    setObjectName(QStringLiteral("key-changes-screen"));
    KeyChangesController* c = controller.get();
    std::weak_ptr<KeyChangesController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("key-changes"), {.title = QStringLiteral("Answer corrections"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::editNote, QStringLiteral("No answer keys were changed."));
    using Change = qm::api::KeyChangeDto;
    page->column()->addWidget(pageRows(cardList<Change>(
        [c] { return c->items(); }, [](const Change& k) { return k.id.value_or(QString()); },
        [](const Change& k) {
            const QString id = k.id.value_or(QString());
            auto* title = pageText(KeyChangeTexts::title(k), pageTitleStyle(),
                                   QStringLiteral("key-change-title-") + id);
            auto* status = new QMStatusChip(
                KeyChangeTexts::status(k.status),
                KeyChangeTexts::failed(k.status) ? QMStatusTone::error : QMStatusTone::neutral, true);
            status->setObjectName(QStringLiteral("key-change-status-") + id);
            auto* by = pageText(KeyChangeTexts::byLine(k, Clock::instance().now()), pageHintStyle(),
                                QStringLiteral("key-change-by-") + id);
            // The bar and its line only while the re-marking runs.
            QWidget* bar = nullptr;
            QWidget* barLine = nullptr;
            if (const auto progress = KeyChangeTexts::progress(k)) {
                bar = new QMProgressBar(progress->share);
                bar->setObjectName(QStringLiteral("key-change-bar-") + id);
                barLine =
                    pageText(progress->line, pageHintStyle(), QStringLiteral("key-change-progress-") + id);
            }
            QWidget* outcome = nullptr;
            if (const auto line = KeyChangeTexts::outcome(k))
                outcome =
                    pageText(*line, KeyChangeTexts::failed(k.status) ? pageErrorStyle() : pageHintStyle(),
                             QStringLiteral("key-change-outcome-") + id);
            return pageCard({pageRow({title, status}), by, bar, barLine, outcome},
                            QStringLiteral("key-change-") + id);
        })));
    page->bindMoreOf(c, weak);
    page->bindState([c] { return ScreenState::of(c->list(), c->items().empty()); });
    fill(this, page);
}

} // namespace qm
