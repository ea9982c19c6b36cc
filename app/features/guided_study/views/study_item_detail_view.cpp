#include "app/core/common/time_labels.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/study_bank/guided_study_words.h"
#include "app/core/widgets/value_words.h"
#include "app/features/guided_study/bindings/guided_study_bindings.h"
#include "app/features/guided_study/controllers/study_item_detail_controller.h"
#include "app/features/guided_study/views/guided_study_views.h"
#include "format/qm_format.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kTopicMaxWidth = kScreenColumnWidth;
using TopicWeak = std::weak_ptr<StudyItemDetailController>;

QMLabel* topicText(const QString& value, StyleOf style, const QString& key = {})
{
    auto* label = new QMLabel(value, std::move(style));
    label->setWordWrap(true);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

StyleOf topicBody()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}
StyleOf topicSecondary()
{
    return secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodyMedium; });
}
StyleOf topicHeading()
{
    return [](const AppTheme& t) { return t.textTheme.titleMedium; };
}
StyleOf topicRed()
{
    return [](const AppTheme& t) {
        TextStyle s = t.textTheme.bodyMedium;
        s.color = QColor(QRgb(studyErrorColor));
        return s;
    };
}

QWidget* leftAligned(QWidget* widget)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(widget);
    h->addStretch(1);
    return row;
}

QWidget* statusPill(const QString& status)
{
    const bool passed = status == QStringLiteral("PASSED");
    const bool open = status == QStringLiteral("AVAILABLE");
    const QColor colour = passed ? QColor(QRgb(studyPassedColor))
                          : open ? QColor(QRgb(studyOpenColor))
                                 : activeTheme().colorScheme.onSurfaceVariant;
    auto* pill = new QMLabel(passed ? QStringLiteral("Passed")
                                    : open
                             ? QStringLiteral("Open")
                             : QStringLiteral("Locked"), [colour](const AppTheme& t) {
                                   TextStyle s = t.textTheme.labelMedium.withWeight(700);
                                   s.color = colour;
                                   return s;
                               });
    QColor pale = colour;
    pale.setAlphaF(0.12);
    pill->setStyleSheet(
        QStringLiteral("QLabel{background:%1;border:1px solid %2;border-radius:10px;padding:2px 10px;}") .arg(
            pale.name(QColor::HexArgb), colour.name()));
    pill->setObjectName(QStringLiteral("study-topic-status"));
    return pill;
}

// A history block: spinner, error with Retry, empty line, or the rows.
QWidget* historyBlock(const QString& key, bool loading, const std::optional<QString>& error,
                      const QString& emptyText, std::vector<QWidget*> rows, std::function<void()> retry)
{
    auto* box = new QWidget;
    box->setObjectName(key);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::s));
    if (loading) {
        v->addWidget(new QMSpinner, 0, Qt::AlignLeft);
    } else if (error) {
        auto* state =
            new QMEmptyState(*error, QMIconKind::errorOutline, QStringLiteral("Retry"), std::move(retry));
        state->setObjectName(key + QStringLiteral("-error"));
        if (state->actionButton()) state->actionButton()->setObjectName(key + QStringLiteral("-retry"));
        v->addWidget(state);
    } else if (rows.empty()) {
        v->addWidget(topicText(emptyText, topicSecondary(), key + QStringLiteral("-empty")));
    }
    for (QWidget* row : rows)
        v->addWidget(row);
    return box;
}

