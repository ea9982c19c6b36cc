#include "app/core/organisation/groups/invite_wording.h"

#include "app/core/common/time_labels.h"

namespace qm {

InviteLinkState inviteLinkState(const qm::api::GroupInviteDto& invite)
{
    if (!invite.live.value_or(false)) return InviteLinkState::ended;
    if (invite.shareUrl && !invite.shareUrl->isEmpty()) return InviteLinkState::shareable;
    return InviteLinkState::cannotShow;
}

namespace {

QString inviteDay(const QDateTime& when) { return TimeLabels::pattern(when, QStringLiteral("d MMM")); }

} // namespace

QString worksUntil(const QDateTime& when) { return QStringLiteral("works until ") + inviteDay(when); }

QString inviteUsageLine(const qm::api::GroupInviteDto& invite)
{
    const qint64 used = invite.useCount.value_or(0);
    QString line = invite.maxUses ? QStringLiteral("%1 of %2 used").arg(used).arg(*invite.maxUses)
                                  : QStringLiteral("%1 used · no limit").arg(used);
    if (invite.expiresAt && invite.live.value_or(false))
        line += QStringLiteral(" · ") + worksUntil(invite.expiresAt->toQDateTime());
    return line;
}

QString inviteEndedLabel(const qm::api::GroupInviteDto& invite, const QDateTime& now)
{
    if (invite.revokedAt) return QStringLiteral("Revoked");
    if (invite.maxUses && invite.useCount.value_or(0) >= *invite.maxUses) return QStringLiteral("Used up");
    if (!invite.expiresAt) return QStringLiteral("Ended");
    const QDateTime expires = invite.expiresAt->toQDateTime();
    if (expires < now) return QStringLiteral("Expired ") + inviteDay(expires);
    return QStringLiteral("Ended");
}

} // namespace qm
