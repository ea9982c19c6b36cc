// Class notices, the timetable, groups, elections and the leaderboard: fixed page sizes and
// defaults, keys only when given, the timetable's body rules and defaults, enum texts refused
// before sending, and the answers that may lack a body.
#include "app/core/organisation/groups/elections_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/groups/leaderboard_service.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/organisation/timetable/timetable_service.h"
#include "quillmere_api_client/src/json_codec.h"

#include "org_fixture.h"

#include <QJsonObject>

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class NoticesGroupsTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        notices = std::make_unique<qm::ClassNoticesService>(api<qm::api::NoticesApi>());
        timetable =
            std::make_unique<qm::TimetableService>(api<qm::api::TimetableApi>(), [this] { ++changes; });
        groups = std::make_unique<qm::GroupsService>(api<qm::api::GroupsApi>());
        elections = std::make_unique<qm::ElectionsService>(api<qm::api::ElectionsApi>());
        leaderboard = std::make_unique<qm::LeaderboardService>(api<qm::api::LeaderboardApi>());
    }

    int changes = 0;
    std::unique_ptr<qm::ClassNoticesService> notices;
    std::unique_ptr<qm::TimetableService> timetable;
    std::unique_ptr<qm::GroupsService> groups;
    std::unique_ptr<qm::ElectionsService> elections;
    std::unique_ptr<qm::LeaderboardService> leaderboard;
};

TEST_F(NoticesGroupsTest, NoticeRequestsUseTheirFixedSizes)
{
    auto* n = notices.get();
    expectShapes({
        {"alerts always ask for all",
         [n] { return dropValue(n->alerts(2)); },
         "GET",
         "/api/v1/admin/alerts",
         "/api/v1/admin/alerts",
         {{"status", "ALL"}, {"page", "2"}, {"size", "20"}}},
        {"my alerts: page 0 of 3",
         [n] { return dropValue(n->myAlerts("s1")); },
         "GET",
         "/api/v1/me/admin-alerts",
         "/api/v1/me/admin-alerts",
         {{"spaceId", "s1"}, {"page", "0"}, {"size", "3"}}},
        {"targets without arguments",
         [n] { return dropValue(n->targets()); },
         "GET",
         "/api/v1/admin/notices/targets",
         "/api/v1/admin/notices/targets",
         {{"page", "0"}, {"size", "20"}},
         {"q", "spaceIds"}},
        {"message pages ask for 50",
         [n] { return dropValue(n->myQuillmereMessages(1)); },
         "GET",
         "/api/v1/me/quillmere-messages",
         "/api/v1/me/quillmere-messages",
         {{"page", "1"}, {"size", "50"}}},
        {"a space's notices take the caller's size",
         [n] { return dropValue(n->spaceNotices("s1", 1)); },
         "GET",
         "/api/v1/notices",
         "/api/v1/notices",
         {{"spaceId", "s1"}, {"page", "0"}, {"size", "1"}}},
        {"a notice without a request id",
         [n] {
             return dropValue(n->send({.title = "T", .body = " B ", .targetSpaceIds = {"s2", "s1"}}));
         },
         "POST",
         "/api/v1/admin/notices",
         "/api/v1/admin/notices",
         {},
         {},
         R"({"title":"T","body":" B ","targetSpaceIds":["s2","s1"]})"},
        {"an edit sends both texts",
         [n] { return dropValue(n->edit("n1", {.title = "T", .body = ""})); },
         "PATCH",
         "/api/v1/admin/notices/:id",
         "/api/v1/admin/notices/n1",
         {},
         {},
         R"({"title":"T","body":""})"},
        {"a message without about",
         [n] { return dropValue(n->messagePerson({.userId = "u1", .body = "Hi"})); },
         "POST",
         "/api/v1/admin/inbox/direct",
         "/api/v1/admin/inbox/direct",
         {},
         {},
         R"({"userId":"u1","body":"Hi"})"},
        {"a reply",
         [n] { return dropValue(n->replyToNotice("n1", "Thanks")); },
         "POST",
         "/api/v1/notices/:id/replies",
         "/api/v1/notices/n1/replies",
         {},
         {},
         R"({"body":"Thanks"})"},
    });

    service().clearRequests();
    service().json("GET", "/api/v1/admin/notices/targets", 200, "{}");
    ASSERT_TRUE(finish(notices->targets({.spaceIds = std::vector<QString>{"b", "a"}}))->succeeded());
    const auto sent = service().requestsTo("GET", "/api/v1/admin/notices/targets");
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> ids;
    for (auto [it, end] = sent[0].query.equal_range("spaceIds"); it != end; ++it)
        ids.push_back(it->second);
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "a"}));

    EXPECT_TRUE(finish(notices->send({.body = "no title"}))->errorAs<qm::ServiceArgumentError>());
    answer("GET", "/api/v1/notices/:id", 204);
    EXPECT_TRUE(finish(notices->notice("n1"))->failed());
}

