// The group hub over the demo: a member of a coordinator-less peer group (the note, the
// election entry, the friends' invite card), a member of a coordinated peer group (the recall
// entry, the lead tutor), the owner of a peer group (the entries its flags allow and "Running
// this group"), an institutional group's appointed coordinator, a refused group, the count of
// tests to sit, a failed archive, and the group space kept and restored around the pages the hub
// opens.
#include "app/core/navigation/routes.h"
#include "app/features/groups/hub/group_detail_controller.h"
#include "demo_data.h"
#include "demo_time.h"
#include "groups_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_names.h"
#include "widgets/qm_list_tile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

class GroupHub : public qm::test::GroupsScreens
{
protected:
    bool openHub(const QString& groupId)
    {
        if (!screen.open(qm::Routes::groupDetailPath(groupId))) return false;
        return screen.waitFor(u"group-name"_s) != nullptr && settledLive(groupId);
    }
    std::shared_ptr<qm::GroupDetailController> hub(const QString& groupId)
    {
        return screen.registry().findOrNull<qm::GroupDetailController>(groupId);
    }
    bool settledLive(const QString& groupId)
    {
        return screen.waitUntil([&] {
            auto c = hub(groupId);
            return c && c->liveLoads.peek() > 0;
        });
    }
};

TEST_F(GroupHub, ACoordinatorLessPeerGroupOffersTheElectionAndTheFriendsLink)
{
    ASSERT_TRUE(openHub(u"grp-peer-open"_s));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_EQ(screen.text(u"group-name"_s), u"Saturday physics circle"_s);
    EXPECT_TRUE(screen.text(u"group-no-coordinator-text"_s).startsWith(u"This group has no coordinator."_s));
    EXPECT_TRUE(screen.find(u"group-election"_s));
    EXPECT_FALSE(screen.find(u"group-recall"_s));
    EXPECT_FALSE(screen.find(u"group-running"_s));
    EXPECT_FALSE(screen.find(u"group-settings-action"_s));
    ASSERT_TRUE(screen.waitFor(u"invite-friends"_s));
    EXPECT_EQ(screen.text(u"invite-friends-line"_s),
              u"Share this link. Your friends can join straight away."_s);
    // The friends' link works for 30 days after the demo's start.
    EXPECT_EQ(screen.text(u"invite-friends-footer"_s),
              u"12 uses left · works until "_s +
                  qm::test::demo::demoStart().date().addDays(30).toString(u"d MMM"_s));
    shots(u"hub-peer-coordinatorless"_s);

    ASSERT_TRUE(screen.click(u"group-election"_s));
    EXPECT_TRUE(screen.waitUntil([&] { return currentPath().startsWith(u"/home/election/el-open"_s); }));
}

TEST_F(GroupHub, ACoordinatedPeerGroupOffersTheRecallAndNamesTheTutor)
{
    ASSERT_TRUE(openHub(u"grp-peer-seated"_s));
    EXPECT_FALSE(screen.find(u"group-no-coordinator"_s));
    EXPECT_FALSE(screen.find(u"group-election"_s));
    EXPECT_TRUE(screen.find(u"group-recall"_s));
    // A student knows the lead tutor by his alias alone: no line tells her what students see.
    EXPECT_EQ(screen.text(u"groupLeadTutor"_s), u"Your tutor: Coach T"_s);
    EXPECT_FALSE(screen.find(u"groupLeadTutorAlias"_s));
    // A member whose group gives no invite right loads no friends' link.
    EXPECT_EQ(requestsTo("GET", "/api/v1/groups/grp-peer-seated/invite-link"), 0u);
    shots(u"hub-member"_s);
}

// The lead tutor himself sees his name and, under it, the alias his students see.
class GroupHubAsLeadTutor : public GroupHub
{
protected:
    std::string signedInEmail() const override { return qm::test::demoTutorEmail; }
    QString signedInUserId() const override { return QString::fromLatin1(qm::test::demo::tutorAccount.id); }
};

TEST_F(GroupHubAsLeadTutor, TheLeadTutorSeesTheAliasHisStudentsSee)
{
    ASSERT_TRUE(openHub(u"grp-peer-seated"_s));
    EXPECT_EQ(screen.text(u"groupLeadTutor"_s), u"Lead tutor: Mr Tunde Bello"_s);
    EXPECT_EQ(screen.text(u"groupLeadTutorAlias"_s), u"Students see \u201CCoach T\u201D"_s);
    shots(u"hub-lead-tutor"_s);
}

