// The groups, classes, elections, leaderboard and timetable groups: their irregular wire rules and one
// real round trip.
#include "quillmere_api_client/api/classes_api.h"
#include "quillmere_api_client/api/elections_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/leaderboard_api.h"
#include "quillmere_api_client/api/timetable_api.h"
#include "quillmere_api_client/model/create_group_request.h"
#include "quillmere_api_client/model/create_timetable_event_request.h"
#include "quillmere_api_client/model/group_detail.h"
#include "quillmere_api_client/model/group_member_dto.h"
#include "quillmere_api_client/model/leaderboard_entry_dto.h"
#include "quillmere_api_client/model/timetable_event_dto.h"
#include "quillmere_api_client/model/update_timetable_event_request.h"
#include "quillmere_api_client/model/vote_request.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"

#include "api_round_trip.h"
#include "path_cases.h"
#include "qt_printers.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm::api {
namespace {

using qm::api::testing::ApiRoundTripTest;
using qm::api::testing::expectPathCases;
using qm::api::testing::PathCase;
using qm::api::testing::respondEachWith;
using qm::api::testing::runTask;

class GroupsGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(GroupsGroupCalls, QueriesAndPathsAreFilledAsTheServiceExpects)
{
    GroupsApi groups(fake);
    LeaderboardApi leaderboard(fake);
    ClassesApi classes(fake);
    TimetableApi timetable(fake);
    const Instant from = Instant::fromCivil(2025, 3, 3);
    const Instant to = Instant::fromCivil(2025, 3, 10);
    const PathCase cases[] = {
        {[&] { runTask(groups.apiV1GroupsGet()); }, "/api/v1/groups?page=0&size=50"},
        {[&] {
             runTask(groups.apiV1GroupsGroupIdMembersGet(QStringLiteral("g1"), QStringLiteral("ACTIVE"),
                                                                                              false, 20));
         },
         "/api/v1/groups/g1/members?status=ACTIVE&staff=false&page=0&size=20"},
        {[&] { runTask(groups.apiV1GroupsGroupIdInvitesGet(QStringLiteral("g1"))); },
         "/api/v1/groups/g1/invites?page=0&size=20"},
        {[&] { runTask(groups.apiV1GroupsInvitesTokenPreviewGet(QStringLiteral("a/b?c"))); },
         "/api/v1/groups/invites/a%2Fb%3Fc/preview"},
        {[&] { runTask(leaderboard.apiV1GroupsGroupIdLeaderboardGet(QStringLiteral("g1"))); },
         "/api/v1/groups/g1/leaderboard?page=0&size=20"},
        {[&] { runTask(classes.apiV1ClassesClassIdGroupsGet(QStringLiteral("c1"))); },
         "/api/v1/classes/c1/groups?page=0&size=50"},
        {[&] { runTask(timetable.listUpcomingTimetable()); }, "/api/v1/timetable/upcoming?limit=2"},
        {[&] { runTask(timetable.listTimetableOccurrences(from, to)); },
         "/api/v1/timetable/events?from=2025-03-03T00%3A00%3A00.000Z&to=2025-03-10T00%3A00%3A00.000Z"},
        {[&] { runTask(timetable.getTimetableEvent(QStringLiteral("e/1"))); },
         "/api/v1/timetable/events/e%2F1"},
    };
    expectPathCases(*fake, cases, respondEachWith(204));
}

TEST_F(GroupsGroupCalls, StatusCodesStayReadableBesideTheValue)
{
    GroupsApi groups(fake);
    RawResponse accepted;
    accepted.statusCode = 202;
    accepted.body = R"({"id":"g1","myRole":"VIEWER"})";
    fake->respond(accepted);
    JoinGroupRequest join;
    join.token = QStringLiteral("t");
    const auto joined = runTask(groups.apiV1GroupsJoinPost(join));
    EXPECT_EQ(joined.statusCode(), 202);
    EXPECT_EQ(joined.value->myRole, GroupDetailMyRoleEnum::VIEWER);
    EXPECT_EQ(fake->requests()[0].body, QByteArray(R"({"token":"t"})"));

    fake->respondWith(204);
    const auto none = runTask(groups.apiV1GroupsGroupIdGet(QStringLiteral("g1")));
    EXPECT_FALSE(none.value.has_value());

    fake->respondWith(200, "archived");
    const RawResponse archived = runTask(groups.apiV1GroupsGroupIdDelete(QStringLiteral("g1")));
    EXPECT_EQ(archived.body, QByteArray("archived"));

    // Both verbs of the archived-students path read the same model.
    fake->respondWith(200, R"({"students":4})");
    fake->respondWith(200, R"({})");
    EXPECT_EQ(runTask(groups.archivedCourseStudents(QStringLiteral("g1"))).value->students, 4);
    EXPECT_FALSE(
        runTask(groups.takeArchivedCourseFromStudents(QStringLiteral("g1"))).value->students.has_value());
}

TEST_F(GroupsGroupCalls, UnknownWireEnumValuesFailTheAnswer)
{
    GroupsApi groups(fake);
    const char* bad[] = {
        R"({"myRole":"ADMIN"})",
        R"({"visibility":"private"})",
        R"({"origin":"PEER","status":"DELETED"})",
        R"({"leadTutor":{"userId":5}})",
    };
    for (const char* json : bad) {
        fake->respondWith(200, json);
        try {
            runTask(groups.apiV1GroupsGroupIdGet(QStringLiteral("g1")));
            ADD_FAILURE() << json;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown) << json;
            EXPECT_EQ(e.response()->body, QByteArray(json));
        }
    }
    const auto member = fromJson<GroupMemberDto>(
        QByteArray(R"({"spaceRole":"COORDINATOR","status":"INVITED","roles":["A","B"]})"));
    EXPECT_EQ(member.spaceRole, GroupMemberDtoSpaceRoleEnum::COORDINATOR);
    EXPECT_EQ(member.status, GroupMemberDtoStatusEnum::INVITED);
    EXPECT_THROW(fromJson<GroupMemberDto>(QByteArray(R"({"status":"LEFT"})")), EnumValueError);
}

