// The directory group and the public-site models: their irregular wire rules and one real round trip.
#include "quillmere_api_client/api/directory_api.h"
#include "quillmere_api_client/model/decline_programme_request_request.h"
#include "quillmere_api_client/model/decline_requested_class_request.h"
#include "quillmere_api_client/model/publish_requested_class_request.h"
#include "quillmere_api_client/model/request_node_request.h"
#include "quillmere_api_client/model/site_ask_class_result_dto.h"
#include "quillmere_api_client/model/site_ask_node_request.h"
#include "quillmere_api_client/model/site_ask_programme_request.h"
#include "quillmere_api_client/model/site_ask_school_request.h"
#include "quillmere_api_client/model/site_browse_programme_detail_dto.h"
#include "quillmere_api_client/model/site_challenge_dto.h"
#include "quillmere_api_client/model/site_class_subject_dto.h"
#include "quillmere_api_client/model/site_expert_interest_request.h"
#include "quillmere_api_client/model/site_me_dto.h"
#include "quillmere_api_client/model/site_school_dto.h"
#include "quillmere_api_client/model/site_session_dto.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"

#include "api_round_trip.h"
#include "path_cases.h"
#include "qt_printers.h"
#include "read_failure.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm::api {
namespace {

using qm::api::testing::ApiRoundTripTest;
using qm::api::testing::expectPathCases;
using qm::api::testing::PathCase;
using qm::api::testing::readFailure;
using qm::api::testing::respondEachWith;
using qm::api::testing::runTask;

class DirectoryGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    DirectoryApi directory{fake};
};

TEST_F(DirectoryGroupCalls, OptionalQueryValuesAreSentOnlyWhenGiven)
{
    const PathCase cases[] = {
        {[&] { runTask(directory.apiV1BrowseInstitutionsGet()); },
         "/api/v1/browse/institutions?page=0&size=30"},
        {[&] { runTask(directory.apiV1BrowseInstitutionsGet(QStringLiteral("lag os"))); },
         "/api/v1/browse/institutions?q=lag%20os&page=0&size=30"},
        {[&] { runTask(directory.apiV1DirectoryQueueGet()); }, "/api/v1/directory/queue?page=0&size=30"},
        {[&] { runTask(directory.apiV1DirectoryQueueGet(QStringLiteral("PROGRAMME"))); },
         "/api/v1/directory/queue?targetType=PROGRAMME&page=0&size=30"},
        {[&] { runTask(directory.apiV1BrowseInstitutionsInstitutionIdProgrammesGet(QStringLiteral("i1"))); },
         "/api/v1/browse/institutions/i1/programmes"},
        {[&] {
             runTask(directory.apiV1BrowseInstitutionsInstitutionIdProgrammesGet(QStringLiteral("i1"), true));
         },
         "/api/v1/browse/institutions/i1/programmes?ownOnly=true"},
        {[&] { runTask(directory.classRequestQueue()); }, "/api/v1/class-requests/queue?page=0&size=50"},
        {[&] { runTask(directory.apiV1NodeRequestsQueueGet()); },
         "/api/v1/node-requests/queue?page=0&size=30"},
        // The type is filled before the id; the claim's type segment is a literal.
        {[&] {
             runTask(directory.apiV1DirectoryTargetTypeTargetIdGet(QStringLiteral("DIVISION"),
                                                                                  QStringLiteral("d/1")));
         },
         "/api/v1/directory/DIVISION/d%2F1"},
        {[&] {
             runTask(directory.apiV1DirectoryINSTITUTIONInstitutionIdClaimPost(
                 QStringLiteral("i9"), ClaimInstitutionRequest{QStringLiteral("u1")}));
         },
         "/api/v1/directory/INSTITUTION/i9/claim"},
        {[&] {
             runTask(directory.apiV1ProgrammeRequestsRequestIdFulfilPost(
                 QStringLiteral("r1"), QStringLiteral("p 2")));
         },
         "/api/v1/programme-requests/r1/fulfil?programmeId=p%202"},
    };
    expectPathCases(*fake, cases, respondEachWith(204));
}

