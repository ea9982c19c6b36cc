#include "app/features/groups/invites/group_invites_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/staff_invite_row.h"
#include "app/core/organisation/groups/invite_sharing.h"
#include "app/features/groups/invites/group_invites_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_icon_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

using InvitesWeak = std::weak_ptr<GroupInvitesController>;

QString givRowKey(const qm::api::GroupInviteDto& invite)
{
    return invite.id.value_or(QString()) + u'|' + QString::number(int(inviteLinkState(invite))) + u'|' +
           inviteUsageLine(invite) + u'|' + (invite.revokedAt ? QStringLiteral("revoked") : QString());
}

QVBoxLayout* givColumn(QWidget* inner)
{
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    return column;
}

QWidget* givCreateCard(GroupInvitesController* c, InvitesWeak weak)
{
    auto* inner = new QWidget;
    QVBoxLayout* column = givColumn(inner);
    column->addWidget(groupsLabel(QStringLiteral("Create a general invite link"), groupsTitle()));
    auto* role = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("invite-role"));
    role->addOption({QStringLiteral("MEMBER"), QStringLiteral("Member")});
    role->addOption({QStringLiteral("VIEWER"), QStringLiteral("Viewer")});
    role->onChosen = [c](const QString& value) {
        if (!value.isEmpty()) c->roleOfNewLink.set(value);
    };
    bindProperty(role, &QMChipSet::setCurrent, c->roleOfNewLink);
    column->addWidget(role);
    auto* unlimited = new QMSwitchRow(QStringLiteral("Unlimited uses"));
    unlimited->setObjectName(QStringLiteral("invite-unlimited"));
    bindChecked(unlimited, c->unlimitedUses, [c](bool on) { c->unlimitedUses.set(on); });
    column->addWidget(unlimited);
    auto* create = new QMButton(QStringLiteral("Create link"), [weak] {
        if (auto p = weak.lock()) p->launch(p->createGeneralInvite());
    });
    create->setObjectName(QStringLiteral("invite-create"));
    create->setFullWidth(true);
    bindProperty(create, &QMButton::setBusy, c->creating);
    column->addWidget(create);
    QMCard* card = groupsCard(inner);
    card->setObjectName(QStringLiteral("invite-create-card"));
    return card;
}

QWidget* givJustCreatedCard(GroupInvitesController* c, InvitesWeak weak)
{
    auto* inner = new QWidget;
    QVBoxLayout* column = givColumn(inner);
    column->addWidget(groupsLabel(QStringLiteral("New invite link"), groupsTitle()));
    column->addWidget(
        groupsLabel(QStringLiteral("Copy this now \u2014 it will not be shown again."), groupsSecondary()));
    auto* link = groupsLabel(QString(), groupsBody());
    link->setObjectName(QStringLiteral("invite-just-created-link"));
    link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const auto current = [c]() -> QString {
        return c->justCreated() ? c->justCreated()->inviteUrl.value_or(QString()) : QString();
    };
    bindText(link, current);
    column->addWidget(link);
    auto* copy = new QMButton(
        QStringLiteral("Copy"),
                       [weak, current] {
                           if (auto p = weak.lock()) p->launch(p->copyLink(current()));
                       },
                       QMButtonVariant::secondary);
    copy->setObjectName(QStringLiteral("invite-just-created-copy"));
    copy->setIconKind(QMIconKind::copy);
    auto* share = new QMButton(
        QStringLiteral("Share"),
                       [weak, current] {
                           if (auto p = weak.lock()) p->launch(p->shareLink(current()));
                       },
                       QMButtonVariant::secondary);
    share->setObjectName(QStringLiteral("invite-just-created-share"));
    share->setIconKind(QMIconKind::share);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(Space::s));
    buttons->addWidget(copy);
    buttons->addWidget(share);
    buttons->addStretch(1);
    column->addLayout(buttons);
    QMCard* card = groupsCard(inner);
    card->setObjectName(QStringLiteral("invite-just-created"));
    bindVisible(card, [c] { return c->showsJustCreated(); });
    return card;
}

QWidget* givSharingRow(const qm::api::GroupInviteDto& invite, InvitesWeak weak)
{
    auto* row = new StaffInviteRow(
        invite, GroupInvitesController::titleOf(invite, true),
        [weak](QString link) {
            if (auto p = weak.lock()) p->launch(p->copyLink(std::move(link)));
        },
        [weak](QString link) {
            if (auto p = weak.lock()) p->launch(p->shareLink(std::move(link)));
        },
        [weak, invite] {
            if (auto p = weak.lock()) p->launch(p->revoke(invite));
        });
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("invite-row-") + invite.id.value_or(QString()));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row);
    return holder;
}

