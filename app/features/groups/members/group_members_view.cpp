#include "app/features/groups/members/group_members_view.h"

#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/name_report_menu.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/core/widgets/value_words.h"
#include "app/features/groups/members/group_members_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

using MembersWeak = std::weak_ptr<GroupMembersController>;
using MemberStatus = qm::api::GroupMemberDtoStatusEnum;

constexpr int kMemberAvatar = 40;

// The row as drawn: the member and the flags its actions follow.
struct MemberRow
{
    qm::api::GroupMemberDto member;
    bool manages = false;
    bool mayAppoint = false;
    bool admin = false;
    bool mayRemove = false;
    bool mayReport = false;
    bool mayMessage = false;
    // The action slots any row of the list fills, so every row keeps the same columns.
    unsigned columns = 0;
    bool operator==(const MemberRow&) const = default;
};

// The row's trailing actions, in the order they are drawn; each has a fixed column.
enum MemberAction : unsigned {
    actMessage = 1u << 0,
    actReport = 1u << 1,
    actAppoint = 1u << 2,
    actApprove = 1u << 3,
    actRoles = 1u << 4,
    actRemove = 1u << 5,
};

unsigned memberActions(const MemberRow& row)
{
    const auto& member = row.member;
    const bool active = member.status == qm::api::GroupMemberDtoStatusEnum::ACTIVE;
    unsigned out = 0;
    if (row.mayMessage) out |= actMessage;
    if (row.mayReport) out |= actReport;
    if (row.mayAppoint && active && member.spaceRole != qm::api::GroupMemberDtoSpaceRoleEnum::COORDINATOR)
        out |= actAppoint;
    if (row.manages && member.status == qm::api::GroupMemberDtoStatusEnum::INVITED) out |= actApprove;
    if ((row.admin || row.manages) && active && member.userId) out |= actRoles;
    if (active && row.mayRemove) out |= actRemove;
    return out;
}

QString memberLine(const qm::api::GroupMemberDto& member)
{
    QStringList parts;
    if (member.spaceRole) parts << words(spaceRoleWords(), member.spaceRole);
    if (member.status) parts << words(memberStatusWords(), member.status);
    return parts.join(QStringLiteral(" · "));
}

Job<> membersConfirmAppoint(std::shared_ptr<GroupMembersController> c, qm::api::GroupMemberDto member)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Make ") + member.displayName.value_or(QStringLiteral("this member")) +
                                                                          QStringLiteral(" the coordinator?");
    request.text = QStringLiteral(
        "The coordinator manages this group. Any current coordinator is returned to a regular member.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Appoint");
    const std::optional<bool> answer = co_await showConfirmDialog(request);
    if (answer.value_or(false)) co_await c->makeCoordinator(member);
}

Job<> membersConfirmStepDown(std::shared_ptr<GroupMembersController> c)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Step down as coordinator?");
    request.text = QStringLiteral(
        "You stay a member. The course has no coordinator until someone is appointed or elected.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Step down");
    request.destructive = true;
    request.confirmIcon = QMIconKind::logout;
    const std::optional<bool> answer = co_await showConfirmDialog(request);
    if (answer.value_or(false)) co_await c->stepDown();
}

Job<> membersConfirmLeave(std::shared_ptr<GroupMembersController> c)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Leave this group?");
    request.text = QStringLiteral("You will need a new invite to rejoin. If you are the sole owner, transfer "
                                  "ownership first \u2014 the server will refuse otherwise.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Leave");
    request.destructive = true;
    request.confirmIcon = QMIconKind::logout;
    const std::optional<bool> answer = co_await showConfirmDialog(request);
    if (answer.value_or(false)) co_await c->leaveGroup();
}

QMIconButton* memberAction(const QString& key, QMIconKind icon, const QString& tip, QColor colour,
                           std::function<void()> onPress, GroupMembersController* c, const QString& userId)
{
    auto* button = new QMIconButton(icon, tip);
    button->setObjectName(key);
    if (colour.isValid()) button->setColor(colour);
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(onPress));
    autorun(button, [button, c, userId] { button->setEnabled(!c->busyRows().contains(userId)); });
    return button;
}

// The report menu's action: the list files the report in its own jobs, so this ends at once.
QCoro::Task<> reportMemberName(MembersWeak weak, qm::api::GroupMemberDto member, ReportChoice choice)
{
    if (auto p = weak.lock()) p->launch(p->reportName(std::move(member), std::move(choice)));
    co_return;
}