TEST_F(DirectoryGroupCalls, PostsWithoutBodyAndAnswersThatAreNotRead)
{
    fake->respondWith(200, R"({"closed":3})");
    const auto fulfilled = runTask(directory.apiV1NodeRequestsRequestIdFulfilPost(QStringLiteral("r1")));
    EXPECT_EQ(fulfilled.value->closed, 3);
    EXPECT_FALSE(fake->requests()[0].body.has_value());
    EXPECT_TRUE(fake->requests()[0].contentType.isEmpty());

    fake->respondWith(200, "not json at all");
    DeclineProgrammeRequestRequest decline;
    const RawResponse declined = runTask(directory.declineProgrammeRequest(QStringLiteral("r1"), decline));
    EXPECT_EQ(declined.body, QByteArray("not json at all"));
    EXPECT_EQ(fake->requests()[1].body, QByteArray("{}"));

    // A publish answered 201 made a new class; the status stays readable with the class.
    RawResponse created;
    created.statusCode = 201;
    created.body = R"({"classId":"c1"})";
    fake->respond(created);
    PublishRequestedClassRequest publish;
    publish.parentId = QStringLiteral("d1");
    publish.programmeId = QStringLiteral("p1");
    const auto published = runTask(directory.publishRequestedClass(publish));
    EXPECT_EQ(published.statusCode(), 201);
    EXPECT_TRUE(published.value.has_value());

    // 204 on a list operation: no value and no error.
    fake->respondWith(204);
    const auto children = runTask(directory.apiV1BrowseDivisionsDivisionIdChildrenGet(QStringLiteral("d1")));
    EXPECT_FALSE(children.value.has_value());
}

TEST_F(DirectoryGroupCalls, AnUnknownEnumTextFailsTheWholeAnswer)
{
    const char* bad[] = {
        R"({"items":[{"targetType":"PROGRAMME"},{"targetType":"SCHOOL"}]})",
        R"({"items":[{"targetType":"programme"}]})",
        R"({"items":[{"targetType":7}]})",
    };
    for (const char* json : bad) {
        fake->respondWith(200, json);
        try {
            runTask(directory.apiV1DirectoryQueueGet());
            ADD_FAILURE() << json;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown) << json;
            EXPECT_EQ(e.response()->body, QByteArray(json));
        }
    }
    fake->respondWith(200, R"([{"nodeId":"n1","nodeType":"DEPARTMENT"}])");
    const auto nodes =
        runTask(directory.apiV1BrowseInstitutionsInstitutionIdChildrenGet(QStringLiteral("i1")));
    ASSERT_EQ(nodes.value->size(), 1u);
    EXPECT_EQ(nodes.value->at(0).nodeType, BrowseNodeDtoNodeTypeEnum::DEPARTMENT);
}

TEST(DirectoryGroupModels, RequestBodiesWriteRequiredKeysFirstInTableOrder)
{
    DeclineRequestedClassRequest decline;
    decline.note = QStringLiteral("no tutors");
    decline.parentId = QStringLiteral("d1");
    decline.programmeId = QStringLiteral("p1");
    EXPECT_EQ(toJson(decline), QByteArray(R"({"parentId":"d1","programmeId":"p1","note":"no tutors"})"));

    PublishRequestedClassRequest publish;
    publish.parentId = QStringLiteral("a");
    publish.programmeId = QStringLiteral("b");
    publish.programmeStageId = QStringLiteral("c");
    publish.title = QStringLiteral("d");
    publish.academicPeriod = QStringLiteral("e");
    publish.classStageId = QStringLiteral("f");
    EXPECT_EQ(
        toJson(publish),
        QByteArray(
            R"({"parentId":"a","programmeId":"b","programmeStageId":"c","title":"d","academicPeriod":"e","classStageId":"f"})"));

    const auto node = fromJson<RequestNodeRequest>(
        QByteArray(R"({"name":"Law","nodeType":"DIVISION","parentId":"i1","x":1})"));
    EXPECT_EQ(node.nodeType, RequestNodeRequestNodeTypeEnum::DIVISION);
    EXPECT_EQ(toJson(node), QByteArray(R"({"parentId":"i1","nodeType":"DIVISION","name":"Law"})"));
    try {
        fromJson<RequestNodeRequest>(QByteArray(R"({"parentId":"i1","nodeType":"FACULTY","name":"Law"})"));
        ADD_FAILURE();
    } catch (const EnumValueError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("FACULTY"));
    }
}

