#include "app/features/vasks/widgets/invite_friends_card.h"

#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

namespace qm {

QWidget* inviteLinkButtons(std::function<void()> copy, std::function<void()> share, const QString& keyPrefix)
{
    auto* copyButton = new QMButton(QStringLiteral("Copy"), std::move(copy), QMButtonVariant::text);
    copyButton->setIconKind(QMIconKind::copy);
    copyButton->setObjectName(keyPrefix + QStringLiteral("-copy"));
    auto* shareButton = new QMButton(QStringLiteral("Share"), std::move(share), QMButtonVariant::text);
    shareButton->setIconKind(QMIconKind::share);
    shareButton->setObjectName(keyPrefix + QStringLiteral("-share"));
    return layout::Row{copyButton, shareButton, layout::Stretch{1}}.spacing(Space::xs).widget();
}

InviteFriendsCard::InviteFriendsCard(const qm::api::ShareableInviteDto& invite, std::function<void()> copy,
                                     std::function<void()> share, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invite-friends"));
    auto* title = spacesText(QStringLiteral("Invite friends"), spacesStyle::titleSmall());
    const QString name = invite.spaceName.value_or(QString()).trimmed();
    auto* line =
        spacesText(name.isEmpty() ? QStringLiteral("Send your friends a link to join.")
                                  : QStringLiteral("Send your friends a link to join ") + name + u'.',
                                                   spacesStyle::bodySmallSecondary());
    auto* link = spacesText(invite.shareUrl.value_or(QString()), spacesStyle::bodySmall());
    link->setObjectName(QStringLiteral("invite-friends-link"));
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* card = spacesCard(
        layout::Row{spacesIcon(QMIconKind::share),
                    layout::Grow{layout::Column{title, line, link,
                                                inviteLinkButtons(std::move(copy), std::move(share),
                                                                  QStringLiteral("invite-friends"))}
                                                    .spacing(Space::xs)
                                                    .widget(),
                                                1}}
                        .spacing(Space::m)
                        .widget());
    layout::Column{card}.spacing(Space::none).attachTo(this);
}

} // namespace qm
