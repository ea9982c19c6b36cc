#include "app/features/groups/hub/group_detail_view.h"

#include "app/core/common/notice_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/invite_friends_card.h"
#include "app/core/shared_ui/notice_strip.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/widgets/value_words.h"
#include "app/features/groups/hub/group_detail_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_status_chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

using HubWeak = std::weak_ptr<GroupDetailController>;

constexpr qreal kHubIcon = 22;

QString hubRole(const qm::api::GroupDetail& group)
{
    return words(spaceRoleWords(), group.myRole);
}

QString hubOrigin(const qm::api::GroupDetail& group)
{
    return words(groupOriginWords(), group.origin);
}

// One entry of the hub: an icon, the label, an optional chip, a chevron; the whole card taps.
QMListTile* hubEntry(const QString& key, QMIconKind icon, const QString& label, std::function<void()> onTap,
                     QWidget* chip = nullptr)
{
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    if (chip) row->addWidget(chip);
    row->addWidget(QMListTile::chevron());
    auto* tile = new QMListTile(QMListTile::icon(icon), label, std::nullopt, trailing, std::move(onTap));
    tile->setLook(QMListTile::Look::card);
    tile->setObjectName(key);
    return tile;
}

// Runs `action` on the controller while it lives.
template <class Fn>
std::function<void()> hubDo(HubWeak weak, Fn action)
{
    return [weak, action] {
        if (auto c = weak.lock()) action(*c);
    };
}

QWidget* liveCard(GroupDetailController* c, HubWeak weak)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::m));
    auto* icon = new QMIconView(QMIconKind::assignment, kHubIcon, kGroupsAmber);
    row->addWidget(icon);
    auto* text = groupsLabel(QString(), groupsTitle());
    text->setObjectName(QStringLiteral("group-live-text"));
    row->addWidget(text, 1);
    auto* chevron = QMListTile::chevron();
    row->addWidget(chevron);
    QMCard* card = groupsCard(inner, hubDo(weak, [](GroupDetailController& g) { g.openTests(); }));
    card->setObjectName(QStringLiteral("group-live"));
    autorun(card, [c, card, icon, text, chevron, weak] {
        const qint64 n = c->testsToSit();
        const bool plan = c->studyPlanActive();
        card->setVisible(n > 0 || plan);
        if (n > 0) {
            icon->setKind(QMIconKind::assignment);
            icon->setColor(kGroupsAmber);
            text->setText(n == 1 ? QStringLiteral("1 test to sit here")
                                 : QString(QString::number(n) + QStringLiteral(" tests to sit here")));
            chevron->setVisible(true);
            card->setOnTap(hubDo(weak, [](GroupDetailController& g) { g.openTests(); }));
        } else {
            icon->setKind(QMIconKind::eventAvailable);
            icon->setColor(QMIconView::ThemeColor(accentColor));
            text->setText(QStringLiteral("A study schedule is running here"));
            chevron->setVisible(false);
            card->setOnTap({});
        }
    });
    return card;
}

QWidget* retestCard(const qm::api::TestSummary& test, HubWeak weak, QDateTime now)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::m));
    row->addWidget(new QMIconView(QMIconKind::replay, kHubIcon, QMIconView::ThemeColor(accentColor)));
    auto* words = new QVBoxLayout;
    words->setSpacing(px(Space::xxs));
    words->addWidget(groupsLabel(QStringLiteral("Re-test: ") + test.title.value_or(QStringLiteral("Test")),
                                                                                   groupsTitle()));
    words->addWidget(groupsLabel(retestUntilLine(test, now), groupsSecondary()));
    row->addLayout(words, 1);
    row->addWidget(QMListTile::chevron());
    QMCard* card = groupsCard(inner, hubDo(weak, [test](GroupDetailController& g) { g.openRetest(test); }));
    card->setObjectName(QStringLiteral("group-retest-") + test.id.value_or(QString()));
    return card;
}

