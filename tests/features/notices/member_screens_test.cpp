// The member's notices screens over the demo service: a notice with its private replies (and a
// reply sent), a withdrawn notice (replies closed, no composer), a handled alert that a message
// opens again, the conversation with the service team (and an account the team has not written
// to yet), and a class's notice list with its further page, failure and empty states.
#include "app/features/notices/controllers/member_conversations.h"
#include "app/features/notices/controllers/space_notices_controller.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"
#include "notices_screen_rig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::NoticesScreens;

TEST_F(NoticesScreens, ANoticeShowsItsRepliesAndTakesANewOne)
{
    ASSERT_TRUE(screen.open(qm::Routes::noticePath(u"notice-lab"_s)));
    ASSERT_TRUE(screen.waitFor("notice-title"));
    EXPECT_EQ(screen.text("notice-title"), u"Lab coats on Friday"_s);
    EXPECT_TRUE(screen.text("notice-from").startsWith(u"From Quillmere · "_s));
    EXPECT_EQ(screen.text("notice-to"), u"To Physics SS2"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("notice-reply-field"); }));
    auto c = screen.registry().find<qm::NoticeDetailController>();
    ASSERT_TRUE(screen.waitUntil([&] { return c->messages().size() == 2u; }));
    screen.shotSet(shotName(u"notice-detail"_s));

    EXPECT_FALSE(screen.find("notice-reply-send")->isEnabled());
    ASSERT_TRUE(screen.type("notice-reply-field", u"Thank you!"_s));
    ASSERT_TRUE(screen.waitForEnabled("notice-reply-send"));
    ASSERT_TRUE(screen.click("notice-reply-send"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->messages().size() == 3u && !c->sending(); }));
    EXPECT_EQ(c->messages().back().body, u"Thank you!"_s);
    EXPECT_EQ(screen.text("notice-reply-field"), QString());
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/notices/:noticeId/replies").size(), 1u);
}

TEST_F(NoticesScreens, AWithdrawnNoticeClosesItsReplies)
{
    ASSERT_TRUE(screen.open(qm::Routes::noticePath(u"notice-withdrawn"_s)));
    ASSERT_TRUE(screen.waitFor("notice-withdrawn"));
    EXPECT_TRUE(screen.text("notice-withdrawn-text").startsWith(u"This notice was withdrawn on "_s));
    EXPECT_FALSE(screen.find("notice-card"));
    ASSERT_TRUE(screen.waitFor("notice-replies-closed"));
    EXPECT_FALSE(screen.find("notice-reply-field"));
    screen.shotSet(shotName(u"notice-withdrawn"_s));
}

TEST_F(NoticesScreens, ANoticeThatCannotBeOpenedOffersRetry)
{
    screen.service().failNext("GET", "/api/v1/notices/:noticeId",
                              qm::test::Failure::status(500, "BOOM", "The notices are resting."));
    ASSERT_TRUE(screen.open(qm::Routes::noticePath(u"notice-lab"_s)));
    ASSERT_TRUE(screen.waitFor("notice-detail-list-error"));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/notices/:noticeId/replies").size(), 0u);
    auto c = screen.registry().find<qm::NoticeDetailController>();
    c->reload();
    ASSERT_TRUE(screen.waitFor("notice-title"));
}

TEST_F(NoticesScreens, AHandledAlertOpensAgainWhenTheMemberWrites)
{
    // The @admin alerts are the student's, Physics SS2's coordinator.
    signInAs(qm::test::demoStudentEmail);
    ASSERT_TRUE(screen.open(qm::Routes::myAdminAlertPath(u"my-alert-2"_s)));
    ASSERT_TRUE(screen.waitFor("my-alert-status"));
    EXPECT_TRUE(screen.text("my-alert-status").startsWith(u"Status: Handled "_s));
    ASSERT_TRUE(screen.waitFor("my-alert-field-note"));
    EXPECT_EQ(screen.text("my-alert-field-note"), u"Writing again opens this for the team."_s);
    EXPECT_EQ(screen.text("my-alert-where").section(u" · "_s, 0, 1), u"PHY 202 · Physics SS2 chat"_s);
    screen.shotSet(shotName(u"my-alert-handled"_s));

    ASSERT_TRUE(screen.type("my-alert-field", u"It happened again today."_s));
    ASSERT_TRUE(screen.waitForEnabled("my-alert-send"));
    ASSERT_TRUE(screen.click("my-alert-send"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("my-alert-status") == u"Status: Open"_s; }));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("my-alert-field-note"); }));
}

