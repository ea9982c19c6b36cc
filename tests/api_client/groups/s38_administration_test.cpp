// The administration group: its irregular wire rules and one real round trip.
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/model/expert_interest_dto.h"
#include "quillmere_api_client/model/expert_interest_page_dto.h"
#include "quillmere_api_client/model/grant_content_entitlement_request.h"
#include "quillmere_api_client/model/interest_opening_discipline_dto.h"
#include "quillmere_api_client/model/programme_subject_admin_dto.h"
#include "quillmere_api_client/model/set_subject_curation_request.h"
#include "quillmere_api_client/model/update_expert_interest_request.h"
#include "quillmere_api_client/model/update_programme_subject_request.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"
#include "read_failure.h"

#include "qt_printers.h"
#include "tests/api_client/api_round_trip.h"
#include "tests/api_client/path_cases.h"
#include "tests/api_client/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm::api {
namespace {

using qm::api::testing::ApiRoundTripTest;
using qm::api::testing::expectPathCases;
using qm::api::testing::runTask;

class AdminGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(AdminGroupCalls, QueryKeysFixedValuesAndSecurity)
{
    AdminApi admin(fake);
    const QString p = QStringLiteral("p1");
    struct Case
    {
        std::function<void()> call;
        const char* method;
        const char* pathAndQuery;
        bool bearer;
        const char* answer;
    };
    const Case cases[] = {
        {[&] { runTask(admin.apiV1AdminProgrammesGet(0, false)); }, "GET",
         "/api/v1/admin/programmes?page=0&size=50&platformOnly=false", true, "{}"},
        {[&] { runTask(admin.apiV1AdminProgrammesGet(3, true, std::nullopt, QStringLiteral("law"))); }, "GET",
         "/api/v1/admin/programmes?page=3&size=50&q=law&platformOnly=true", true, "{}"},
        {[&] {
             runTask(
                 admin.previewSubjectMainCourseChange(p, QStringLiteral("c1"), QStringLiteral("c2"), false));
         },
         "GET", "/api/v1/admin/programmes/p1/subjects/c1/main-course-change?to=c2&keepOld=false", true, "{}"},
        {[&] {
             runTask(admin.previewStageSubjectMainCourseChange(
                 p, QStringLiteral("st1"), QStringLiteral("c1"), QStringLiteral("c2"), true));
         },
         "GET", "/api/v1/admin/programmes/p1/stages/st1/subjects/c1/main-course-change?to=c2&keepOld=true",
         true, "{}"},
        {[&] {
             runTask(admin.apiV1AdminProgrammesProgrammeIdStagesStageIdSubjectsCourseIdDelete(
                 p, QStringLiteral("st1"), QStringLiteral("c1"), QStringLiteral("KEEP")));
         },
         "DELETE", "/api/v1/admin/programmes/p1/stages/st1/subjects/c1?students=KEEP", true, "{}"},
        {[&] { runTask(admin.apiV1AdminDisciplinesGet()); }, "GET",
         "/api/v1/admin/disciplines?page=0&size=100", true, "{}"},
        {[&] { runTask(admin.apiV1AdminDisciplinesGet(QStringLiteral("d1"))); }, "GET",
         "/api/v1/admin/disciplines?parentId=d1&page=0&size=100", true, "{}"},
        {[&] { runTask(admin.apiV1AdminLibraryCoursesGet(25)); }, "GET",
         "/api/v1/admin/library/courses?page=0&size=25", true, "{}"},
        {[&] { runTask(admin.apiV1AdminEntitlementsGet(QStringLiteral("s1"))); }, "GET",
         "/api/v1/admin/entitlements?spaceId=s1&page=0&size=50", true, "{}"},
        {[&] { runTask(admin.adminExpertInterestList(QStringLiteral("NEW"), 1)); }, "GET",
         "/api/v1/admin/expert-interest?status=NEW&page=1&size=20", false, "{}"},
        {[&] { runTask(admin.appUsageReport()); }, "GET", "/api/v1/admin/usage", false, "{}"},
        {[&] { runTask(admin.appUsageClasses(0)); }, "GET", "/api/v1/admin/usage/classes?page=0&size=20",
         false, "{}"},
        {[&] { runTask(admin.apiV1AdminMoatMetricsTrendGet()); }, "GET",
         "/api/v1/admin/moat-metrics/trend?page=0&size=30", true, "{}"},
        {[&] { runTask(admin.sufficiencyCourses(QStringLiteral("SCORE_ASC"), 0)); }, "GET",
         "/api/v1/admin/sufficiency/courses?sort=SCORE_ASC&page=0&size=20", true, "{}"},
        {[&] {
             runTask(admin.sufficiencyCourses(QStringLiteral("CODE"), 2,
                                                             QStringLiteral("d1"), QStringLiteral("x")));
         },
         "GET", "/api/v1/admin/sufficiency/courses?disciplineId=d1&q=x&sort=CODE&page=2&size=20", true, "{}"},
        {[&] { runTask(admin.listQuestionRemovalRequests()); }, "GET",
         "/api/v1/admin/question-removal-requests?status=PENDING&page=0&size=50", true, "{}"},
        {[&] { runTask(admin.adminSearchUsers(QStringLiteral("ann"))); }, "GET",
         "/api/v1/admin/users?q=ann&page=0&size=20", false, "{}"},
        {[&] { runTask(admin.apiV1AdminChatPolicyVersionGet(12)); }, "GET", "/api/v1/admin/chat-policy/12",
         true, "{}"},
        {[&] { runTask(admin.subtopicPointsSufficiency(QStringLiteral("c1"), QStringLiteral("sub1"), 3)); },
         "GET", "/api/v1/admin/sufficiency/courses/c1/subtopics/sub1/points?page=3&size=20", true, "{}"},
        {[&] { runTask(admin.adminSiteClass(QStringLiteral("s1"))); }, "GET", "/api/v1/admin/site/classes/s1",
         false,
         R"({"spaceId":"s1","title":"t","schoolName":"n","shown":true,"switchedOn":true,"listable":true,"reason":"CAN_SHOW","schoolShownClasses":1,"schoolListableClasses":2})"},
        {[&] { runTask(admin.apiV1AdminDisciplinesTreeGet()); }, "GET", "/api/v1/admin/disciplines/tree",
         true, "[]"},
    };
    expectPathCases(
        *fake, cases, [](FakeTransport& transport, const Case& c) { transport.respondWith(200, c.answer); },
        [](const ApiRequest& request, const Case& c) {
            EXPECT_EQ(request.method, QByteArray(c.method));
            EXPECT_EQ(request.secure.size(), c.bearer ? 1u : 0u);
        });
}

TEST_F(AdminGroupCalls, BodilessCallsRawAnswersAndUnreadableAnswers)
{
    AdminApi admin(fake);
    fake->respondWith(200, R"({"entitlementId":"e1","source":"PLATFORM_COHORT","status":"REVOKED"})");
    const auto revoked = runTask(admin.apiV1AdminEntitlementsEntitlementIdRevokePost(QStringLiteral("e1")));
    EXPECT_EQ(revoked.value->source_, QStringLiteral("PLATFORM_COHORT"));
    EXPECT_FALSE(fake->requests()[0].body.has_value());
    EXPECT_TRUE(fake->requests()[0].contentType.isEmpty());

    fake->respondWith(200, "ignored <html>");
    EXPECT_EQ(runTask(admin.apiV1AdminProgrammesProgrammeIdDelete(QStringLiteral("p/1"))).body,
                      QByteArray("ignored <html>"));
    EXPECT_EQ(fake->requests()[1].path, QStringLiteral("/api/v1/admin/programmes/p%2F1"));

    AttachProgrammeRequest attach;
    attach.programmeId = QStringLiteral("p1");
    fake->respondWith(201);
    runTask(admin.apiV1AdminDisciplinesDisciplineIdProgrammesPost(QStringLiteral("d1"), attach));
    EXPECT_EQ(fake->requests()[2].body, QByteArray(R"({"programmeId":"p1"})"));
    EXPECT_EQ(fake->requests()[2].contentType, QByteArray("application/json"));

    const char* bad[] = {
        R"({"items":[{"id":"i1","status":"NEW"}]})", // an offer without its required fields
        R"({"items":[{"id":"i1","status":"LATER","wantsTutor":true,"wantsSme":false,"fullName":"A","highestQualification":"PHD","qualifications":"q","createdAt":"2024-01-01T00:00:00Z"}]})",
    };
    for (const char* body : bad) {
        fake->respondWith(200, body);
        try {
            runTask(admin.adminExpertInterestList(QStringLiteral("NEW"), 0));
            ADD_FAILURE() << body;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown);
            EXPECT_EQ(e.response()->body, QByteArray(body));
        }
    }
}

