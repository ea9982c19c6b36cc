#include "app/core/shared_ui/staff_invite_row.h"

#include "app/core/organisation/groups/invite_wording.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/invite_link_buttons.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kEndedOpacity = 0.7;

StyleOf inviteHint()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.outline); };
}

} // namespace

StaffInviteRow::State StaffInviteRow::stateOf(const qm::api::GroupInviteDto& invite)
{
    if (!invite.live.value_or(false)) return State::ended;
    if (invite.shareUrl && !invite.shareUrl->isEmpty()) return State::shareable;
    return State::cannotShow;
}

StaffInviteRow::StaffInviteRow(const qm::api::GroupInviteDto& invite, const QString& label, LinkAction copy,
                               LinkAction share, std::function<void()> revoke, std::function<void()> makeNew,
                               QWidget* parent)
    : QWidget(parent), _state(stateOf(invite))
{
    setObjectName(QStringLiteral("invite-row-") + invite.id.value_or(QString()));
    auto* title = directoryPlain(label, directoryTitle());
    title->setObjectName(QStringLiteral("invite-label"));
    QMLabel* tag = nullptr;
    switch (_state) {
    case State::shareable:
        tag = directoryTag(QStringLiteral("Live"), kDirectoryGreen);
        break;
    case State::cannotShow:
        tag = directoryTag(QStringLiteral("Can't show"), kDirectoryAmber);
        break;
    case State::ended:
        tag = directoryPlain(inviteEndedLabel(invite), inviteHint());
        break;
    }
    tag->setObjectName(QStringLiteral("invite-state"));
    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::s));
    top->addWidget(title, 1);
    top->addWidget(tag, 0, Qt::AlignTop);

    auto* usage =
        directoryPlain(_state == State::cannotShow
                       ? QStringLiteral("Made before links could be copied again. It still works. Make a "
                                                      "new link to share it.")
                                        : inviteUsageLine(invite),
                                        inviteHint());
    usage->setObjectName(QStringLiteral("invite-usage"));

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addLayout(top);
    column->addWidget(usage);

    if (_state != State::ended) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(px(Space::s));
        const QString link = invite.shareUrl.value_or(QString());
        if (_state == State::shareable) {
            actions->addWidget(new InviteLinkButtons(
                                   [copy, link] {
                                       if (copy) copy(link);
                                   },
                                   [share, link] {
                                       if (share) share(link);
                                   }),
                               1);
        } else {
            if (makeNew) {
                auto* again = new QMButton(QStringLiteral("Make a new link"), makeNew, QMButtonVariant::text);
                again->setObjectName(QStringLiteral("invite-make-new"));
                again->setIconKind(QMIconKind::add);
                actions->addWidget(again);
            }
            actions->addStretch(1);
        }
        auto* revokeButton = new QMButton(QStringLiteral("Revoke"), revoke, QMButtonVariant::text);
        revokeButton->setObjectName(QStringLiteral("invite-revoke"));
        revokeButton->setDestructive(true);
        actions->addWidget(revokeButton, 0, Qt::AlignRight | Qt::AlignVCenter);
        column->addLayout(actions);
    }

    auto* card = directoryCard(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    if (_state == State::ended) {
        auto* dim = new QGraphicsOpacityEffect(card);
        dim->setOpacity(kEndedOpacity);
        card->setGraphicsEffect(dim);
    }
}

} // namespace qm
