#include "app/features/disputes/views/disputes_view.h"

#include "app/core/attempts/dispute_words.h"
#include "app/core/common/time_labels.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/passage_fold.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/shared_ui/tutor_ruling_banner.h"
#include "app/features/disputes/controllers/disputes_controller.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "widgets/qm_button.h"
#include "widgets/qm_status_chip.h"

#include <QVBoxLayout>

namespace qm {

namespace {

using qm::api::DisputeSummary;

QMStatusTone toneOf(const DisputeSummary& d)
{
    if (DisputeWords::isOpen(d)) return QMStatusTone::caution;
    return d.upheld.value_or(false) ? QMStatusTone::positive : QMStatusTone::neutral;
}

QWidget* disputeCard(DisputesController* c, std::weak_ptr<DisputesController> weak, const DisputeSummary& d)
{
    const QString id = d.id.value_or(QString());
    const bool mine = d.mine.value_or(false);
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    auto* chip = new QMStatusChip(DisputeWords::statusLabel(d), toneOf(d));
    chip->setObjectName(QStringLiteral("dispute-status"));
    v->addWidget(
        pageRow({chip, mine ? pageText(QStringLiteral("You raised this"), pageHintStyle()) : nullptr}));

    if (d.stimulusContent && !d.stimulusContent->trimmed().isEmpty()) {
        PassageFold::Options fold;
        fold.title =
            d.stimulusTitle && !d.stimulusTitle->isEmpty() ? *d.stimulusTitle : QStringLiteral("Passage");
        fold.passage = *d.stimulusContent;
        if (d.clozeGap) fold.clozeGap = int(*d.clozeGap);
        v->addWidget(new PassageFold(fold));
    }
    if (d.questionStem && !d.questionStem->isEmpty()) {
        auto* stem = new MarkdownV1View(*d.questionStem);
        stem->setObjectName(QStringLiteral("dispute-stem"));
        v->addWidget(stem);
    }
    v->addWidget(pageText(DisputeWords::reasonLabel(d.reasonCode), pageTitleStyle(),
                          QStringLiteral("dispute-reason")));
    if (d.comment && !d.comment->trimmed().isEmpty())
        v->addWidget(pageText(*d.comment, pageBodyStyle(), QStringLiteral("dispute-comment")));

    if (mine) {
        const QString outcome = DisputeWords::outcomeLine(d);
        if (!outcome.isEmpty()) {
            QString footer;
            if (c->remarkOn() && d.rulingOutcome == DisputeWords::keyChanged)
                footer = QStringLiteral("Scores on this question were marked again.");
            auto* banner = new TutorRulingBanner(
                d.upheld.value_or(false)
                ? QStringLiteral("Upheld")
                : QStringLiteral("Settled"),
                                 d.upheld.value_or(false) ? QMStatusTone::positive : QMStatusTone::neutral,
                                 outcome, d.rulingNote, footer);
            banner->setObjectName(QStringLiteral("dispute-outcome"));
            v->addWidget(banner);
        }
    }
    if (c->tutorFirst() && d.tutorRuling) {
        auto* banner = new TutorRulingBanner(DisputeWords::studentRulingTitle(*d.tutorRuling, d.keyLabel),
                                             QMStatusTone::info, std::nullopt, d.tutorRuling->note);
        v->addWidget(banner);
    }
    if (c->tutorFirst()) {
        const QDateTime now = Clock::instance().now();
        if (d.tutorStage == u"WITH_TUTOR" && d.tutorDeadline) {
            const QString course = d.courseLabel && !d.courseLabel->isEmpty()
                ? QStringLiteral("Your ") + *d.courseLabel +
                                 QStringLiteral(" tutor") : QStringLiteral("Your tutor");
            v->addWidget(pageText(
                course + QStringLiteral(" can rule until ") +
                                        TimeLabels::when(d.tutorDeadline->toQDateTime(), now) +
                                        QStringLiteral(", then an expert takes it."), pageHintStyle(),
                                                       QStringLiteral("dispute-deadline")));
        } else if (d.tutorStage == u"TUTOR_RULED" && d.decideBy) {
            v->addWidget(pageText(QStringLiteral("Decide by ") +
                                                 TimeLabels::when(d.decideBy->toQDateTime(), now) +
                                                 QStringLiteral(", or the ruling stands."), pageHintStyle(),
                                                                QStringLiteral("dispute-deadline")));
        }
    }

    // Votes.
    const QString counts =
        QString::number(d.agrees.value_or(0)) +
        QStringLiteral(" agree · ") + QString::number(d.disagrees.value_or(0)) + QStringLiteral(" disagree");
    QWidget* agree = nullptr;
    QWidget* disagree = nullptr;
    if (d.canVote.value_or(false) && !id.isEmpty() && d.questionId) {
        auto* a = pageButton(d.myVote == true
                             ? QStringLiteral("Agreed")
                             : QStringLiteral("Agree"), QStringLiteral("dispute-agree"), [weak, id] {
                                   if (auto p = weak.lock()) p->launch(p->vote(id, true));
                               });
        auto* n = pageButton(d.myVote == false
                             ? QStringLiteral("Disagreed")
                             : QStringLiteral("Disagree"), QStringLiteral("dispute-disagree"), [weak, id] {
                                   if (auto p = weak.lock()) p->launch(p->vote(id, false));
                               });
        bindEnabled(a, [c, id] { return !c->busy.has(id); });
        bindEnabled(n, [c, id] { return !c->busy.has(id); });
        agree = a;
        disagree = n;
    }
    v->addWidget(
        pageRow({agree, disagree, pageText(counts, pageHintStyle(), QStringLiteral("dispute-votes"))}));

    // The student's own choices and the thread.
    QWidget* acceptButton = nullptr;
    QWidget* escalateButton = nullptr;
    QWidget* messagesButton = nullptr;
    if (mine && c->tutorFirst() && !id.isEmpty()) {
        if (d.canAccept.value_or(false)) {
            auto* b = pageButton(
                QStringLiteral("I'm satisfied"), QStringLiteral("dispute-accept"),
                                                                [weak, id] {
                                                                    if (auto p = weak.lock())
                                                                        p->launch(p->accept(id));
                                                                },
                                                                true);
            bindEnabled(b, [c, id] { return !c->busy.has(id); });
            acceptButton = b;
        }
        if (d.canEscalate.value_or(false)) {
            auto* b =
                pageButton(QStringLiteral("Ask an expert"), QStringLiteral("dispute-escalate"), [weak, id] {
                    if (auto p = weak.lock()) p->launch(p->escalate(id));
                });
            bindEnabled(b, [c, id] { return !c->busy.has(id); });
            escalateButton = b;
        }
    }
    const qint64 messageCount = d.messageCount.value_or(0);
    if (mine && c->messagesOn() && !id.isEmpty() && (d.canMessage.value_or(false) || messageCount > 0)) {
        const QString label = messageCount >= 1
            ? QStringLiteral("Messages (") + QString::number(messageCount) + QLatin1Char(')')
            : QStringLiteral("Messages");
        messagesButton = pageButton(label, QStringLiteral("dispute-messages"), [weak, id] {
                                        if (auto p = weak.lock()) p->openThread(id);
                                    });
    }
    if (acceptButton || escalateButton || messagesButton)
        v->addWidget(pageRow({acceptButton, escalateButton, messagesButton}));
    if (d.referenceCode && !d.referenceCode->isEmpty())
        v->addWidget(pageText(QStringLiteral("Ref ") + *d.referenceCode, pageHintStyle(),
                                             QStringLiteral("dispute-ref")));
    return pageCard({column}, QStringLiteral("dispute-") + id);
}

} // namespace

DisputesView::DisputesView(const RouteContext& route, QWidget* parent)
    : DisputesView(findController<DisputesController>(route), parent)
{}

DisputesView::DisputesView(std::shared_ptr<DisputesController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    DisputesController* c = _controller.get();
    std::weak_ptr<DisputesController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("disputes"), {.title = QStringLiteral("My disputes"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    setObjectName(QStringLiteral("disputes-screen"));
    page->setEmpty(QMIconKind::flag, 
        QStringLiteral("No disputes yet. When you challenge a question's answer, it shows here."));
    page->column()->addWidget(pageRows(cardList<DisputeSummary>(
        [c] { return c->items(); }, [](const DisputeSummary& d) { return d.id.value_or(QString()); },
        [c, weak](const DisputeSummary& d) { return disputeCard(c, weak, d); })));
    page->bindMoreOf(c, weak);
    page->bindState([c] { return ScreenState::of(c->list(), c->items().empty()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