QWidget* memberRow(const MemberRow& row, GroupMembersController* c, MembersWeak weak,
                   ServiceRegistry* registry)
{
    const qm::api::GroupMemberDto& member = row.member;
    const QString userId = member.userId.value_or(QString());
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::m));
    PersonAvatarInput avatar;
    avatar.name = member.displayName;
    avatar.avatar = member.avatar;
    avatar.size = kMemberAvatar;
    line->addWidget(new PersonAvatar(avatar, registry), 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(px(Space::xxs));
    PersonNameInput name;
    name.name = member.displayName;
    name.alias = member.alias;
    name.fallback = QStringLiteral("Member");
    auto* person = new PersonName(name);
    // The style follows the theme: light and dark each get their own text colour.
    watchTheme(person, [person, name] {
        PersonNameInput themed = name;
        themed.style = activeTheme().textTheme.titleSmall;
        person->setInput(themed);
    });
    person->setObjectName(QStringLiteral("member-name"));
    words->addWidget(person);
    auto* standing = groupsLabel(memberLine(member), groupsSecondary());
    standing->setObjectName(QStringLiteral("member-standing"));
    words->addWidget(standing);
    if (member.roles && !member.roles->empty()) {
        auto* chips = new QWidget;
        auto* flow = new QMFlowLayout(chips, px(Space::xs));
        // A global role reads as the server names it ("SME", "CURATOR").
        for (const QString& role : *member.roles) {
            auto* chip = new QMTag(role);
            chip->setObjectName(QStringLiteral("member-role"));
            flow->addWidget(chip);
        }
        words->addWidget(chips);
    }
    line->addLayout(words, 1);
    const auto act = [weak, member](auto action) {
        return [weak, member, action] {
            if (auto p = weak.lock()) action(p, member);
        };
    };
    const unsigned has = memberActions(row);
    // A column this row leaves empty keeps its width, so the same action sits at the same place
    // on every row.
    const auto place = [&](MemberAction slot, const std::function<QWidget*()>& make) {
        if (has & slot) {
            line->addWidget(make());
        } else if (row.columns & slot) {
            auto* gap = new QWidget;
            gap->setFixedSize(QMIconButton::side, QMIconButton::side);
            line->addWidget(gap);
        }
    };
    place(actMessage, [&] {
        return memberAction(
            QStringLiteral("member-message"), QMIconKind::chat,
                           QStringLiteral("Message"), QColor(),
                                          act([](auto p, auto m) { p->launch(p->message(m)); }), c, userId);
    });
    place(actReport, [&]() -> QWidget* {
        return new ReportNameMenu(
            member.displayName,
            [weak, member](ReportChoice choice) { return reportMemberName(weak, member, std::move(choice)); },
            {});
    });
    place(actAppoint, [&] {
        return memberAction(QStringLiteral("member-appoint"), QMIconKind::premiumBadge,
            QStringLiteral("Make coordinator"), QColor(),
                           act([](auto p, auto m) { p->launch(membersConfirmAppoint(p, m)); }), c, userId);
    });
    place(actApprove, [&] {
        return memberAction(
            QStringLiteral("member-approve"), QMIconKind::checkCircle,
                           QStringLiteral("Approve"), kGroupsGreen,
                                          act([](auto p, auto m) { p->launch(p->approve(m)); }), c, userId);
    });
    place(actRoles, [&] {
        return memberAction(
            QStringLiteral("member-roles"), QMIconKind::badge,
                           QStringLiteral("Roles"), QColor(),
                                          act([](auto p, auto m) { p->launch(p->openRoles(m)); }), c, userId);
    });
    place(actRemove, [&] {
        return memberAction(
            QStringLiteral("member-remove"), QMIconKind::personRemove,
                           QStringLiteral("Remove"), kGroupsRed,
                                          act([](auto p, auto m) { p->launch(p->remove(m)); }), c, userId);
    });
    QMCard* card = groupsCard(inner);
    card->setObjectName(QStringLiteral("member-") + (userId.isEmpty() ? QStringLiteral("unknown") : userId));
    return card;
}

} // namespace