TEST_F(NoticesGroupsTest, TimetableBodiesFollowTheDraft)
{
    qm::TimetableEventDraft draft;
    draft.title = QStringLiteral("  Lab  ");
    draft.type = qm::TimetableEventType::lab;
    draft.start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    draft.end = QDateTime(QDate(2026, 3, 2), QTime(11, 0), Qt::UTC);
    draft.venue = QStringLiteral("   ");
    draft.notes = QStringLiteral(" bring goggles ");
    draft.courseId = QStringLiteral("c1");
    draft.repeat = qm::TimetableRepeat::none;
    draft.repeatUntil = QDateTime(QDate(2026, 6, 1), QTime(0, 0));
    draft.targetSpaceId = QStringLiteral("s1");

    struct Case
    {
        const char* name;
        qm::TimetableScope scope;
        qm::TimetableRepeat repeat;
        std::string body;
    };
    const std::vector<Case> cases{
        {"personal: the course, no target, no repeat-until", qm::TimetableScope::personal,
         qm::TimetableRepeat::none,
         R"({"title":"Lab","eventType":"LAB","notes":"bring goggles","courseId":"c1","repeat":"NONE","scope":"PERSONAL"})"},
        {"class-wide: the target, no course", qm::TimetableScope::klass, qm::TimetableRepeat::weekly,
         R"({"title":"Lab","eventType":"LAB","notes":"bring goggles","repeat":"WEEKLY","repeatUntil":"2026-06-01","scope":"CLASS","targetSpaceId":"s1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::TimetableEventDraft d = draft;
        d.scope = c.scope;
        d.repeat = c.repeat;
        service().clearRequests();
        answer("POST", "/api/v1/timetable/events", 200, R"({"eventId":"e1"})");
        ASSERT_TRUE(finish(timetable->create(d))->succeeded());
        const auto sent = service().requestsTo("POST", "/api/v1/timetable/events");
        ASSERT_EQ(sent.size(), 1u);
        QJsonObject body = sent[0].json.object();
        EXPECT_EQ(qm::api::Instant::parseIso(body.take("startsAt").toString()),
                  qm::api::Instant::fromQDateTime(d.start));
        EXPECT_EQ(qm::api::Instant::parseIso(body.take("endsAt").toString()),
                  qm::api::Instant::fromQDateTime(d.end));
        EXPECT_EQ(body, QJsonDocument::fromJson(QByteArray::fromStdString(c.body)).object()) << sent[0].body;
    }
    EXPECT_EQ(changes, 2);

    qm::TimetableEventDraft blank = draft;
    blank.title = QStringLiteral("   ");
    EXPECT_EQ(qm::TimetableService::createBody(blank).title, QString());

    answer("DELETE", "/api/v1/timetable/events/:id", 500, R"({"code":"DOWN","message":"down"})");
    EXPECT_TRUE(finish(timetable->delete_("e1"))->failed());
    EXPECT_EQ(changes, 2);
    answer("PUT", "/api/v1/timetable/events/:id", 204);
    EXPECT_TRUE(finish(timetable->update("e1", draft))->failed());
    EXPECT_EQ(changes, 3); // the change ran before the missing body failed the call
}

TEST_F(NoticesGroupsTest, TimetableAnswersTakeTheirDefaults)
{
    answer(
        "GET", "/api/v1/timetable/upcoming", 200,
        R"([{"occurrenceStart":"2026-03-02T09:00:00Z","eventType":"SEMINAR"},{"eventId":"e2","title":"Exam","eventType":"EXAM"}])");
    const auto upcoming = finish(timetable->upcoming());
    ASSERT_TRUE(upcoming->succeeded());
    ASSERT_EQ(upcoming->value->size(), 2u);
    EXPECT_EQ((*upcoming->value)[0].id, QString());
    EXPECT_EQ((*upcoming->value)[0].title, QStringLiteral("Event"));
    EXPECT_EQ((*upcoming->value)[0].type, qm::TimetableEventType::other);
    EXPECT_EQ((*upcoming->value)[0].start, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC).toLocalTime());
    EXPECT_EQ((*upcoming->value)[1].type, qm::TimetableEventType::exam);
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/timetable/upcoming")[0].queryValue("limit"), "2");

    answer(
        "GET", "/api/v1/timetable/options", 200,
        R"({"courses":[{"title":"No id"},{"courseId":"c1"}],"publishTargets":[{"title":"No id"},{"spaceId":"s1","scope":"class"},{"spaceId":"s2","scope":"COURSE","title":"Bio"}]})");
    const auto options = finish(timetable->options());
    ASSERT_TRUE(options->succeeded());
    ASSERT_EQ(options->value->courses.size(), 1u);
    EXPECT_EQ(options->value->courses[0].title, QStringLiteral("Course"));
    ASSERT_EQ(options->value->targets.size(), 2u);
    EXPECT_EQ(options->value->targets[0].scope, qm::TimetableScope::personal);
    EXPECT_EQ(options->value->targets[0].title, QStringLiteral("Class"));
    EXPECT_EQ(options->value->targets[1].scope, qm::TimetableScope::course);

    answer("GET", "/api/v1/timetable/options", 204);
    const auto none = finish(timetable->options());
    ASSERT_TRUE(none->succeeded());
    EXPECT_EQ(*none->value, qm::TimetableOptions{});
}