QWidget* givPlainRow(const qm::api::GroupInviteDto& invite, InvitesWeak weak)
{
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::s));
    auto* words = new QVBoxLayout;
    words->setSpacing(px(Space::xxs));
    auto* title = groupsLabel(GroupInvitesController::titleOf(invite, false), groupsTitle());
    title->setObjectName(QStringLiteral("invite-label"));
    words->addWidget(title);
    auto* usage = groupsLabel(GroupInvitesController::plainLine(invite), groupsSecondary());
    usage->setObjectName(QStringLiteral("invite-usage"));
    words->addWidget(usage);
    line->addLayout(words, 1);
    if (!invite.revokedAt) {
        auto* revoke = new QMIconButton(QMIconKind::deleteOutline, QStringLiteral("Revoke"));
        revoke->setObjectName(QStringLiteral("invite-revoke"));
        revoke->setDestructive(true);
        QObject::connect(revoke, &QAbstractButton::clicked, revoke, [weak, invite] {
            if (auto p = weak.lock()) p->launch(p->revoke(invite));
        });
        line->addWidget(revoke, 0, Qt::AlignVCenter);
    }
    QMCard* card = groupsCard(inner);
    card->setObjectName(QStringLiteral("invite-row-") + invite.id.value_or(QString()));
    return card;
}

} // namespace

GroupInvitesView::GroupInvitesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<GroupInvitesController>(route, route.param(QStringLiteral("groupId"))))
{
    setObjectName(QStringLiteral("groupInvitesView"));
    GroupInvitesController* c = _controller.get();
    InvitesWeak weak = _controller;
    auto* page = groupsPage(QStringLiteral("Invites"), [weak] {
        if (auto p = weak.lock()) p->reload();
    });
    page->bindState([c] {
        return c->loading() && c->invites().empty() ? ScreenState::loading() : ScreenState::content();
    });
    QVBoxLayout* column = page->column();
    auto* error = groupsLabel(QString(), groupsError());
    error->setObjectName(QStringLiteral("invites-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);
    column->addWidget(givCreateCard(c, weak));
    column->addWidget(givJustCreatedCard(c, weak));

    const auto rowsOf = [weak](bool sharing) {
        return ListRows<qm::api::GroupInviteDto>{
            .key = givRowKey,
            .create = [weak, sharing](const qm::api::GroupInviteDto& invite) -> QWidget* {
                return sharing ? givSharingRow(invite, weak) : givPlainRow(invite, weak);
            },
        };
    };
    if (c->shareableLinks) {
        column->addWidget(groupsHeading(QStringLiteral("Live links")));
        auto* live = bindList<qm::api::GroupInviteDto>([c] { return c->liveInvites(); }, rowsOf(true));
        live->setObjectName(QStringLiteral("invites-live"));
        live->rowLayout()->setSpacing(px(Space::s));
        column->addWidget(live);
        auto* none = new GroupsState(QStringLiteral("No live links. Make one above."), QMIconKind::linkOff);
        none->setObjectName(QStringLiteral("invites-empty"));
        bindVisible(none, [c] { return c->listed() && c->liveInvites().empty(); });
        column->addWidget(none);
        auto* endedHeading = groupsHeading(QStringLiteral("Ended"));
        endedHeading->setObjectName(QStringLiteral("invites-ended-heading"));
        bindVisible(endedHeading, [c] { return !c->endedInvites().empty(); });
        column->addWidget(endedHeading);
        auto* ended = bindList<qm::api::GroupInviteDto>([c] { return c->endedInvites(); }, rowsOf(true));
        ended->setObjectName(QStringLiteral("invites-ended"));
        ended->rowLayout()->setSpacing(px(Space::s));
        column->addWidget(ended);
    } else {
        column->addWidget(groupsHeading(QStringLiteral("Active invites")));
        auto* all = bindList(c->invites, rowsOf(false));
        all->setObjectName(QStringLiteral("invites-all"));
        all->rowLayout()->setSpacing(px(Space::s));
        column->addWidget(all);
        auto* none = new GroupsState(QStringLiteral("No invites issued yet."), QMIconKind::linkOff);
        none->setObjectName(QStringLiteral("invites-empty"));
        bindVisible(none, [c] { return c->listed() && c->invites().empty(); });
        column->addWidget(none);
    }
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

} // namespace qm