GroupMembersView::GroupMembersView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<GroupMembersController>(route, route.param(QStringLiteral("groupId"))))
{
    setObjectName(QStringLiteral("groupMembersView"));
    GroupMembersController* c = _controller.get();
    MembersWeak weak = _controller;
    ServiceRegistry* registry = &route.services();
    auto* leave = new QMIconButton(QMIconKind::logout, QStringLiteral("Leave group"));
    leave->setObjectName(QStringLiteral("members-leave"));
    QObject::connect(leave, &QAbstractButton::clicked, leave, [weak] {
        if (auto p = weak.lock()) p->launch(membersConfirmLeave(p));
    });
    const auto reload = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = groupsPage(QStringLiteral("Members"), reload, {leave});

    auto* error = new GroupsState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), reload);
    error->setObjectName(QStringLiteral("members-error"));
    bindText(error->messageLabel(), [c]() -> QString { return c->loadError().value_or(QString()); });
    bindVisible(error, [c] { return c->loadError().has_value() && c->members().empty(); });

    QVBoxLayout* column = page->column();
    auto* kind = new QMSegmented({{QStringLiteral("members"), QStringLiteral("Members")},
                                   {QStringLiteral("staff"), QStringLiteral("Staff")}},
                                   QStringLiteral("members-kind"));
    kind->setIcon(QStringLiteral("members"), QMIconKind::group);
    kind->setIcon(QStringLiteral("staff"), QMIconKind::badge);
    kind->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->setShowStaff(value == QStringLiteral("staff"));
    };
    bindProperty(kind, &QMSegmented::setCurrent, [c]() -> QString {
        return c->showStaff() ? QStringLiteral("staff") : QStringLiteral("members");
    });
    column->addWidget(kind, 0, Qt::AlignLeft);
    auto* status = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("members-status"));
    for (const char* value : {"ACTIVE", "INVITED", "REMOVED"})
        status->addOption(
            {QString::fromLatin1(value), words(memberStatusWords(), QString::fromLatin1(value))});
    status->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock(); p && !value.isEmpty()) p->setStatusFilter(value);
    };
    status->setAllowNone(false);
    bindProperty(status, &QMChipSet::setCurrent, c->statusFilter);
    bindVisible(status, [c] { return !c->showStaff(); });
    column->addWidget(status);
    auto* names = new RealNamesNote(QStringLiteral("group"));
    bindVisible(names, [c] { return c->realNamesShown(); });
    column->addWidget(names);

    auto* stepInner = new QWidget;
    auto* stepRow = new QHBoxLayout(stepInner);
    stepRow->setContentsMargins(0, 0, 0, 0);
    stepRow->setSpacing(px(Space::m));
    stepRow->addWidget(new QMIconView(QMIconKind::verified, 22, kGroupsGreen), 0, Qt::AlignTop);
    auto* stepWords = new QVBoxLayout;
    stepWords->addWidget(groupsLabel(QStringLiteral("You coordinate this course"), groupsTitle()));
    stepWords->addWidget(groupsLabel(
        QStringLiteral("Make someone else coordinator from their row, or step down."), groupsSecondary()));
    stepRow->addLayout(stepWords, 1);
    auto* stepDown = new QMButton(
        QStringLiteral("Step down"),
                       [weak] {
                           if (auto p = weak.lock(); p && !p->steppingDown.peek())
                               p->launch(membersConfirmStepDown(p));
                       },
                       QMButtonVariant::text);
    stepDown->setObjectName(QStringLiteral("step-down-course"));
    bindProperty(stepDown, &QMButton::setBusy, c->steppingDown);
    stepRow->addWidget(stepDown, 0, Qt::AlignVCenter);
    QMCard* stepCard = groupsCard(stepInner);
    stepCard->setObjectName(QStringLiteral("members-step-down"));
    bindVisible(stepCard, [c] { return c->mayStepDown(); });
    column->addWidget(stepCard);

    auto* spinner = new QMSpinner(28);
    spinner->setObjectName(QStringLiteral("members-spinner"));
    bindVisible(spinner, [c] { return c->loading(); });
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* rows = bindList<MemberRow>(
        [c] {
            std::vector<MemberRow> out;
            unsigned columns = 0;
            for (const auto& member : c->members()) {
                out.push_back({member, c->manages(), c->mayAppoint(), c->admin(), c->mayRemove(member),
                               c->canReportName(member), c->mayMessage(member)});
                columns |= memberActions(out.back());
            }
            for (auto& row : out)
                row.columns = columns;
            return out;
        },
        ListRows<MemberRow>{
            .key = [](const MemberRow& row) -> QString {
                return row.member.userId.value_or(QString()) + u'|' + memberLine(row.member) + u'|' +
                       QString::number(int(row.manages)) + QString::number(int(row.mayAppoint)) +
                       QString::number(int(row.admin)) + QString::number(int(row.mayRemove)) +
                       QString::number(int(row.mayReport)) + QString::number(int(row.mayMessage)) + u'|' +
                       QString::number(row.columns);
            },
            .create = [c, weak, registry](const MemberRow& row) -> QWidget* {
                return memberRow(row, c, weak, registry);
            },
        });
    rows->setObjectName(QStringLiteral("members-rows"));
    rows->rowLayout()->setSpacing(px(Space::s));
    column->addWidget(rows);
    auto* noStaff = new GroupsState(QStringLiteral("Nobody staffs this group yet. Tutors, and anyone holding SME or CURATOR, appear here rather "
                       "than among the members \u2014 except whoever owns or coordinates the group, who stays a "
                       "student either way."),
        QMIconKind::manageAccounts);
    noStaff->setObjectName(QStringLiteral("members-no-staff"));
    bindVisible(noStaff,
                [c] { return !c->loading() && !c->loadError() && c->members().empty() && c->showStaff(); });
    column->addWidget(noStaff);
    auto* none = new GroupsState(QStringLiteral("No members here."), QMIconKind::group);
    none->setObjectName(QStringLiteral("members-empty"));
    bindVisible(none,
                [c] { return !c->loading() && !c->loadError() && c->members().empty() && !c->showStaff(); });
    column->addWidget(none);
    column->addWidget(error);
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

void GroupMembersView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_controller) _controller->onShown();
}

} // namespace qm
