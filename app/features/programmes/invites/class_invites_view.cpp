#include "app/features/programmes/invites/class_invites_view.h"

#include "app/core/organisation/groups/invite_wording.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/staff_invite_row.h"
#include "app/features/programmes/invites/class_invites_controller.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

using InvitesWeak = std::weak_ptr<ClassInvitesController>;

QVBoxLayout* civColumn(QWidget* inner, Space spacing)
{
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(spacing));
    return column;
}

// A key that changes whenever what a row shows changes, so the row is made again.
QString civRowKey(const qm::api::GroupInviteDto& invite)
{
    return invite.id.value_or(QString()) + u'|' + QString::number(int(StaffInviteRow::stateOf(invite))) +
           u'|' + inviteUsageLine(invite) + u'|' +
           (invite.revokedAt ? QStringLiteral("revoked") : QString()) + u'|' +
            invite.invitedEmail.value_or(QString());
}

QWidget* createCard(ClassInvitesController* c, InvitesWeak weak)
{
    auto* inner = new QWidget;
    QVBoxLayout* column = civColumn(inner, Space::s);
    column->addWidget(directoryPlain(QStringLiteral("New link"), directoryTitle()));

    auto* anyone =
        new QMSwitchRow(QStringLiteral("Anyone with the link can join"),
                                       QStringLiteral("Turn off to cap how many students may use it"));
    anyone->setObjectName(QStringLiteral("invite-anyone"));
    bindChecked(anyone, c->anyoneCanJoin, [c](bool on) { c->anyoneCanJoin.set(on); });
    column->addWidget(anyone);

    auto* limit = new QWidget;
    limit->setObjectName(QStringLiteral("invite-limit"));
    auto* limitRow = new QHBoxLayout(limit);
    limitRow->setContentsMargins(0, 0, 0, 0);
    limitRow->setSpacing(px(Space::s));
    auto* minus = new QMIconButton(QMIconKind::minusCircle, QStringLiteral("Fewer joins"));
    minus->setObjectName(QStringLiteral("invite-limit-minus"));
    QObject::connect(minus, &QAbstractButton::clicked, minus, [c] { c->lowerMaxJoins(); });
    bindEnabled(minus, [c] { return c->canLowerMaxJoins(); });
    auto* count = directoryPlain(QString(), directoryTitle());
    count->setObjectName(QStringLiteral("invite-limit-count"));
    count->setAlignment(Qt::AlignCenter);
    count->setMinimumWidth(px(Space::xl));
    bindText(count, [c] { return QString::number(c->maxJoins()); });
    auto* plus = new QMIconButton(QMIconKind::add, QStringLiteral("More joins"));
    plus->setObjectName(QStringLiteral("invite-limit-plus"));
    QObject::connect(plus, &QAbstractButton::clicked, plus, [c] { c->raiseMaxJoins(); });
    limitRow->addWidget(directoryPlain(QStringLiteral("Maximum joins"), directoryBody()), 1);
    limitRow->addWidget(minus);
    limitRow->addWidget(count);
    limitRow->addWidget(plus);
    bindVisible(limit, [c] { return !c->anyoneCanJoin(); });
    column->addWidget(limit);

    column->addWidget(directoryPlain(
        QStringLiteral("A join uses one. Opening the link without joining does not."), directorySecondary()));
    auto* create = new QMButton(QStringLiteral("Create link"), [weak] {
        if (auto p = weak.lock()) p->launch(p->createLink());
    });
    create->setObjectName(QStringLiteral("invite-create"));
    create->setFullWidth(true);
    bindProperty(create, &QMButton::setBusy, c->creating);
    column->addWidget(create);
    QMCard* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("invite-create-card"));
    return card;
}

QWidget* justCreatedCard(ClassInvitesController* c, InvitesWeak weak)
{
    auto* inner = new QWidget;
    QVBoxLayout* column = civColumn(inner, Space::s);
    auto* ready = new QHBoxLayout;
    ready->setSpacing(px(Space::xs));
    ready->addWidget(new QMIconView(QMIconKind::link, 20, kDirectoryGreen));
    ready->addWidget(directoryPlain(QStringLiteral("Link ready"), directoryTitle()), 1);
    column->addLayout(ready);
    auto* link = directoryPlain(QString(), directoryBody());
    link->setObjectName(QStringLiteral("invite-just-created-link"));
    link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    bindText(link, [c] {
        return c->justCreated() ? ClassInvitesController::linkOf(*c->justCreated()) : QString();
    });
    column->addWidget(link);
    column->addWidget(directoryPlain(QStringLiteral("Copy it now — it is shown once and cannot be recovered."), cautionStyle(directoryColoured(kDirectoryAmber))));
    const auto current = [c] {
        return c->justCreated() ? ClassInvitesController::linkOf(*c->justCreated()) : QString();
    };
    auto* copy = new QMButton(QStringLiteral("Copy"), [weak, current] {
        if (auto p = weak.lock()) p->launch(p->copyLink(current()));
    });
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
    QMCard* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("invite-just-created"));
    bindVisible(card, [c] {
        return c->showsJustCreated() && !ClassInvitesController::linkOf(*c->justCreated()).isEmpty();
    });
    return card;
}