TEST(GroupsGroupModels, CreateGroupRequestStartsWithItsDefaults)
{
    CreateGroupRequest fresh;
    fresh.name = QStringLiteral("Maths");
    EXPECT_EQ(
        toJson(fresh),
        QByteArray(
            R"({"name":"Maths","visibility":"PRIVATE","memberUploadAllowed":true,"memberTestCreateAllowed":false,"requireJoinApproval":false})"));
    // Read: defaults first, then the keys present; a caller may drop a default.
    const auto read = fromJson<CreateGroupRequest>(QByteArray(R"({"name":"Maths","visibility":"UNLISTED"})"));
    EXPECT_EQ(read.visibility, CreateGroupRequestVisibilityEnum::UNLISTED);
    EXPECT_EQ(read.memberUploadAllowed, true);
    CreateGroupRequest dropped = fresh;
    dropped.memberUploadAllowed.reset();
    dropped.leaderboardVisibility = CreateGroupRequestLeaderboardVisibilityEnum::MEMBERS;
    EXPECT_EQ(
        toJson(dropped),
        QByteArray(
            R"({"name":"Maths","visibility":"PRIVATE","memberTestCreateAllowed":false,"requireJoinApproval":false,"leaderboardVisibility":"MEMBERS"})"));
    EXPECT_THROW(fromJson<CreateGroupRequest>(QByteArray(R"({"visibility":"PRIVATE"})")), MissingFieldError);
}

TEST(GroupsGroupModels, AVoteAlwaysNamesItsNominee)
{
    VoteRequest vote;
    vote.nomineeUserId = QStringLiteral("u3");
    EXPECT_EQ(toJson(vote), QByteArray(R"({"nomineeUserId":"u3"})"));
    EXPECT_EQ(fromJson<VoteRequest>(toJson(vote)), vote);
    // The key is always written, and a vote without it does not read.
    EXPECT_EQ(toJson(VoteRequest{}), QByteArray(R"({"nomineeUserId":""})"));
    try {
        fromJson<VoteRequest>(QByteArray("{}"));
        ADD_FAILURE();
    } catch (const MissingFieldError& e) {
        EXPECT_EQ(e.className(), QStringLiteral("VoteRequest"));
        EXPECT_EQ(e.field(), QStringLiteral("nomineeUserId"));
    }
}