TEST(PublicSiteModels, MissingRequiredFieldsAreNamedInTableOrder)
{
    struct Case
    {
        std::function<void()> read;
        const char* className;
        const char* field;
    };
    const Case cases[] = {
        {[] { fromJson<SiteAskClassResultDto>(QByteArray(R"({"classSpaceId":"s"})")); },
         "SiteAskClassResultDto", "result"},
        {[] { fromJson<SiteSessionDto>(QByteArray(R"({"accessToken":"a","email":"e"})")); }, "SiteSessionDto",
         "expiresInSeconds"},
        {[] {
             fromJson<SiteMeDto>(
                 QByteArray(R"({"displayName":"d","email":"e","waitingTotal":0,"requestsTotal":0})"));
         },
         "SiteMeDto", "classesTotal"},
        {[] {
             fromJson<SiteMeDto>(QByteArray(
                 R"({"displayName":"d","email":"e","classesTotal":1,"waitingTotal":0,"requestsTotal":0,"classes":[{"spaceId":"s","title":"t"}]})"));
         },
         "SiteMeClassDto", "since"},
        {[] {
             fromJson<SiteChallengeDto>(QByteArray(
                 R"({"challengeId":"c","salt":"s","bits":20,"minSeconds":null,"expiresAt":"2024-03-01T10:00:00Z"})"));
         },
         "SiteChallengeDto", "minSeconds"},
    };
    for (const auto& c : cases) {
        const std::string expect = std::string("missing:") + c.className + '.' + c.field;
        EXPECT_EQ(readFailure(c.read), expect) << expect;
    }
    // A request whose check is missing cannot be read at all.
    EXPECT_THROW(fromJson<SiteAskSchoolRequest>(QByteArray(R"({"name":"n","centreType":"SECONDARY"})")),
                 JsonReadError);
}

TEST(PublicSiteModels, ListsThatAreNeverUnsetAndOptionalKeys)
{
    const auto me = fromJson<SiteMeDto>(QByteArray(
        R"({"displayName":"d","email":"e","classesTotal":0,"waitingTotal":0,"requestsTotal":12})"));
    EXPECT_TRUE(me.classes.empty());
    EXPECT_EQ(
        toJson(me),
        QByteArray(
            R"({"displayName":"d","email":"e","classes":[],"classesTotal":0,"waiting":[],"waitingTotal":0,"requests":[],"requestsTotal":12})"));

    const auto school = fromJson<SiteSchoolDto>(QByteArray(R"({"kind":"EXAM","name":"WAEC","place":null})"));
    EXPECT_EQ(school.kind, SiteSchoolDtoKindEnum::EXAM);
    EXPECT_EQ(toJson(school), QByteArray(R"({"kind":"EXAM","name":"WAEC","classes":[]})"));

    const auto programme = fromJson<SiteBrowseProgrammeDetailDto>(
        QByteArray(R"({"id":"p","title":"t","stages":[{"title":"100L"}]})"));
    EXPECT_TRUE(programme.stages.at(0).classes.empty());

    SiteAskProgrammeRequest ask;
    ask.nodeId = QStringLiteral("n");
    ask.title = QStringLiteral("t");
    ask.check.challengeId = QStringLiteral("c");
    ask.check.nonce = QStringLiteral("1");
    EXPECT_EQ(toJson(ask),
              QByteArray(R"({"nodeId":"n","title":"t","check":{"challengeId":"c","nonce":"1"}})"));
    ask.nodeType = QStringLiteral("anything at all");
    ask.code = QStringLiteral("LAW");
    ask.check.website = QString();
    EXPECT_EQ(
        toJson(ask),
        QByteArray(
            R"({"nodeType":"anything at all","nodeId":"n","title":"t","code":"LAW","check":{"challengeId":"c","nonce":"1","website":""}})"));

    const auto subject =
        fromJson<SiteClassSubjectDto>(QByteArray(R"({"courseId":"c","title":"t","required":false})"));
    EXPECT_EQ(subject.required_, false);
}

