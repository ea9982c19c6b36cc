// The sharing pieces of the staff invite screens: what a link's usage and ended lines say, which
// state a staff invite row takes and which buttons it offers in each, what its buttons hand on,
// and the "Copy" and "Share" pair stacking when narrow.
#include "app/core/organisation/groups/invite_wording.h"
#include "app/core/shared_ui/invite_link_buttons.h"
#include "app/core/shared_ui/staff_invite_row.h"
#include "widgets/qm_button.h"
#include "widgets/qm_flow_layout.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace qm;
using qm::api::Instant;
using namespace Qt::StringLiterals;

TEST(InviteWording, UsageLinesAndEndedReasons)
{
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    const auto at = [](int day) {
        return Instant::fromQDateTime(QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC));
    };
    struct Case
    {
        std::optional<qint64> max, used;
        std::optional<Instant> expires, revoked;
        bool live;
        QString usage, ended;
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, u"0 used · no limit"_s, u"Ended"_s},
        {10, 3, at(15), std::nullopt, true, u"3 of 10 used · works until 15 Mar"_s, u"Ended"_s},
        {10, 3, at(5), std::nullopt, false, u"3 of 10 used"_s, u"Expired 5 Mar"_s},
        {5, 5, std::nullopt, std::nullopt, false, u"5 of 5 used"_s, u"Used up"_s},
        {5, 5, std::nullopt, at(2), false, u"5 of 5 used"_s, u"Revoked"_s},
        {std::nullopt, 2, std::nullopt, at(2), false, u"2 used · no limit"_s, u"Revoked"_s},
    };
    for (const Case& c : cases) {
        qm::api::GroupInviteDto invite;
        invite.maxUses = c.max;
        invite.useCount = c.used;
        invite.expiresAt = c.expires;
        invite.revokedAt = c.revoked;
        invite.live = c.live;
        EXPECT_EQ(inviteUsageLine(invite), c.usage);
        EXPECT_EQ(inviteEndedLabel(invite, now), c.ended) << c.usage.toStdString();
    }
}

qm::api::GroupInviteDto invite(std::optional<bool> live, std::optional<QString> shareUrl)
{
    qm::api::GroupInviteDto dto;
    dto.id = u"inv-1"_s;
    dto.live = live;
    dto.shareUrl = std::move(shareUrl);
    dto.useCount = 2;
    return dto;
}

TEST(StaffInviteRow, EachStateOffersItsOwnButtons)
{
    struct Case
    {
        std::optional<bool> live;
        std::optional<QString> shareUrl;
        bool makeNewGiven;
        StaffInviteRow::State state;
        QString tag;
        bool copy, makeNew, revoke;
    };
    const QString url = u"https://quillmere.com/i/abc"_s;
    const std::vector<Case> cases{
        {true, url, true, StaffInviteRow::State::shareable, u"Live"_s, true, false, true},
        {true, u""_s, true, StaffInviteRow::State::cannotShow, u"Can't show"_s, false, true, true},
        {true, std::nullopt, false, StaffInviteRow::State::cannotShow, u"Can't show"_s, false, false, true},
        {false, url, true, StaffInviteRow::State::ended, u"Ended"_s, false, false, false},
        {std::nullopt, url, true, StaffInviteRow::State::ended, u"Ended"_s, false, false, false},
    };
    for (const Case& c : cases) {
        const auto dto = invite(c.live, c.shareUrl);
        EXPECT_EQ(StaffInviteRow::stateOf(dto), c.state);
        StaffInviteRow row(
            dto, u"General link"_s, {}, {}, [] {},
            c.makeNewGiven ? std::function<void()>([] {}) : std::function<void()>());
        const std::string what = c.tag.toStdString();
        EXPECT_EQ(row.findChild<QLabel*>(u"invite-state"_s)->text(), c.tag) << what;
        EXPECT_EQ(row.findChild<QWidget*>(u"invite-copy"_s) != nullptr, c.copy) << what;
        EXPECT_EQ(row.findChild<QWidget*>(u"invite-share"_s) != nullptr, c.copy) << what;
        EXPECT_EQ(row.findChild<QWidget*>(u"invite-make-new"_s) != nullptr, c.makeNew) << what;
        EXPECT_EQ(row.findChild<QWidget*>(u"invite-revoke"_s) != nullptr, c.revoke) << what;
    }
}

TEST(StaffInviteRow, ButtonsActOnTheShareAddress)
{
    QStringList copied, shared;
    int revoked = 0;
    const auto dto = invite(true, u"https://quillmere.com/i/abc"_s);
    StaffInviteRow row(
        dto, u"General link"_s, [&](QString link) { copied << link; }, [&](QString link) { shared << link; },
        [&] { ++revoked; });
    row.resize(480, row.sizeHint().height());
    row.show();
    QApplication::processEvents();
    QTest::mouseClick(row.findChild<QMButton*>(u"invite-copy"_s), Qt::LeftButton);
    QTest::mouseClick(row.findChild<QMButton*>(u"invite-share"_s), Qt::LeftButton);
    QTest::mouseClick(row.findChild<QMButton*>(u"invite-revoke"_s), Qt::LeftButton);
    EXPECT_EQ(copied, QStringList{u"https://quillmere.com/i/abc"_s});
    EXPECT_EQ(shared, QStringList{u"https://quillmere.com/i/abc"_s});
    EXPECT_EQ(revoked, 1);
}

TEST(InviteLinkButtons, SideBySideWhenWideAndStackedWhenNarrow)
{
    InviteLinkButtons buttons([] {}, [] {});
    const int both =
        buttons.copyButton()->sizeHint().width() + buttons.shareButton()->sizeHint().width() + 40;
    const int one =
        std::max(buttons.copyButton()->sizeHint().width(), buttons.shareButton()->sizeHint().width());
    EXPECT_EQ(buttons.flow()->rowCount(both), 1);
    EXPECT_EQ(buttons.flow()->rowCount(one), 2);
    EXPECT_GT(buttons.heightForWidth(one), buttons.heightForWidth(both));

    buttons.resize(one, buttons.heightForWidth(one));
    buttons.show();
    QApplication::processEvents();
    EXPECT_GT(buttons.shareButton()->y(), buttons.copyButton()->y());
    buttons.resize(both, buttons.heightForWidth(both));
    QApplication::processEvents();
    EXPECT_EQ(buttons.shareButton()->y(), buttons.copyButton()->y());
    EXPECT_GT(buttons.shareButton()->x(), buttons.copyButton()->x());
}

} // namespace