TEST(AdminGroupModels, RequiredFieldsMangledMembersAndPartialUpdates)
{
    // Required lists of an offer read as empty when missing; the offer writes them back.
    const auto offer = fromJson<ExpertInterestDto>(QByteArray(
        R"({"id":"i1","status":"SPAM","wantsTutor":false,"wantsSme":true,"fullName":"A","highestQualification":"OTHER",)"
        R"("qualifications":"q","createdAt":"2024-01-01T00:00:00Z"})"));
    EXPECT_TRUE(offer.courses.empty());
    EXPECT_EQ(offer.status, ExpertInterestDtoStatusEnum::SPAM);
    EXPECT_EQ(
        toJson(offer),
        QByteArray(R"({"id":"i1","status":"SPAM","wantsTutor":false,"wantsSme":true,"fullName":"A",)"
                   R"("highestQualification":"OTHER","qualifications":"q","courses":[],"disciplines":[],)"
                   R"("createdAt":"2024-01-01T00:00:00.000Z"})"));

    struct Case
    {
        std::function<void()> read;
        const char* expect;
    };
    const Case cases[] = {
        {[] {
             fromJson<InterestOpeningDisciplineDto>(
                 QByteArray(R"({"disciplineId":"d","name":"n","open":true,"smes":1,"interests":0})"));
         },
         "missing:InterestOpeningDisciplineDto.smesViaAncestor"},
        {[] { fromJson<SetSubjectCurationRequest>(QByteArray(R"({"curationId":null})")); },
         "missing:SetSubjectCurationRequest.curationId"},
        {[] {
             fromJson<GrantContentEntitlementRequest>(
                 QByteArray(R"({"subjectSpaceId":"a","catalogSpaceId":"b"})"));
         },
         "missing:GrantContentEntitlementRequest.source_"},
        {[] {
             fromJson<GrantContentEntitlementRequest>(
                 QByteArray(R"({"subjectSpaceId":"a","catalogSpaceId":"b","source":"PLATFORM_COHORT"})"));
         },
         "enum:PLATFORM_COHORT"},
        {[] { fromJson<UpdateExpertInterestRequest>(QByteArray(R"({"status":"new"})")); }, "enum:new"},
        {[] { fromJson<ExpertInterestPageDto>(QByteArray(R"({"counts":{"spam":"3"}})")); }, "read"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::api::testing::readFailure(c.read), c.expect) << c.expect;

    GrantContentEntitlementRequest grant;
    grant.subjectSpaceId = QStringLiteral("a");
    grant.catalogSpaceId = QStringLiteral("b");
    grant.source_ = GrantContentEntitlementRequestSource_Enum::COMPLIMENTARY;
    EXPECT_EQ(toJson(grant),
              QByteArray(R"({"subjectSpaceId":"a","catalogSpaceId":"b","source":"COMPLIMENTARY"})"));

    // A partial update carries only what it sets; the main-course token travels with the new list.
    UpdateProgrammeSubjectRequest update;
    update.libraryCourseIds = std::vector<QString>{QStringLiteral("c2"), QStringLiteral("c1")};
    update.mainCourseChangeToken = QStringLiteral("tok");
    EXPECT_EQ(toJson(update),
              QByteArray(R"({"libraryCourseIds":["c2","c1"],"mainCourseChangeToken":"tok"})"));
    EXPECT_EQ(toJson(UpdateExpertInterestRequest{}), QByteArray("{}"));

    const auto subject = fromJson<ProgrammeSubjectAdminDto>(QByteArray(
        R"({"courseId":"c1","libraryCourses":[{"courseId":"c1","title":"Main"},{"courseId":"c9"}]})"));
    ASSERT_EQ(subject.libraryCourses->size(), 2u);
    EXPECT_EQ(subject.libraryCourses->at(0).title, QStringLiteral("Main"));
}

// One real request through the network transport, the typed answer read back.
class AdminGroupRoundTrip : public ApiRoundTripTest
{};

TEST_F(AdminGroupRoundTrip, ChangesAStageSubjectAndReadsTheWholeStage)
{
    service().json("PATCH", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId", 200,
                   R"({"stageId":"st1","subjects":[{"courseId":"c2","compulsory":true}]})");
    AdminApi admin(transport);
    UpdateProgrammeSubjectRequest update;
    update.compulsory = true;
    const auto stage = runTask(admin.apiV1AdminProgrammesProgrammeIdStagesStageIdSubjectsCourseIdPatch(
        QStringLiteral("p1"), QStringLiteral("st 1"), QStringLiteral("c2"), update));
    ASSERT_TRUE(stage.value.has_value());
    ASSERT_EQ(stage.value->subjects->size(), 1u);
    EXPECT_EQ(stage.value->subjects->at(0).compulsory, true);
    const auto seen =
        onlyRequestTo("PATCH", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId");
    EXPECT_EQ(seen.path, "/api/v1/admin/programmes/p1/stages/st 1/subjects/c2");
    EXPECT_EQ(seen.pathParam("stageId"), "st 1");
    EXPECT_EQ(seen.rawQuery, "");
    EXPECT_EQ(seen.body, R"({"compulsory":true})");
}

} // namespace
} // namespace qm::api