QWidget* sharingRow(const qm::api::GroupInviteDto& invite, InvitesWeak weak)
{
    std::function<void()> makeNew;
    if (ClassInvitesController::isGeneral(invite))
        makeNew = [weak] {
            if (auto p = weak.lock()) p->launch(p->createLink());
        };
    return new StaffInviteRow(
        invite, ClassInvitesController::labelOf(invite),
        [weak](QString link) {
            if (auto p = weak.lock()) p->launch(p->copyLink(std::move(link)));
        },
        [weak](QString link) {
            if (auto p = weak.lock()) p->launch(p->shareLink(std::move(link)));
        },
        [weak, invite] {
            if (auto p = weak.lock()) p->launch(p->revoke(invite));
        },
        makeNew);
}

// A link while shareable links are off: its usage, why it stopped, who it is for, "Revoke".
QWidget* plainRow(const qm::api::GroupInviteDto& invite, InvitesWeak weak)
{
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::s));
    auto* column = new QVBoxLayout;
    column->setSpacing(px(Space::xxs));
    line->addLayout(column, 1);
    const qint64 used = invite.useCount.value_or(0);
    auto* usage =
        directoryPlain(invite.maxUses ? QStringLiteral("%1 of %2 used").arg(used).arg(*invite.maxUses)
                                      : QStringLiteral("%1 joined · no limit").arg(used), directoryBody());
    usage->setObjectName(QStringLiteral("invite-usage"));
    column->addWidget(usage);
    if (invite.revokedAt) {
        auto* revoked = directoryPlain(QStringLiteral("Revoked"), directoryColoured(kDirectoryRed));
        revoked->setObjectName(QStringLiteral("invite-ended"));
        column->addWidget(revoked);
    } else if (invite.maxUses && used >= *invite.maxUses) {
        auto* usedUp = directoryPlain(QStringLiteral("Used up"), directorySecondary());
        usedUp->setObjectName(QStringLiteral("invite-ended"));
        column->addWidget(usedUp);
    }
    if (invite.invitedEmail && !invite.invitedEmail->isEmpty())
        column->addWidget(
            directoryPlain(QStringLiteral("For ") + *invite.invitedEmail, directorySecondary()));
    if (!invite.revokedAt) {
        auto* revoke = new QMButton(
            QStringLiteral("Revoke"),
                           [weak, invite] {
                               if (auto p = weak.lock()) p->launch(p->revoke(invite));
                           },
                           QMButtonVariant::text);
        revoke->setObjectName(QStringLiteral("invite-revoke"));
        revoke->setDestructive(true);
        line->addWidget(revoke, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    QMCard* card = directoryCard(inner);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("invite-row-") + invite.id.value_or(QString()));
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    return row;
}

} // namespace

ClassInvitesView::ClassInvitesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<ClassInvitesController>(route, route.param(QStringLiteral("spaceId"))))
{
    setObjectName(QStringLiteral("classInvitesView"));
    ClassInvitesController* c = _controller.get();
    InvitesWeak weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Invite links"), .refresh = refresh}, nullptr);
    QVBoxLayout* column = page->column();
    column->addWidget(directoryPlain(QStringLiteral("A link opens the ordinary join screen, where the student picks their subjects. It does not add "
                       "anybody to the class on its own, and it does not skip approval if this class approves joiners."),
        directoryBodySecondary()));
    column->addWidget(createCard(c, weak));
    column->addWidget(justCreatedCard(c, weak));
    column->addWidget(
        directoryHeading(c->shareableLinks ? QStringLiteral("Live links") : QStringLiteral("Links")));
    auto* error = directoryPlain(QString(), directoryError());
    error->setObjectName(QStringLiteral("invites-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    const auto rowsOf = [weak](bool sharing) {
        return ListRows<qm::api::GroupInviteDto>{
            .key = civRowKey,
            .create = [weak, sharing](const qm::api::GroupInviteDto& invite) -> QWidget* {
                return sharing ? sharingRow(invite, weak) : plainRow(invite, weak);
            },
        };
    };
    if (c->shareableLinks) {
        auto* live = bindList<qm::api::GroupInviteDto>([c] { return c->liveInvites(); }, rowsOf(true));
        live->setObjectName(QStringLiteral("invites-live"));
        live->rowLayout()->setSpacing(px(Space::s));
        column->addWidget(live);
        auto* none = new QMEmptyState(QStringLiteral("No live links. Make one above."), QMIconKind::linkOff);
        none->setObjectName(QStringLiteral("invites-empty"));
        bindVisible(none, [c] { return c->listed() && c->liveInvites().empty(); });
        column->addWidget(none);
        auto* endedHeading = directoryHeading(QStringLiteral("Ended"));
        bindVisible(endedHeading, [c] { return !c->endedInvites().empty(); });
        column->addWidget(endedHeading);
        auto* ended = bindList<qm::api::GroupInviteDto>([c] { return c->endedInvites(); }, rowsOf(true));
        ended->setObjectName(QStringLiteral("invites-ended"));
        ended->rowLayout()->setSpacing(px(Space::s));
        column->addWidget(ended);
    } else {
        auto* all = bindList(c->invites, rowsOf(false));
        all->setObjectName(QStringLiteral("invites-all"));
        all->rowLayout()->setSpacing(px(Space::s));
        column->addWidget(all);
        auto* none = new QMEmptyState(QStringLiteral("No invite links yet."), QMIconKind::linkOff);
        none->setObjectName(QStringLiteral("invites-empty"));
        bindVisible(none, [c] { return c->listed() && c->invites().empty(); });
        column->addWidget(none);
    }
    column->addStretch(1);
    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
