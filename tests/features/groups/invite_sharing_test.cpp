// The invite wording as tables: a link's state, the friends card's line and footer, join prices
// in integers, the short link, and the share text.
#include "app/core/deep_links/invite_link_actions.h"
#include "app/core/organisation/groups/invite_sharing.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

qm::api::Instant at(int year, int month, int day)
{
    return qm::api::Instant::fromQDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC));
}

TEST(InviteSharing, StateOfALink)
{
    struct Case
    {
        std::optional<bool> live;
        std::optional<QString> url;
        qm::InviteLinkState state;
    };
    for (const Case& c : {Case{std::nullopt, u"https://q/x"_s, qm::InviteLinkState::ended},
                          Case{false, u"https://q/x"_s, qm::InviteLinkState::ended},
                          Case{true, u"https://q/x"_s, qm::InviteLinkState::shareable},
                          Case{true, u""_s, qm::InviteLinkState::cannotShow},
                          Case{true, std::nullopt, qm::InviteLinkState::cannotShow}}) {
        qm::api::GroupInviteDto invite;
        invite.live = c.live;
        invite.shareUrl = c.url;
        EXPECT_EQ(qm::inviteLinkState(invite), c.state) << c.url.value_or(u"<none>"_s).toStdString();
    }
}

TEST(InviteSharing, EndedLabelsAndUsageLines)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    struct Case
    {
        std::optional<qm::api::Instant> revoked, expires;
        std::optional<qint64> max, used;
        QString label;
    };
    for (const Case& c : {Case{at(2026, 3, 1), at(2026, 3, 5), 5, 5, u"Revoked"_s},
                          Case{std::nullopt, at(2026, 3, 20), 5, 5, u"Used up"_s},
                          Case{std::nullopt, std::nullopt, std::nullopt, 2, u"Ended"_s},
                          Case{std::nullopt, at(2026, 3, 5), std::nullopt, 2, u"Expired 5 Mar"_s},
                          Case{std::nullopt, at(2026, 3, 20), 10, 2, u"Ended"_s}}) {
        qm::api::GroupInviteDto invite;
        invite.revokedAt = c.revoked;
        invite.expiresAt = c.expires;
        invite.maxUses = c.max;
        invite.useCount = c.used;
        EXPECT_EQ(qm::inviteEndedLabel(invite, now), c.label) << c.label.toStdString();
    }
    qm::api::GroupInviteDto bare;
    EXPECT_EQ(qm::inviteUsageLine(bare), u"0 used · no limit"_s);
    qm::api::GroupInviteDto capped;
    capped.useCount = 3;
    capped.maxUses = 10;
    capped.expiresAt = at(2026, 3, 5);
    EXPECT_EQ(qm::inviteUsageLine(capped), u"3 of 10 used"_s); // not live: no end day
    capped.live = true;
    EXPECT_EQ(qm::inviteUsageLine(capped), u"3 of 10 used · works until 5 Mar"_s);
}

TEST(InviteSharing, FriendsLineForEveryKindOfLink)
{
    struct Case
    {
        bool paid, creditsOn;
        std::optional<qint64> price;
        bool approval;
        QString target;
        QString line;
    };
    const std::vector<Case> cases{
        {true, true, 150000, true, u"GROUP"_s,
         u"Share this link. Joining costs ₦1,500; your friends pay when they join, and someone who runs this group approves them."_s},
        {true, true, 150000, false, u"GROUP"_s,
         u"Share this link. Joining costs ₦1,500; your friends pay when they join."_s},
        {true, true, std::nullopt, true, u"class"_s,
         u"Share this link. Joining may need payment; your friends pay when they join, and someone who runs this class approves them."_s},
        {true, true, 0, false, u"GROUP"_s,
         u"Share this link. Joining may need payment; your friends pay when they join."_s},
        {false, true, 150000, true, u"GROUP"_s,
         u"Share this link. Your friends ask to join, and someone who runs this group approves them."_s},
        {false, true, std::nullopt, false, u"CLASS"_s,
         u"Share this link. Your friends pick their subjects and join."_s},
        {false, true, std::nullopt, false, u"GROUP"_s,
         u"Share this link. Your friends can join straight away."_s},
        // Credits not answered yet: a paid class reads as an unpaid one.
        {true, false, 150000, false, u"CLASS"_s,
         u"Share this link. Your friends pick their subjects and join."_s},
    };
    for (const Case& c : cases) {
        qm::api::ShareableInviteDto invite;
        invite.paid = c.paid;
        invite.priceMinor = c.price;
        invite.requiresApproval = c.approval;
        invite.targetType = c.target;
        EXPECT_EQ(qm::inviteFriendsLine(invite, c.creditsOn), c.line) << c.line.toStdString();
    }
}

TEST(InviteSharing, FooterPricesShortLinksAndShareText)
{
    qm::api::ShareableInviteDto invite;
    EXPECT_EQ(qm::inviteFriendsFooter(invite), u"Unlimited uses · no end date"_s);
    invite.usesLeft = 1;
    invite.expiresAt = at(2027, 1, 12);
    EXPECT_EQ(qm::inviteFriendsFooter(invite), u"1 use left · works until 12 Jan"_s);
    invite.usesLeft = 0;
    invite.expiresAt.reset();
    EXPECT_EQ(qm::inviteFriendsFooter(invite), u"0 uses left · no end date"_s);

    EXPECT_EQ(qm::formatJoinPrice(150000, std::nullopt), u"₦1,500"_s);
    EXPECT_EQ(qm::formatJoinPrice(250050, u"ngn"_s), u"₦2,500.50"_s);
    EXPECT_EQ(qm::formatJoinPrice(5, u"usd"_s), u"USD 0.05"_s);
    EXPECT_EQ(qm::formatJoinPrice(123456789012, u"USD"_s), u"USD 1,234,567,890.12"_s);
    EXPECT_EQ(qm::formatJoinPrice(0, std::nullopt), u"₦0"_s);

    EXPECT_EQ(qm::shortInviteUrl(u"https://quillmere.app/invite/x"_s), u"quillmere.app/invite/x"_s);
    EXPECT_EQ(qm::shortInviteUrl(u"http://localhost/invite/x"_s), u"localhost/invite/x"_s);
    EXPECT_EQ(qm::shortInviteUrl(u"HTTPS://quillmere.app/x"_s), u"HTTPS://quillmere.app/x"_s);
    EXPECT_EQ(qm::shortInviteUrl(u"ftp://quillmere.app/x"_s), u"ftp://quillmere.app/x"_s);

    EXPECT_EQ(qm::inviteShareMessage(u"   "_s, u"L"_s), u"Join me on Quillmere: L"_s);
    EXPECT_EQ(qm::inviteShareMessage(u"  Physics  "_s, u"L"_s), u"Join Physics on Quillmere: L"_s);
}

} // namespace