TEST_F(NoticesGroupsTest, GroupRequestsSendTheirDefaultsAndEnumTexts)
{
    auto* g = groups.get();
    auto* e = elections.get();
    auto* l = leaderboard.get();
    const std::string member = R"({"userId":"u1"})";
    expectShapes({
        {"members by default",
         [g] { return dropValue(g->listMembers("g1")); },
         "GET",
         "/api/v1/groups/:id/members",
         "/api/v1/groups/g1/members",
         {{"status", "ACTIVE"}, {"staff", "false"}, {"page", "0"}, {"size", "20"}}},
        {"an invite without arguments",
         [g] { return dropValue(g->createInvite("g1")); },
         "POST",
         "/api/v1/groups/:id/invites",
         "/api/v1/groups/g1/invites",
         {},
         {},
         R"({"roleOnJoin":"MEMBER"})"},
        {"appointing always demotes",
         [g] { return dropValue(g->appointCoordinator("g1", "u2")); },
         "POST",
         "/api/v1/groups/:id/coordinator",
         "/api/v1/groups/g1/coordinator",
         {},
         {},
         R"({"userId":"u2","demotePrevious":true})"},
        {"my groups: page 0 of 50",
         [g] { return dropValue(g->listMyGroups()); },
         "GET",
         "/api/v1/groups",
         "/api/v1/groups",
         {{"page", "0"}, {"size", "50"}}},
        {"a settings change",
         [g] {
             return dropValue(g->updateGroup(
                 "g1", {.visibility = QStringLiteral("UNLISTED"),
                                                     .leaderboardVisibility = QStringLiteral("MEMBERS")}));
         },
         "PATCH",
         "/api/v1/groups/:id",
         "/api/v1/groups/g1",
         {},
         {},
         R"({"visibility":"UNLISTED","leaderboardVisibility":"MEMBERS"})"},
        {"a vote",
         [e] { return dropValue(e->vote("el1", "u3")); },
         "POST",
         "/api/v1/elections/:id/votes",
         "/api/v1/elections/el1/votes",
         {},
         {},
         R"({"nomineeUserId":"u3"})"},
        {"the leaderboard: page 0 of 20",
         [l] { return dropValue(l->getLeaderboard("g1")); },
         "GET",
         "/api/v1/groups/:id/leaderboard",
         "/api/v1/groups/g1/leaderboard",
         {{"page", "0"}, {"size", "20"}}},
    });

    service().clearRequests();
    EXPECT_TRUE(finish(
        groups->updateGroup(
            "g1", {.visibility = QStringLiteral("private"), .leaderboardVisibility = QStringLiteral("OFF")}))
                ->errorAs<qm::ServiceArgumentError>());
    EXPECT_TRUE(finish(groups->updateGroup("g1", {.visibility = QStringLiteral("PRIVATE")}))
                           ->errorAs<qm::ServiceArgumentError>());
    EXPECT_TRUE(finish(groups->createInvite("g1", {.roleOnJoin = QStringLiteral("OWNER")}))
                           ->errorAs<qm::ServiceArgumentError>());
    EXPECT_EQ(service().requestCount(), 0u);
}

TEST_F(NoticesGroupsTest, GroupAnswersThatMayLackABody)
{
    for (const auto& [status, awaiting] : std::vector<std::pair<int, bool>>{{200, false}, {202, true}}) {
        answer("POST", "/api/v1/groups/join", status, R"({"id":"g1","name":"Chemistry circle"})");
        const auto joined = finish(groups->joinByToken("tok"));
        ASSERT_TRUE(joined->succeeded());
        EXPECT_EQ(joined->value->awaitingApproval, awaiting);
        EXPECT_EQ(joined->value->group.id, QStringLiteral("g1"));
    }
    answer("GET", "/api/v1/groups/:id/archived-students", 200, "{}");
    const auto students = finish(groups->archivedCourseStudents("g1"));
    ASSERT_TRUE(students->succeeded());
    EXPECT_EQ(*students->value, 0);
    answer("DELETE", "/api/v1/groups/:id/archived-students", 200, R"({"students":4})");
    EXPECT_EQ(*finish(groups->takeArchivedCourseFromStudents("g1"))->value, 4);

    answer("GET", "/api/v1/groups/:id/elections/active", 204);
    const auto active = finish(elections->getActiveGroupElection("g1"));
    ASSERT_TRUE(active->succeeded());
    EXPECT_FALSE(*active->value);
    answer("GET", "/api/v1/groups", 204);
    EXPECT_TRUE(finish(groups->listMyGroups())->failed());
}

} // namespace