TEST_F(NoticesScreens, TheTeamConversationWordsWhatAMessageIsAbout)
{
    ASSERT_TRUE(screen.open(qm::Routes::quillmereMessages));
    ASSERT_TRUE(screen.waitFor("quillmere-intro"));
    ASSERT_TRUE(screen.waitFor("inbox-about-tag"));
    EXPECT_EQ(screen.text("inbox-about-tag"), u"About Kings College Lagos, which you added"_s);
    EXPECT_FALSE(screen.find("inbox-about-state")); // members see no state box
    ASSERT_TRUE(screen.waitFor("quillmere-reply-field"));
    EXPECT_FALSE(screen.find("quillmere-not-yet"));
    screen.shotSet(shotName(u"quillmere"_s));
}

TEST_F(NoticesScreens, NobodyHasWrittenYet)
{
    // A conversation the team has not begun: nothing to read and no way to write yet.
    screen.service().route("GET", "/api/v1/me/quillmere-messages", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::json(200, QJsonObject{{"items", QJsonArray{}},
                                                             {"page", 0},
                                                             {"size", 50},
                                                             {"totalElements", 0},
                                                             {"totalPages", 1},
                                                             {"canWrite", false},
                                                             {"cannotWriteReason", "NOT_YET"}});
    });
    ASSERT_TRUE(screen.open(qm::Routes::quillmereMessages));
    ASSERT_TRUE(screen.waitFor("quillmere-not-yet"));
    EXPECT_EQ(screen.text("quillmere-not-yet"), u"Quillmere hasn’t written to you yet."_s);
    EXPECT_FALSE(screen.find("quillmere-reply-field"));
    screen.shotSet(shotName(u"quillmere-not-yet"_s));
}

TEST_F(NoticesScreens, AClassListsItsNoticesPageByPage)
{
    ASSERT_TRUE(screen.open(qm::Routes::spaceNoticesPath(u"space-phy-ss2"_s)));
    ASSERT_TRUE(screen.waitFor("space-notice-notice-lab"));
    auto c = screen.registry().find<qm::SpaceNoticesController>();
    screen.shotSet(shotName(u"space-notices"_s));
    auto* scroll = screen.find<QScrollArea>("space-notices-list");
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ASSERT_TRUE(screen.waitUntil([&] { return c->notices().size() == 25u && !c->loadingMore(); }));
    // The list drops its "more" row on the next pass of the event loop.
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("space-notices-more"); }));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/notices").size(), 2u);
    ASSERT_TRUE(screen.click("space-notice-notice-lab"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("notice-title"); }));
}

TEST_F(NoticesScreens, AClassListFailsOrIsEmpty)
{
    screen.service().failNext("GET", "/api/v1/notices",
                              qm::test::Failure::status(503, "DOWN", "Notices are resting."));
    ASSERT_TRUE(screen.open(qm::Routes::spaceNoticesPath(u"space-phy-ss2"_s)));
    ASSERT_TRUE(screen.waitFor("space-notices-error"));
    ASSERT_TRUE(screen.open(qm::Routes::spaceNoticesPath(u"space-chm-ss2"_s)));
    ASSERT_TRUE(screen.waitFor("space-notices-empty"));
    screen.shotSet(shotName(u"space-notices-empty"_s));
}

} // namespace