TEST(GroupsGroupModels, TimetableRequestsWriteDefaultsAndDates)
{
    CreateTimetableEventRequest create;
    create.title = QStringLiteral("Exam");
    create.eventType = QStringLiteral("EXAM");
    create.startsAt = Instant::fromCivil(2025, 3, 3, 9);
    create.endsAt = Instant::fromCivil(2025, 3, 3, 11);
    EXPECT_EQ(
        toJson(create),
        QByteArray(
            R"({"title":"Exam","eventType":"EXAM","startsAt":"2025-03-03T09:00:00.000Z","endsAt":"2025-03-03T11:00:00.000Z","repeat":"NONE","scope":"PERSONAL"})"));
    create.repeat.reset();
    create.repeatUntil = Date{2025, 4, 1};
    EXPECT_EQ(
        toJson(create),
        QByteArray(
            R"({"title":"Exam","eventType":"EXAM","startsAt":"2025-03-03T09:00:00.000Z","endsAt":"2025-03-03T11:00:00.000Z","repeatUntil":"2025-04-01","scope":"PERSONAL"})"));

    UpdateTimetableEventRequest update;
    update.title = QStringLiteral("Exam");
    update.eventType = QStringLiteral("EXAM");
    update.startsAt = create.startsAt;
    update.endsAt = create.endsAt;
    EXPECT_EQ(
        toJson(update),
        QByteArray(
            R"({"title":"Exam","eventType":"EXAM","startsAt":"2025-03-03T09:00:00.000Z","endsAt":"2025-03-03T11:00:00.000Z","repeat":"NONE"})"));
    try {
        fromJson<UpdateTimetableEventRequest>(
            QByteArray(R"({"title":"t","eventType":"LAB","startsAt":"2025-03-03T09:00:00Z"})"));
        ADD_FAILURE();
    } catch (const MissingFieldError& e) {
        EXPECT_EQ(e.className(), QStringLiteral("UpdateTimetableEventRequest"));
        EXPECT_EQ(e.field(), QStringLiteral("endsAt"));
    }

    // Event kinds, scopes and repeat rules are free text on the wire; a date is a calendar day.
    const auto event = fromJson<TimetableEventDto>(QByteArray(
        R"({"eventType":"FIELD_TRIP","scope":"SCHOOL","repeat":"MONTHLY","repeatUntil":"2025-04-01","startsAt":"2025-03-03T10:00:00+01:00"})"));
    EXPECT_EQ(event.eventType, QStringLiteral("FIELD_TRIP"));
    EXPECT_EQ(event.repeatUntil, (Date{2025, 4, 1}));
    EXPECT_EQ(event.startsAt, Instant::fromCivil(2025, 3, 3, 9));
    EXPECT_THROW(fromJson<TimetableEventDto>(QByteArray(R"({"repeatUntil":20250401})")), JsonReadError);
}

TEST(GroupsGroupModels, LeaderboardEntriesCompareAllSevenValues)
{
    const auto entry = fromJson<LeaderboardEntryDto>(
        QByteArray(R"({"rank":1,"userId":null,"displayName":"Ada","averagePercentage":87.5,"x":1})"));
    EXPECT_FALSE(entry.userId.has_value());
    EXPECT_EQ(entry.averagePercentage, 87.5);
    EXPECT_EQ(toJson(entry), QByteArray(R"({"rank":1,"displayName":"Ada","averagePercentage":87.5})"));
    auto other = entry;
    other.averagePercentage = 87.25;
    EXPECT_NE(entry, other);
    EXPECT_EQ(qHash(entry), qHash(fromJson<LeaderboardEntryDto>(
                                QByteArray(R"({"displayName":"Ada","averagePercentage":87.5,"rank":1})"))));
    EXPECT_THROW(fromJson<LeaderboardEntryDto>(QByteArray(R"({"avatar":"a.png"})")), JsonReadError);
}

class GroupsRoundTrip : public ApiRoundTripTest
{};

TEST_F(GroupsRoundTrip, ReadsTheOccurrencesOfAWeek)
{
    service().json(
        "GET", "/api/v1/timetable/events", 200,
        R"([{"eventId":"e1","occurrenceStart":"2025-03-04T09:00:00Z","occurrenceEnd":"2025-03-04T10:00:00Z","eventType":"LECTURE","canEdit":false}])");
    TimetableApi timetable(transport);
    const auto answer = runTask(
        timetable.listTimetableOccurrences(Instant::fromCivil(2025, 3, 3), Instant::fromCivil(2025, 3, 10)));
    ASSERT_TRUE(answer.value.has_value());
    ASSERT_EQ(answer.value->size(), 1u);
    const auto& occurrence = answer.value->front();
    EXPECT_EQ(occurrence.eventId, QStringLiteral("e1"));
    EXPECT_EQ(occurrence.occurrenceStart, Instant::fromCivil(2025, 3, 4, 9));
    EXPECT_EQ(occurrence.canEdit, false);
    const auto seen = onlyRequestTo("GET", "/api/v1/timetable/events");
    EXPECT_EQ(seen.queryValue("from"), "2025-03-03T00:00:00.000Z");
    EXPECT_EQ(seen.queryValue("to"), "2025-03-10T00:00:00.000Z");
}

} // namespace
} // namespace qm::api
