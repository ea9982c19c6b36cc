#include "app/features/groups/elections/group_seat_views.h"

#include "app/core/screen/bind.h"
#include "app/features/groups/elections/group_seat_controllers.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_progress_bar.h"

#include <QVBoxLayout>

namespace qm {

namespace {

void seatFill(QWidget* view, QWidget* page)
{
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

QMLabel* seatHeading(const QString& text)
{
    return groupsLabel(text, [](const AppTheme& t) { return t.textTheme.titleLarge; });
}

} // namespace

GroupElectionView::GroupElectionView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<GroupElectionController>(route, route.param(QStringLiteral("groupId"))))
{
    setObjectName(QStringLiteral("groupElectionView"));
    GroupElectionController* c = _controller.get();
    std::weak_ptr<GroupElectionController> weak = _controller;
    auto* page = groupsPage(QStringLiteral("Coordinator election"), {});
    auto* error = new GroupsState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                      if (auto p = weak.lock()) p->launch(p->load());
                                  });
    error->setObjectName(QStringLiteral("election-error"));
    bindText(error->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    auto* seated =
        new GroupsState(QStringLiteral("This group already has a coordinator."), QMIconKind::checkCircle);
    seated->setObjectName(QStringLiteral("election-seated"));
    QVBoxLayout* states = groupsStates(page);
    states->addWidget(error);
    states->addWidget(seated);
    bindVisible(error, [c] { return c->error() && !c->group(); });
    bindVisible(seated, [c] { return c->group() && c->hasCoordinator(); });
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && !c->group()) return ScreenState::empty();
        if (c->hasCoordinator()) return ScreenState::empty();
        return ScreenState::content();
    });

    QVBoxLayout* column = page->column();
    column->setSpacing(px(Space::m));
    column->addWidget(seatHeading(QStringLiteral("No coordinator yet")));
    column->addWidget(groupsLabel(QStringLiteral("Peer-group coordinators are elected. Any member may open the election. Members "
                       "self-nominate, one member gets one vote, and a candidate needs more than half of the group "
                       "to be elected. If nobody reaches a majority, the lowest-voted candidate is eliminated and "
                       "the group votes again among who is left."),
        groupsBody()));
    auto* failure = groupsLabel(QString(), groupsError());
    failure->setObjectName(QStringLiteral("election-failure"));
    bindText(failure, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failure, [c] { return c->error().has_value(); });
    column->addWidget(failure);
    auto* open = new QMButton(QStringLiteral("Open election"), [weak] {
        if (auto p = weak.lock()) p->launch(p->openElection());
    });
    open->setObjectName(QStringLiteral("election-open"));
    open->setFullWidth(true);
    bindProperty(open, &QMButton::setBusy, c->busy);
    column->addWidget(open);
    column->addStretch(1);
    seatFill(this, page);
}

GroupRecallView::GroupRecallView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<GroupRecallController>(route, route.param(QStringLiteral("groupId"))))
{
    setObjectName(QStringLiteral("groupRecallView"));
    GroupRecallController* c = _controller.get();
    std::weak_ptr<GroupRecallController> weak = _controller;
    auto* page = groupsPage(QStringLiteral("Recall coordinator"), {});
    page->bindState([c] {
        if (c->loading() && !c->recallStatus() && !c->error()) return ScreenState::loading();
        return ScreenState::content();
    });
    QVBoxLayout* column = page->column();
    column->setSpacing(px(Space::m));
    column->addWidget(seatHeading(QStringLiteral("Recall the coordinator")));
    column->addWidget(
        groupsLabel(QStringLiteral("Signing counts toward removing the current coordinator. If more "
                                                 "than half of the group signs, the coordinator is removed "
                                                 "immediately and a fresh election opens."),
                                   groupsBody()));
    auto* count = groupsLabel(QString(), groupsBody());
    count->setObjectName(QStringLiteral("recall-count"));
    auto* bar = new QMProgressBar(std::nullopt);
    bar->setObjectName(QStringLiteral("recall-progress"));
    autorun(bar, [c, bar, count] {
        const auto& status = c->recallStatus();
        bar->setVisible(status.has_value());
        count->setVisible(status.has_value());
        if (!status) return;
        const qint64 signedCount = status->signatureCount.value_or(0);
        const qint64 electorate = status->electorateSize.value_or(0);
        count->setText(QString::number(signedCount) + QStringLiteral(" of ") + QString::number(electorate) +
                                                                     QStringLiteral(" members have signed"));
        bar->setAccessibleName(count->text());
        if (electorate < 1)
            bar->setValue(std::nullopt);
        else
            bar->setValue(double(signedCount) / double(electorate));
    });
    column->addWidget(count);
    column->addWidget(bar);
    auto* failure = groupsLabel(QString(), groupsError());
    failure->setObjectName(QStringLiteral("recall-failure"));
    bindText(failure, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failure, [c] { return c->error().has_value(); });
    column->addWidget(failure);

    const auto reached = [c] {
        return c->recallStatus() && c->recallStatus()->thresholdReached.value_or(false);
    };
    QMCard* done = groupsNoteCard(
        QMIconKind::checkCircle, kGroupsGreen,
        QStringLiteral("A majority signed \u2014 the coordinator has been recalled and a new election has opened."));
    done->setObjectName(QStringLiteral("recall-reached"));
    bindVisible(done, reached);
    column->addWidget(done);
    auto* next = new QMButton(QStringLiteral("Go to the new election"), [weak] {
        if (auto p = weak.lock()) p->openNewElection();
    });
    next->setObjectName(QStringLiteral("recall-new-election"));
    next->setFullWidth(true);
    bindVisible(next, reached);
    column->addWidget(next);

    auto* sign = new QMButton(QStringLiteral("Sign recall petition"), [weak] {
        if (auto p = weak.lock()) p->launch(p->signRecall());
    });
    sign->setObjectName(QStringLiteral("recall-sign"));
    sign->setFullWidth(true);
    autorun(sign, [c, sign] {
        const bool done = c->signed_();
        const bool busy = c->busy();
        sign->setLabel(done ? QStringLiteral("You have signed") : QStringLiteral("Sign recall petition"));
        sign->setBusy(busy);
        sign->setEnabled(!done && !busy);
    });
    bindVisible(sign, [reached] { return !reached(); });
    column->addWidget(sign);
    auto* refresh = new QMButton(
        QStringLiteral("Refresh status"),
                       [weak] {
                           if (auto p = weak.lock()) p->refresh();
                       },
                       QMButtonVariant::secondary);
    refresh->setObjectName(QStringLiteral("recall-refresh"));
    refresh->setFullWidth(true);
    autorun(refresh, [c, refresh] {
        const bool loading = c->loading();
        refresh->setBusy(loading);
        refresh->setEnabled(!loading && !c->busy());
    });
    bindVisible(refresh, [reached] { return !reached(); });
    column->addWidget(refresh);
    column->addStretch(1);
    seatFill(this, page);
}

} // namespace qm
