#pragma once
// InviteFriendsCard: a member's card for the friends' invite link of a space: the line "Invite
// friends", the space's link and its "Copy" and "Share" buttons.
#include "quillmere_api_client/model/shareable_invite_dto.h"

#include <QWidget>

#include <functional>

namespace qm {

class InviteFriendsCard : public QWidget
{
    Q_OBJECT
public:
    InviteFriendsCard(const qm::api::ShareableInviteDto& invite, std::function<void()> copy,
                      std::function<void()> share, QWidget* parent = nullptr);
};

// "Copy" and "Share" for an invite link, side by side.
QWidget* inviteLinkButtons(std::function<void()> copy, std::function<void()> share, const QString& keyPrefix);

} // namespace qm
