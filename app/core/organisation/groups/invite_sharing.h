#pragma once
// What the client says about an invite link, beside the row wording of invite_wording.h and the
// share text of InviteLinkActions:
//
//   if (qm::inviteLinkState(invite) == qm::InviteLinkState::shareable) ...;
//   card->setText(qm::inviteFriendsLine(friendsInvite, qm::creditsEnabled()));
//   footer->setText(qm::inviteFriendsFooter(friendsInvite));   // "1 use left · works until 12 Jan"
//   qm::formatJoinPrice(150000, u"NGN"_s);                     // "₦1,500"
//   qm::shortInviteUrl(u"https://q.app/invite/x"_s);            // "q.app/invite/x"
//
// Pure functions: every absent field has its fallback; nothing is sent or stored.
#include "app/core/organisation/groups/invite_wording.h"
#include "quillmere_api_client/model/group_invite_dto.h"
#include "quillmere_api_client/model/shareable_invite_dto.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm {

// The one-line explanation of the "Invite friends" card. `creditsOn`: creditsEnabled() once the
// server has answered the switches.
QString inviteFriendsLine(const qm::api::ShareableInviteDto& invite, bool creditsOn);
// "<uses> · <end>": "Unlimited uses", "1 use left", "<n> uses left"; "no end date" or worksUntil.
QString inviteFriendsFooter(const qm::api::ShareableInviteDto& invite);
// An amount in hundredths: "₦1,500", "₦2,500.50" for NGN (also when the code is absent), else
// "<CODE> 9.99". Whole numbers carry no decimals. Integers only: no rounding of money.
QString formatJoinPrice(qint64 amountMinor, const std::optional<QString>& currency);
// The link without a leading "http://" or "https://" (matched case-sensitively).
QString shortInviteUrl(const QString& link);

} // namespace qm