QWidget* inviteFriendsCard(GroupDetailController* c, HubWeak weak, ServiceRegistry* registry)
{
    auto* card = new InviteFriendsCard(hubDo(weak, [](GroupDetailController& g) { g.launch(g.copyFriendsLink()); }),
                                       hubDo(weak, [](GroupDetailController& g) { g.launch(g.shareFriendsLink()); }));
    autorun(card, [c, card, registry] {
        const auto& invite = c->friendsInvite();
        card->setVisible(c->showsInviteFriends());
        if (invite) card->setInvite(*invite, creditsEnabled(registry));
    });
    return card;
}

} // namespace

GroupDetailView::GroupDetailView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<GroupDetailController>(route, route.param(QStringLiteral("groupId"))))
{
    setObjectName(QStringLiteral("groupDetailView"));
    GroupDetailController* c = _controller.get();
    HubWeak weak = _controller;
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    std::function<QDateTime()> clockNow = [clock] { return QDateTime::fromMSecsSinceEpoch(clock->nowMs()); };

    auto* settings = new QMIconButton(QMIconKind::tune, QStringLiteral("Group settings"));
    settings->setObjectName(QStringLiteral("group-settings-action"));
    QObject::connect(settings, &QAbstractButton::clicked, settings,
                     hubDo(weak, [](GroupDetailController& g) { g.openSettings(); }));
    bindVisible(settings, [c] { return c->canManage(); });
    auto* page =
        groupsPage(QStringLiteral("Group"), hubDo(weak, [](GroupDetailController& g) { g.reload(); }), {settings});

    auto* error =
        new GroupsState(QString(), QMIconKind::errorOutline,
                        QStringLiteral("Retry"), hubDo(weak, [](GroupDetailController& g) { g.reload(); }));
    error->setObjectName(QStringLiteral("group-error"));
    bindText(error->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    QVBoxLayout* states = groupsStates(page);
    states->addWidget(error);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (!c->group()) return c->error() ? ScreenState::empty() : ScreenState::loading();
        return ScreenState::content();
    });
    bindVisible(error, [c] { return c->error().has_value() && !c->group(); });

    QVBoxLayout* column = page->column();
    auto* name = groupsLabel(QString(), groupsHeadline());
    name->setObjectName(QStringLiteral("group-name"));
    bindText(name, [c] { return c->group() ? c->group()->name.value_or(QString()) : QString(); });
    column->addWidget(name);
    auto* course = groupsLabel(QString(), [](const AppTheme& t) {
        return t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t));
    });
    course->setObjectName(QStringLiteral("group-course"));
    bindText(course, [c] { return c->group() ? c->group()->courseTitle.value_or(QString()) : QString(); });
    column->addWidget(course);

    auto* tutor = groupsLabel(QString(), groupsBody());
    tutor->setObjectName(QStringLiteral("groupLeadTutor"));
    auto* alias = groupsLabel(QString(), groupsSecondary());
    alias->setObjectName(QStringLiteral("groupLeadTutorAlias"));
    autorun(tutor, [c, tutor, alias] {
        const auto& g = c->group();
        const bool named = g && g->leadTutor && g->leadTutor->displayName;
        tutor->setVisible(named);
        alias->setVisible(false);
        if (!named) return;
        const QString display = *g->leadTutor->displayName;
        const QString aliasText = g->leadTutor->alias.value_or(QString());
        if (!aliasText.trimmed().isEmpty()) {
            tutor->setText(QStringLiteral("Lead tutor: ") + display);
            alias->setText(QStringLiteral("Students see \u201C") + aliasText + QStringLiteral("\u201D"));
            alias->setVisible(true);
        } else {
            tutor->setText(QStringLiteral("Your tutor: ") + display);
        }
    });
    column->addWidget(tutor);
    column->addWidget(alias);

    auto* chips = new QWidget;
    auto* flow = new QMFlowLayout(chips, px(Space::s));
    auto* origin = new QMStatusChip(QString(), QMStatusTone::neutral);
    origin->setObjectName(QStringLiteral("group-origin"));
    auto* members = new QMStatusChip(QString(), QMStatusTone::neutral);
    members->setObjectName(QStringLiteral("group-member-count"));
    auto* role = new QMStatusChip(QString(), QMStatusTone::neutral);
    role->setObjectName(QStringLiteral("group-role"));
    flow->addWidget(origin);
    flow->addWidget(members);
    flow->addWidget(role);
    autorun(chips, [c, origin, members, role] {
        const auto& g = c->group();
        if (!g) return;
        origin->setLabel(hubOrigin(*g));
        members->setLabel(QString::number(g->memberCount.value_or(0)) + QStringLiteral(" members"));
        role->setLabel(hubRole(*g));
    });
    column->addWidget(chips);

    QMLabel* noteText = nullptr;
    QMCard* note = groupsNoteCard(QMIconKind::info, kGroupsAmber, QString(), &noteText);
    note->setObjectName(QStringLiteral("group-no-coordinator"));
    noteText->setObjectName(QStringLiteral("group-no-coordinator-text"));
    autorun(note, [c, note, noteText] {
        const auto& g = c->group();
        note->setVisible(g && !g->coordinatorUserId);
        if (!g) return;
        if (c->isInstitutional() && c->isOwner())
            noteText->setText(QStringLiteral("No coordinator yet. As the group owner, you can appoint one."));
        else if (c->isInstitutional())
            noteText->setText(QStringLiteral("No coordinator yet."));
        else
            noteText->setText(
                QStringLiteral("This group has no coordinator. Peer-group coordinators are elected "
                                               "\u2014 a shared study space with no coordinator is expected."));
    });
    column->addWidget(note);

    auto* election = hubEntry(
        QStringLiteral("group-election"), QMIconKind::howToVote,
                       QStringLiteral("Coordinator election"),
                                      hubDo(weak, [](GroupDetailController& g) { g.openElection(); }));
    bindVisible(election, [c] { return c->group() && !c->group()->coordinatorUserId && c->isPeer(); });
    column->addWidget(election);
    auto* recall = hubEntry(QStringLiteral("group-recall"), QMIconKind::gavel,
        QStringLiteral("Recall coordinator"), hubDo(weak, [](GroupDetailController& g) { g.openRecall(); }));
    bindVisible(recall, [c] { return !c->isCoordinatorLess() && c->isPeer(); });
    column->addWidget(recall);

    if (c->noticeStrip()) column->addWidget(new NoticeStripCards(c->noticeStrip()));
    column->addWidget(liveCard(c, weak));
    column->addWidget(groupsHeading(QStringLiteral("Study")));
    auto* retests = bindList(
        c->openRetests, ListRows<qm::api::TestSummary>{
                            .key = [](const qm::api::TestSummary& t) { return t.id.value_or(QString()); },
                            .create = [weak, clockNow](const qm::api::TestSummary& t) -> QWidget* {
                                return retestCard(t, weak, clockNow());
                            },
                        });
    retests->setObjectName(QStringLiteral("group-retests"));
    retests->rowLayout()->setSpacing(px(Space::s));
    column->addWidget(retests);

    const auto entry = [&](const QString& key, QMIconKind icon, const QString& label, auto action,
                           std::function<bool()> shown, QWidget* chip = nullptr) {
        auto* tile = hubEntry(key, icon, label, hubDo(weak, action), chip);
        if (shown) bindVisible(tile, std::move(shown));
        column->addWidget(tile);
        return tile;
    };
    entry(QStringLiteral("group-materials"), QMIconKind::folder,
                         QStringLiteral("Course materials"),
                                        [](GroupDetailController& g) { g.openMaterials(); }, {});
    entry(
        QStringLiteral("group-tests"), QMIconKind::assignment,
                       QStringLiteral("Tests"), [](GroupDetailController& g) { g.openAllTests(); },
                                      [c] { return c->canManageTests(); });
    entry(
        QStringLiteral("group-questions"), QMIconKind::quiz,
                       QStringLiteral("Questions"), [](GroupDetailController& g) { g.openQuestions(); },
                                      [c] { return c->canAuthorQuestions(); });
    entry(
        QStringLiteral("group-vetting"), QMIconKind::verified,
                       QStringLiteral("Vet questions"), [](GroupDetailController& g) { g.openVetting(); },
                                      [c] { return c->canVetQuestions(); });
    auto* waiting = new QMStatusChip(QString(), QMStatusTone::caution);
    waiting->setObjectName(QStringLiteral("group-disputes-waiting"));
    bindVisible(waiting, [c] { return c->disputesWaiting().value_or(0) >= 1; });
    autorun(waiting, [c, waiting] {
        waiting->setLabel(QString::number(c->disputesWaiting().value_or(0)) + QStringLiteral(" waiting"));
    });
    entry(
        QStringLiteral("group-disputes"), QMIconKind::gavel,
                       QStringLiteral("Disputes"), [](GroupDetailController& g) { g.openDisputes(); },
                                      [c] { return c->showsDisputes(); }, waiting);
    entry(
        QStringLiteral("group-outline"), QMIconKind::hierarchy,
                       QStringLiteral("Course outline"),
                                      [](GroupDetailController& g) { g.openCourseOutline(); },
                                      [c] { return c->showsCourseOutline(); });
    entry(
        QStringLiteral("group-topics-taught"), QMIconKind::checklist,
                       QStringLiteral("Topics taught"),
                                      [](GroupDetailController& g) { g.openTopicsTaught(); },
                                      [c] { return c->canMarkTaught(); });
    entry(
        QStringLiteral("group-study-plan"), QMIconKind::eventNote,
                       QStringLiteral("Study schedule"), [](GroupDetailController& g) { g.openStudyPlan(); },
                                      [c] { return c->canManage(); });

    column->addWidget(groupsHeading(QStringLiteral("People")));
    entry(QStringLiteral("group-members"), QMIconKind::group,
                         QStringLiteral("Members"), [](GroupDetailController& g) { g.openMembers(); }, {});
    entry(QStringLiteral("group-leaderboard"), QMIconKind::leaderboard,
                         QStringLiteral("Leaderboard"), [](GroupDetailController& g) { g.openLeaderboard(); },
                                        {});
    entry(
        QStringLiteral("group-chat"), QMIconKind::chat,
                       QStringLiteral("Chat"), [](GroupDetailController& g) { g.launch(g.openChat()); },
                                      [c] { return c->hasChat(); });
    column->addWidget(inviteFriendsCard(c, weak, registry));

    auto* running = new QWidget;
    running->setObjectName(QStringLiteral("group-running"));
    auto* runningColumn = new QVBoxLayout(running);
    runningColumn->setContentsMargins(0, 0, 0, 0);
    runningColumn->setSpacing(px(Space::s));
    runningColumn->addWidget(groupsHeading(QStringLiteral("Running this group")));
    runningColumn->addWidget(hubEntry(QStringLiteral("group-invites"), QMIconKind::link,
        QStringLiteral("Invites"), hubDo(weak, [](GroupDetailController& g) { g.openInvites(); })));
    runningColumn->addWidget(hubEntry(QStringLiteral("group-settings"), QMIconKind::tune,
        QStringLiteral("Group settings"), hubDo(weak, [](GroupDetailController& g) { g.openSettings(); })));
    auto* cohort =
        hubEntry(QStringLiteral("group-cohort"), QMIconKind::gridOn,
                                QStringLiteral("Cohort progress"), hubDo(weak, [](GroupDetailController& g) {
                                    g.launch(g.openCohortAndTell());
                                }));
    bindVisible(cohort, [registry] { return guidedStudyEnabled(registry); });
    runningColumn->addWidget(cohort);
    auto* archive =
        new QMButton(QStringLiteral("Archive group"),
                                    hubDo(weak, [](GroupDetailController& g) { g.launch(g.archiveGroup()); }),
                                    QMButtonVariant::secondary);
    archive->setObjectName(QStringLiteral("group-archive"));
    bindProperty(archive, &QMButton::setBusy, c->archiving);
    auto* archiveRow = new QHBoxLayout;
    archiveRow->setContentsMargins(0, px(Space::m), 0, 0);
    archiveRow->addWidget(archive);
    archiveRow->addStretch(1);
    runningColumn->addLayout(archiveRow);
    bindVisible(running, [c] { return c->canManage(); });
    column->addWidget(running);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

void GroupDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_controller) _controller->onShown();
}

} // namespace qm
