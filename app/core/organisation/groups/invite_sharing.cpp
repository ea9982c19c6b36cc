#include "app/core/organisation/groups/invite_sharing.h"

#include "format/qm_format.h"

namespace qm {

QString inviteFriendsLine(const qm::api::ShareableInviteDto& invite, bool creditsOn)
{
    const bool approval = invite.requiresApproval.value_or(false);
    const bool isClass = invite.targetType.value_or(QString()).toUpper() == QStringLiteral("CLASS");
    const QString approver = QStringLiteral("someone who runs this ") + (isClass ? QStringLiteral("class")
                                                                                 : QStringLiteral("group")) +
                                                                         QStringLiteral(" approves them");
    if (invite.paid.value_or(false) && creditsOn) {
        const qint64 price = invite.priceMinor.value_or(0);
        const QString payment =
            price <= 0 ? QStringLiteral("Joining may need payment; your friends pay when they join")
                       : QStringLiteral("Joining costs ") + formatJoinPrice(price, invite.currency) +
                                        QStringLiteral("; your friends pay when they join");
        if (approval)
            return QStringLiteral("Share this link. ") + payment + QStringLiteral(", and ") + approver + u'.';
        return QStringLiteral("Share this link. ") + payment + u'.';
    }
    if (approval) return QStringLiteral("Share this link. Your friends ask to join, and ") + approver + u'.';
    if (isClass) return QStringLiteral("Share this link. Your friends pick their subjects and join.");
    return QStringLiteral("Share this link. Your friends can join straight away.");
}

QString inviteFriendsFooter(const qm::api::ShareableInviteDto& invite)
{
    QString uses;
    if (!invite.usesLeft)
        uses = QStringLiteral("Unlimited uses");
    else if (*invite.usesLeft == 1)
        uses = QStringLiteral("1 use left");
    else
        uses = QString::number(*invite.usesLeft) + QStringLiteral(" uses left");
    const QString end =
        invite.expiresAt ? worksUntil(invite.expiresAt->toQDateTime()) : QStringLiteral("no end date");
    return uses + QStringLiteral(" · ") + end;
}

QString formatJoinPrice(qint64 amountMinor, const std::optional<QString>& currency)
{
    const QString code = currency ? currency->toUpper() : QStringLiteral("NGN");
    const QString number = formatMinorUnitsShort(amountMinor, DigitGrouping::grouped);
    if (code == QStringLiteral("NGN")) return QStringLiteral("\u20A6") + number;
    return code + u' ' + number;
}

QString shortInviteUrl(const QString& link)
{
    if (link.startsWith(QStringLiteral("https://"))) return link.mid(8);
    if (link.startsWith(QStringLiteral("http://"))) return link.mid(7);
    return link;
}

} // namespace qm
