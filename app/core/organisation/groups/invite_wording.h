#pragma once
// The words under an invite link on the staff invite screens, and how the link may be used:
//
//   usage->setText(qm::inviteUsageLine(invite));     // "3 of 10 used · works until 5 Mar"
//   tag->setText(qm::inviteEndedLabel(invite, now));  // "Revoked", "Used up", "Expired 5 Mar", "Ended"
//   if (qm::inviteLinkState(invite) == qm::InviteLinkState::shareable) ...;
//
// Days are the local day of the time stamp, written "d MMM".
#include "quillmere_api_client/model/group_invite_dto.h"

#include <QDateTime>
#include <QString>

namespace qm {

// How an invite link may be used: ended (not live), shareable (its link can be handed on again)
// or cannot-show (it works, but its link was stored before links could be shown again).
enum class InviteLinkState { ended, shareable, cannotShow };
InviteLinkState inviteLinkState(const qm::api::GroupInviteDto& invite);

// "works until 5 Mar".
QString worksUntil(const QDateTime& when);
// "<n> used · no limit" or "<n> of <max> used", then " · works until <day>" while the link is
// live and has an expiry.
QString inviteUsageLine(const qm::api::GroupInviteDto& invite);
// Why an ended link stopped: "Revoked", "Used up", "Expired <day>" (expired before `now`) or "Ended".
QString inviteEndedLabel(const qm::api::GroupInviteDto& invite,
                         const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace qm