TEST(PublicSiteModels, EnumsAreStrictAndTimesComeBackInUtc)
{
    EXPECT_THROW(
        fromJson<SiteAskNodeRequest>(QByteArray(
            R"({"parentType":"DEPARTMENT","parentId":"p","nodeType":"DIVISION","name":"n","check":{"challengeId":"c","nonce":"1"}})")),
        EnumValueError);
    EXPECT_THROW(fromJson<SiteAskClassResultDto>(QByteArray(R"({"result":"formed"})")), EnumValueError);
    const auto result =
        fromJson<SiteAskClassResultDto>(QByteArray(R"({"result":"FORMED","classSpaceId":null})"));
    EXPECT_EQ(toJson(result), QByteArray(R"({"result":"FORMED"})"));

    const auto challenge = fromJson<SiteChallengeDto>(QByteArray(
        R"({"challengeId":"c","salt":"s","bits":20,"minSeconds":3,"expiresAt":"2024-03-01T10:00:00+01:00"})"));
    EXPECT_EQ(
        toJson(challenge),
        QByteArray(
            R"({"challengeId":"c","salt":"s","bits":20,"minSeconds":3,"expiresAt":"2024-03-01T09:00:00.000Z"})"));

    SiteExpertInterestRequest interest = fromJson<SiteExpertInterestRequest>(QByteArray(
        R"({"wantsTutor":true,"wantsSme":false,"fullName":"Ada","highestQualification":"PHD","qualifications":"x","consent":true,"courseIds":["c1"],"check":{"challengeId":"c","nonce":"n"}})"));
    EXPECT_EQ(interest.highestQualification, SiteExpertInterestRequestHighestQualificationEnum::PHD);
    EXPECT_FALSE(interest.disciplineIds.has_value());
    EXPECT_THROW(
        fromJson<SiteExpertInterestRequest>(QByteArray(
            R"({"wantsTutor":true,"wantsSme":false,"fullName":"Ada","highestQualification":"PHD","qualifications":"x","consent":true,"courseIds":[null],"check":{"challengeId":"c","nonce":"n"}})")),
        JsonReadError);
}

class DirectoryRoundTrip : public ApiRoundTripTest
{};

TEST_F(DirectoryRoundTrip, SearchesInstitutions)
{
    service().json(
        "GET", "/api/v1/browse/institutions", 200,
        R"({"items":[{"institutionId":"i1","name":"Unilag","supporters":3,"threshold":5,"requestedByMe":true}],"page":0,"size":30,"totalElements":1,"totalPages":1})");
    DirectoryApi directory(transport);
    const auto answer = runTask(directory.apiV1BrowseInstitutionsGet(QStringLiteral("uni+lag")));
    ASSERT_TRUE(answer.value.has_value());
    ASSERT_EQ(answer.value->items->size(), 1u);
    EXPECT_EQ(answer.value->items->at(0).name, QStringLiteral("Unilag"));
    EXPECT_EQ(answer.value->items->at(0).requestedByMe, true);
    EXPECT_EQ(onlyRequestTo("GET", "/api/v1/browse/institutions").rawQuery, "q=uni%2Blag&page=0&size=30");
}

} // namespace
} // namespace qm::api