TEST_F(GroupHub, TheOwnerRunsTheGroupAndNeverLoadsTheFriendsLink)
{
    ASSERT_TRUE(openHub(u"grp-inst"_s));
    // A peer group elects its coordinator, one its owner runs as any other.
    EXPECT_TRUE(screen.text(u"group-no-coordinator-text"_s).startsWith(u"This group has no coordinator."_s));
    EXPECT_TRUE(screen.find(u"group-election"_s));
    for (const char* key :
         {"group-tests", "group-questions", "group-vetting", "group-topics-taught", "group-study-plan",
          "group-running", "group-invites", "group-archive", "group-settings-action"})
        EXPECT_TRUE(screen.find(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(screen.find(u"group-cohort"_s)); // guided study is off
    EXPECT_EQ(screen.text(u"groupLeadTutor"_s), u"Your tutor: Mrs Okafor"_s);
    EXPECT_EQ(requestsTo("GET", "/api/v1/groups/grp-inst/invite-link"), 0u);
    shots(u"hub-owner"_s);

    ASSERT_TRUE(screen.click(u"group-settings-action"_s));
    EXPECT_TRUE(screen.waitUntil([&] { return currentPath() == u"/home/group/grp-inst/settings"_s; }));
}

// An institutional group's owner appoints its coordinator: no election is offered.
TEST_F(GroupHub, TheOwnerOfAnInstitutionalGroupAppointsItsCoordinator)
{
    const QJsonObject group{
        {"id", "grp-inst"},         {"spaceId", "space-grp-inst"}, {"name", "Science department"},
        {"courseTitle", "Biology"}, {"myRole", "OWNER"},           {"origin", "INSTITUTIONAL"},
        {"memberCount", 5},         {"status", "ACTIVE"}};
    screen.service().json("GET", "/api/v1/groups/grp-inst", 200, QJsonDocument(group));
    ASSERT_TRUE(openHub(u"grp-inst"_s));
    EXPECT_EQ(screen.text(u"group-name"_s), u"Science department"_s);
    EXPECT_EQ(screen.text(u"group-no-coordinator-text"_s),
              u"No coordinator yet. As the group owner, you can appoint one."_s);
    EXPECT_FALSE(screen.find(u"group-election"_s)); // appointed, not elected
    shots(u"hub-owner-institutional"_s);
}

TEST_F(GroupHub, EachEntryDrawsTheIconItIsDescribedWith)
{
    const auto iconOf = [&](const QString& key) {
        auto* tile = screen.find<qm::QMListTile>(key);
        auto* icon = tile ? qobject_cast<qm::QMIconView*>(tile->leading()) : nullptr;
        return icon ? icon->kind() : qm::QMIconKind::none;
    };
    const struct
    {
        const char* group;
        const char* entry;
        const char* icon;
    } rows[] = {
        {"grp-inst", "group-materials", "folder, outlined"},
        {"grp-inst", "group-tests", "assignment, outlined"},
        {"grp-inst", "group-questions", "quiz, outlined"},
        {"grp-inst", "group-vetting", "verified, outlined"},
        {"grp-inst", "group-topics-taught", "checklist, outlined"},
        {"grp-inst", "group-study-plan", "event_note, outlined"},
        {"grp-inst", "group-members", "people, outlined"},
        {"grp-inst", "group-leaderboard", "leaderboard, outlined"},
        {"grp-inst", "group-invites", "link"},
        {"grp-peer-open", "group-election", "how_to_vote, outlined"},
        {"grp-peer-seated", "group-recall", "gavel, outlined"},
    };
    QString open;
    for (const auto& r : rows) {
        const QString group = QString::fromLatin1(r.group);
        if (group != open) {
            ASSERT_TRUE(openHub(group)) << r.group;
            open = group;
        }
        EXPECT_EQ(iconOf(QString::fromLatin1(r.entry)), qm::iconNamed(QString::fromLatin1(r.icon)))
            << r.entry;
    }
}

TEST_F(GroupHub, ARefusedGroupShowsItsMessageWithRetry)
{
    screen.service().failAlways("GET", "/api/v1/groups/grp-gone",
                                Failure::status(404, "NOT_FOUND", "This group no longer exists."));
    ASSERT_TRUE(screen.open(qm::Routes::groupDetailPath(u"grp-gone"_s)));
    ASSERT_TRUE(screen.waitFor(u"group-error"_s));
    EXPECT_TRUE(
        screen.find<QWidget>(u"group-error"_s)->findChild<QLabel*>()->text().contains(u"no longer exists"_s));
    shots(u"hub-error"_s);
}

TEST_F(GroupHub, TestsBeyondTheFirstFiftyCountAsStillToSit)
{
    // 60 in all, 50 listed, 10 of them attempted without an open re-test: 50 to sit.
    screen.service().route("GET", "/api/v1/tests", [](const FakeRequest&) {
        QJsonArray items;
        for (int i = 0; i < 50; ++i)
            items.append(QJsonObject{{"id", QStringLiteral("t%1").arg(i)},
                                      {"title", QStringLiteral("Test %1").arg(i)}, {"attempted", i < 10}});
        return FakeResponse::json(
            200, QJsonObject{
                     {"items", items}, {"page", 0}, {"size", 50}, {"totalElements", 60}, {"totalPages", 2}});
    });
    ASSERT_TRUE(openHub(u"grp-peer-open"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(u"group-live-text"_s) == u"50 tests to sit here"_s; }));
    const auto asked = screen.service().requestsTo("GET", "/api/v1/tests");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().queryValue("spaceId"), "space-grp-peer-open");
    EXPECT_EQ(asked.back().queryValue("attempted"), "false");
}