QWidget* topicContent(StudyItemDetailController* c, TopicWeak weak)
{
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::m));
    const auto& maybe = c->item.peek();
    if (!maybe) return content;
    const qm::api::StudyPlanItemDto& topic = *maybe;
    const QString status = topic.progressStatus.value_or(QString());

    v->addWidget(topicText(
        topic.scopeTitle.value_or(QStringLiteral("Topic")),
                                  [](const AppTheme& t) { return t.textTheme.headlineSmall; },
                                  QStringLiteral("study-topic-title")));
    {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::m));
        h->addWidget(statusPill(status));
        if (topic.effectivePassMarkPct)
            h->addWidget(topicText(QStringLiteral("Pass mark ") + studyNumberText(*topic.effectivePassMarkPct) +
                QStringLiteral("%"), topicSecondary(), QStringLiteral("study-topic-pass-mark")));
        h->addStretch(1);
        v->addWidget(row);
    }

    // The gate.
    {
        auto* card = new QWidget;
        auto* cv = new QVBoxLayout(card);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(px(Space::s));
        cv->addWidget(topicText(QStringLiteral("Gate test"), topicHeading()));
        const QString line =
            c->isLocked.peek() ? c->lockedReason.peek()
                               : c->isPassed.peek()
                ? QStringLiteral("You have passed this topic's gate. You can retake it for extra "
                                                  "practice; a fresh test is assembled each time.")
                : QStringLiteral("Pass this test to unlock the next topic.");
        cv->addWidget(topicText(line, c->isLocked.peek() ? topicSecondary() : topicBody(),
                                QStringLiteral("study-topic-gate-line")));
        if (topic.bestScorePct)
            cv->addWidget(topicText(
                QStringLiteral("Best score ") + studyNumberText(*topic.bestScorePct) +
                               QStringLiteral("% \u00B7 ") + QString::number(topic.attemptCount.value_or(0)) +
                                              QStringLiteral(" attempt(s)"), topicSecondary(),
                                                             QStringLiteral("study-topic-best")));
        auto* start = new QMButton(c->isPassed.peek() ? QStringLiteral("Retake gate test")
                                                      : QStringLiteral("Start gate test"), [weak] {
                                                            if (auto p = weak.lock()) p->launchGate();
                                                        });
        start->setObjectName(QStringLiteral("study-topic-start"));
        start->setBusy(c->launching.peek());
        start->setEnabled(!c->isLocked.peek() && !c->launching.peek());
        cv->addWidget(leftAligned(start));
        if (c->canCurateGate.peek()) {
            auto* curate = new QMButton(
                QStringLiteral("Edit the questions on this gate"),
                               [weak] {
                                   if (auto p = weak.lock()) p->openGateCuration();
                               },
                               QMButtonVariant::text);
            curate->setIconKind(QMIconKind::tune);
            curate->setFlushStart(true); // under the card's lines, where they start
            curate->setObjectName(QStringLiteral("study-topic-curate"));
            cv->addWidget(leftAligned(curate));
        }
        v->addWidget(new QMCard(card));
    }
    if (const auto& failure = c->actionError.peek())
        v->addWidget(topicText(*failure, topicRed(), QStringLiteral("study-topic-action-error")));
    else if (c->page.peek().error && c->page.peek().hasValue())
        v->addWidget(
            topicText(c->page.peek().errorMessage(), topicRed(), QStringLiteral("study-topic-action-error")));

    // Prep practice.
    {
        auto* card = new QWidget;
        auto* cv = new QVBoxLayout(card);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(px(Space::s));
        cv->addWidget(topicText(QStringLiteral("Prep practice"), topicHeading()));
        const bool used = c->hasUsedPrepTest.peek();
        cv->addWidget(topicText(
            used ? QStringLiteral("You've used this topic's prep test. Repeats are not available yet.")
                 : QStringLiteral("One prep test per topic, whether it is locked, open or already "
                                                      "passed. Prep tests never gate your progress."),
                                  topicBody(), QStringLiteral("study-topic-prep-line")));
        auto* prep = new QMButton(
            used ? QStringLiteral("Prep test already used")
                 : QStringLiteral("Create prep test"),
                                  [weak] {
                                      if (auto p = weak.lock()) p->createPrepTest();
                                  },
                                  QMButtonVariant::secondary);
        prep->setObjectName(QStringLiteral("study-topic-prep"));
        prep->setBusy(c->creatingPrep.peek());
        prep->setEnabled(!used && !c->creatingPrep.peek());
        cv->addWidget(leftAligned(prep));
        v->addWidget(new QMCard(card));
    }

    v->addWidget(topicText(QStringLiteral("Attempt history"), topicHeading()));
    std::vector<QWidget*> attemptRows;
    for (const auto& attempt : c->attempts.peek()) {
        const QString statusText =
            attempt.status ? words(attemptStatusWords(), attempt.status) : QStringLiteral("Attempt");
        // The day it was handed in (else begun), then its score.
        QStringList facts;
        if (const auto& at = attempt.submittedAt ? attempt.submittedAt : attempt.startedAt)
            facts << TimeLabels::day(at->toQDateTime(), Clock::instance().now());
        if (attempt.scorePercentage)
            facts << QStringLiteral("Score ") + studyNumberText(qm::api::Number(*attempt.scorePercentage)) +
                                    QStringLiteral("%");
        std::optional<QString> score;
        if (!facts.isEmpty()) score = facts.join(QStringLiteral(" \u00B7 "));
        auto* row = new QMListTile(nullptr, statusText, score, QMListTile::chevron(), [weak, attempt] {
            if (auto p = weak.lock()) p->openAttemptResult(attempt);
        });
        row->setLook(QMListTile::Look::card);
        row->setObjectName(QStringLiteral("study-topic-attempt-") + attempt.id.value_or(QString()));
        attemptRows.push_back(row);
    }
    v->addWidget(historyBlock(
        QStringLiteral("study-topic-attempts"), c->attemptsLoading.peek(), c->attemptsError.peek(),
                       QStringLiteral("No attempts at this topic's gate test yet."), attemptRows, [weak] {
                           if (auto p = weak.lock()) p->loadAttempts();
                       }));

    v->addWidget(topicText(QStringLiteral("Prep test history"), topicHeading()));
    std::vector<QWidget*> prepRows;
    int n = 0;
    for (const auto& test : c->prepTests.peek()) {
        auto* column = new QWidget;
        auto* cv = new QVBoxLayout(column);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(px(Space::xs));
        cv->addWidget(topicText(test.title.value_or(QStringLiteral("Prep test")), [](const AppTheme& t) {
            return t.textTheme.titleSmall;
        }));
        const auto tries = test.attempts.value_or(std::vector<qm::api::PrepTestAttemptDto>{});
        if (tries.empty()) cv->addWidget(topicText(QStringLiteral("Not yet attempted"), topicSecondary()));
        for (const auto& attempt : tries)
            cv->addWidget(
                topicText(attempt.scorePct ? QStringLiteral("Score ") + studyNumberText(*attempt.scorePct) +
                                                            QStringLiteral("%")
                                                            : attempt.status
                                                              ? words(attemptStatusWords(), attempt.status)
                                                              : QStringLiteral("Attempt"), topicBody()));
        auto* card = new QMCard(column);
        card->setObjectName(QStringLiteral("study-topic-prep-test-") + QString::number(n++));
        prepRows.push_back(card);
    }
    v->addWidget(historyBlock(QStringLiteral("study-topic-preps"), c->prepLoading.peek(), c->prepError.peek(),
                                             QStringLiteral("No prep tests built for this topic yet."),
                                                            prepRows, [weak] {
                                                                if (auto p = weak.lock()) p->loadPrepTests();
                                                            }));
    v->addStretch(1);
    return content;
}

} // namespace