class GroupHubDaily : public GroupHub
{
protected:
    QJsonObject switches() const override
    {
        return QJsonObject{{"shareable_invite_links", true}, {"daily_tests", true}};
    }
};

TEST_F(GroupHubDaily, AnOpenReTestCountsAsToSitAndHasItsCard)
{
    screen.service().route("GET", "/api/v1/tests", [](const FakeRequest&) {
        const QJsonArray items{QJsonObject{{"id", "t-new"}, {"title", "Waves quiz"}, {"attempted", false}},
                               QJsonObject{{"id", "t-retest"},
                                           {"title", "Optics check"},
                                           {"attempted", true},
                                           {"lifecycle", "ENABLED"},
                                           {"sittingsLeft", 1}},
                               QJsonObject{{"id", "t-done"}, {"title", "Done"}, {"attempted", true}}};
        return FakeResponse::json(
            200, QJsonObject{
                     {"items", items}, {"page", 0}, {"size", 50}, {"totalElements", 3}, {"totalPages", 1}});
    });
    ASSERT_TRUE(openHub(u"grp-peer-open"_s));
    ASSERT_TRUE(screen.waitFor(u"group-retest-t-retest"_s));
    EXPECT_EQ(screen.text(u"group-live-text"_s), u"2 tests to sit here"_s);
    EXPECT_FALSE(screen.find(u"group-retest-t-done"_s));
    shots(u"hub-tests-to-sit"_s);
}

TEST_F(GroupHub, AFailedArchiveSaysSoAndStaysOnTheHub)
{
    qm::test::FakeGate refusal;
    screen.service().failNext(
        "DELETE", "/api/v1/groups/grp-inst",
        Failure::status(409, "GROUP_BUSY", "A test is still running in this group.").until(refusal));
    ASSERT_TRUE(openHub(u"grp-inst"_s));
    auto c = hub(u"grp-inst"_s);
    // Two presses while the first runs send one request.
    ASSERT_TRUE(screen.click(u"group-archive"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->archiving.peek(); }));
    c->launch(c->archiveGroup());
    refusal.open();
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText().contains(u"still running"_s); }));
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/groups/grp-inst"), 1u);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->archiving.peek(); }));
    EXPECT_EQ(currentPath(), u"/home/group/grp-inst"_s);
}

TEST_F(GroupHub, TheGroupSpaceIsEnteredOnceAndRestoredOnClose)
{
    spaces->enterGroupSpace(u"grp-before"_s, u"Before"_s, u"space-before"_s);
    ASSERT_TRUE(openHub(u"grp-inst"_s));
    auto c = hub(u"grp-inst"_s);
    c->openMaterials();
    ASSERT_TRUE(screen.waitUntil([&] { return spaces->activeGroupId() == u"grp-inst"_s; }));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == u"/home/group/grp-inst"_s; }));
    c->openMaterials();
    screen.settle();
    ASSERT_TRUE(c->previousGroupSpace());
    EXPECT_EQ(c->previousGroupSpace()->groupId, u"grp-before"_s);
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return currentPath() == u"/home/group/grp-inst"_s; }));
    c.reset();
    screen.navigator().replaceAll(u"/unknown-for-teardown"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return spaces->activeGroupId() == u"grp-before"_s; }));
}

} // namespace