StudyItemDetailView::StudyItemDetailView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    _controller = findController<StudyItemDetailController>(route, studyPageTag(route));
    StudyItemDetailController* c = _controller.get();
    TopicWeak weak = _controller;
    // A saved copy shows with the strip running until the server's answer replaces it.
    auto* page = new ScreenPage(QStringLiteral("study-topic"),
        {.title = QStringLiteral("Topic"),
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->load();
                                     },
                                 .barBottom = new RefreshingStrip(c->page.refreshing, c->page.loading),
                                 .maxWidth = kTopicMaxWidth,
                                 .names = {.view = QStringLiteral("study-topic")}},
         this);
    // Without a topic to show: gone from the plan, or nothing at all.
    setStudyPageMissing(page, QStringLiteral("study-topic-gone"),
                                             QStringLiteral("This topic is no longer available on the plan."),
                                                            QString(), [c] { return c->gone(); });

    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    page->column()->addWidget(holder);
    autorun(holder, [c, weak, holderLayout] {
        c->page();
        c->item();
        c->actionError();
        c->launching();
        c->creatingPrep();
        c->attemptsLoading();
        c->attemptsError();
        c->attempts();
        c->prepLoading();
        c->prepError();
        c->prepTests();
        while (QLayoutItem* old = holderLayout->takeAt(0)) {
            if (QWidget* w = old->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete old;
        }
        QWidget* shown = topicContent(c, weak);
        holderLayout->addWidget(shown);
        shown->show(); // at once, not on the next turn of the loop
        ScreenPane::layOutNow(shown);
    });
    page->bindState([c] {
        const auto& state = c->page();
        if (state.loading) return ScreenState::loading();
        if (c->gone()) return ScreenState::empty();
        if (state.error && !c->item()) return ScreenState::failed(state.errorMessage());
        if (!c->item()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
