// The class offerings, institutions and spaces groups: their irregular wire rules and one real round trip.
#include "quillmere_api_client/api/departments_api.h"
#include "quillmere_api_client/api/divisions_api.h"
#include "quillmere_api_client/api/institutions_api.h"
#include "quillmere_api_client/api/programmes_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/model/class_course_outline_dto.h"
#include "quillmere_api_client/model/class_member_removal_preview_dto.h"
#include "quillmere_api_client/model/class_space_detail_dto.h"
#include "quillmere_api_client/model/class_subject_dto.h"
#include "quillmere_api_client/model/create_class_request.h"
#include "quillmere_api_client/model/create_institution_request.h"
#include "quillmere_api_client/model/enrol_programme_request.h"
#include "quillmere_api_client/model/institution_administrators_dto.h"
#include "quillmere_api_client/model/name_policy_dto.h"
#include "quillmere_api_client/model/set_class_subject_required_request.h"
#include "quillmere_api_client/model/space_detail.h"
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

class ClassOfferingsGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(ClassOfferingsGroupCalls, QueryParametersKeepTheirOrderAndPageDefaults)
{
    ProgrammesApi programmes(fake);
    InstitutionsApi institutions(fake);
    DivisionsApi divisions(fake);
    SpacesApi spaces(fake);
    const QString s1 = QStringLiteral("S1");
    const PathCase cases[] = {
        {[&] { runTask(programmes.apiV1ClassOfferingsSpaceIdMembersGet(s1, 0, 20)); },
         "/api/v1/class-offerings/S1/members?page=0&size=20"},
        {[&] {
             runTask(programmes.apiV1ClassOfferingsSpaceIdMembersGet(
                 s1, 0, 20, QStringLiteral("ab"), QStringLiteral("STUDENT")));
         },
         "/api/v1/class-offerings/S1/members?q=ab&role=STUDENT&page=0&size=20"},
        // An empty search text is a given value and is sent; only an absent one is left out.
        {[&] { runTask(programmes.apiV1ClassOfferingsSpaceIdMembersGet(s1, 2, 50, QString())); },
         "/api/v1/class-offerings/S1/members?q=&page=2&size=50"},
        {[&] { runTask(programmes.apiV1ClassOfferingsMineGet(10)); },
         "/api/v1/class-offerings/mine?page=0&size=10"},
        {[&] { runTask(programmes.apiV1DisciplinesGet()); }, "/api/v1/disciplines?page=0&size=20"},
        {[&] { runTask(programmes.apiV1DisciplinesGet(QStringLiteral("d 1"))); },
         "/api/v1/disciplines?parentId=d%201&page=0&size=20"},
        {[&] { runTask(programmes.apiV1ClassOfferingsSpaceIdInvitesGet(s1)); },
         "/api/v1/class-offerings/S1/invites?page=0&size=50"},
        {[&] { runTask(institutions.apiV1InstitutionsGet()); }, "/api/v1/institutions?page=0&size=20"},
        {[&] { runTask(institutions.apiV1InstitutionsInstitutionIdClassesGet(QStringLiteral("i1"))); },
         "/api/v1/institutions/i1/classes?page=0&size=50"},
        {[&] { runTask(divisions.apiV1DivisionsDivisionIdDepartmentsGet(QStringLiteral("v1"))); },
         "/api/v1/divisions/v1/departments?page=0&size=50"},
        {[&] { runTask(spaces.apiV1SpacesGet()); }, "/api/v1/spaces?page=0&size=20"},
        {[&] {
             runTask(
                 institutions.removeInstitutionAdministrator(QStringLiteral("i1"), QStringLiteral("u/2")));
         },
         "/api/v1/institutions/i1/administrators/u%2F2"},
    };
    expectPathCases(*fake, cases, respondEachWith(200, "{}"),
                    [](const ApiRequest& request, const PathCase&) { EXPECT_EQ(request.secure.size(), 1u); });
}

TEST_F(ClassOfferingsGroupCalls, OnePathServesTwoVerbsWithTheirOwnAnswers)
{
    ProgrammesApi programmes(fake);
    SpacesApi spaces(fake);
    fake->respondWith(200, R"({"enrolmentId":"e1","status":"REQUESTED"})");
    fake->respondWith(200, R"({"subjectsTaken":2,"subjectsRequired":3})");
    const auto enrolled = runTask(programmes.enrolInClassSubject(QStringLiteral("s1"), QStringLiteral("c1")));
    const auto left = runTask(programmes.leaveClassSubject(QStringLiteral("s1"), QStringLiteral("c1")));
    EXPECT_EQ(enrolled.value->status, QStringLiteral("REQUESTED"));
    EXPECT_EQ(left.value->subjectsRequired, 3);
    EXPECT_EQ(fake->requests()[0].method, QByteArray("POST"));
    EXPECT_EQ(fake->requests()[1].method, QByteArray("DELETE"));
    EXPECT_EQ(fake->requests()[0].path, fake->requests()[1].path);

    fake->respondWith(200, R"({"id":"p","archivedAt":"2024-03-05T10:00:00Z"})");
    fake->respondWith(200, R"({"id":"p","archivedAt":null})");
    const auto archived = runTask(spaces.apiV1SpacesSpaceIdArchivePost(QStringLiteral("p")));
    const auto restored = runTask(spaces.apiV1SpacesSpaceIdArchiveDelete(QStringLiteral("p")));
    EXPECT_TRUE(archived.value->archivedAt.has_value());
    EXPECT_FALSE(restored.value->archivedAt.has_value());
    EXPECT_FALSE(fake->requests()[2].body.has_value());
    EXPECT_TRUE(fake->requests()[2].contentType.isEmpty());
}

TEST_F(ClassOfferingsGroupCalls, OperationsWithoutAnswerModelKeepTheRawAnswer)
{
    ProgrammesApi programmes(fake);
    fake->respondWith(200, "declined, thanks");
    const RawResponse declined = runTask(programmes.apiV1ClassOfferingsSpaceIdRequestsEnrolmentIdDeclinePost(
        QStringLiteral("s1"), QStringLiteral("e1")));
    EXPECT_EQ(declined.body, QByteArray("declined, thanks"));
    fake->respondWith(204);
    const RawResponse rejoin =
        runTask(programmes.askToRejoinCourse(QStringLiteral("s1"), QStringLiteral("g1")));
    EXPECT_EQ(rejoin.statusCode, 204);
    EXPECT_EQ(fake->requests()[1].path, QStringLiteral("/api/v1/class-offerings/s1/courses/g1/rejoin"));

    // A removal answered without a body is no error: the outcome is simply absent.
    fake->respondWith(204);
    const auto removed = runTask(programmes.removeClassMember(QStringLiteral("s1"), QStringLiteral("u1")));
    EXPECT_FALSE(removed.value.has_value());
}

TEST_F(ClassOfferingsGroupCalls, UnreadableAnswersFailWithKindUnknown)
{
    ProgrammesApi programmes(fake);
    InstitutionsApi institutions(fake);
    struct Case
    {
        std::function<void()> call;
        const char* json;
    };
    const Case cases[] = {
        {[&] { runTask(programmes.apiV1ClassOfferingsSpaceIdGet(QStringLiteral("s"))); },
         R"({"canInvite":"true"})"},
        {[&] { runTask(programmes.previewClassMemberRemoval(QStringLiteral("s"), QStringLiteral("u"))); },
         R"({"rolesToGiveUp":[null]})"},
        {[&] { runTask(programmes.previewClassMemberRemoval(QStringLiteral("s"), QStringLiteral("u"))); },
         R"({"rolesToGiveUp":["CLASS_COORDINATOR"]})"},
        {[&] { runTask(programmes.apiV1ClassOfferingsSpaceIdMembersGet(QStringLiteral("s"), 0, 20)); },
         R"({"items":[{"userId":"u1","avatar":[]}]})"},
        // A list answer that arrives as an object.
        {[&] { runTask(programmes.listClassCandidates(QStringLiteral("s"))); }, R"({"items":[]})"},
        // The administrator role is an enumeration: case matters and no other text is accepted.
        {[&] { runTask(institutions.listInstitutionAdministrators(QStringLiteral("i"))); },
         R"({"administrators":[{"role":"owner"}]})"},
        {[&] { runTask(institutions.listInstitutionAdministrators(QStringLiteral("i"))); },
         R"({"administrators":[{"role":"OWNER"},{"role":"DEAN"}]})"},
    };
    for (const auto& c : cases) {
        fake->respondWith(200, c.json);
        try {
            c.call();
            ADD_FAILURE() << c.json;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown) << c.json;
            ASSERT_TRUE(e.response().has_value());
            EXPECT_EQ(e.response()->statusCode, 200);
            EXPECT_EQ(e.response()->body, QByteArray(c.json));
        }
    }
}

TEST(ClassOfferingsGroupModels, NullAbsentEmptyAndUnknownKeys)
{
    // null and a missing key are the same; a key differing only in case is unknown and dropped.
    const auto detail =
        fromJson<ClassSpaceDetailDto>(QByteArray(R"({"coordinator":null,"SpaceId":"x","canInvite":true})"));
    EXPECT_FALSE(detail.coordinator.has_value());
    EXPECT_FALSE(detail.spaceId.has_value());
    EXPECT_EQ(detail.canInvite, true);
    EXPECT_EQ(toJson(detail), QByteArray(R"({"canInvite":true})"));

    // An empty list is set and distinct from an absent one.
    const auto empty = fromJson<ClassMemberRemovalPreviewDto>(QByteArray(R"({"rolesToGiveUp":[]})"));
    const auto none = fromJson<ClassMemberRemovalPreviewDto>(QByteArray("{}"));
    ASSERT_TRUE(empty.rolesToGiveUp.has_value());
    EXPECT_TRUE(empty.rolesToGiveUp->empty());
    EXPECT_FALSE(none.rolesToGiveUp.has_value());
    EXPECT_NE(empty, none);
    EXPECT_EQ(toJson(none), QByteArray("{}"));

    // Lists keep their order, and order takes part in equality.
    const auto ab = fromJson<ClassMemberRemovalPreviewDto>(QByteArray(R"({"courses":["A","B"]})"));
    const auto ba = fromJson<ClassMemberRemovalPreviewDto>(QByteArray(R"({"courses":["B","A"]})"));
    EXPECT_NE(ab, ba);
    EXPECT_EQ(toJson(ab), QByteArray(R"({"courses":["A","B"]})"));
}

TEST(ClassOfferingsGroupModels, RequiredKeyTravelsUnderItsWireName)
{
    const auto subject =
        fromJson<ClassSubjectDto>(QByteArray(R"({"courseId":"c1","required":true,"active":false})"));
    EXPECT_EQ(subject.required_, true);
    EXPECT_EQ(subject.active, false);
    EXPECT_EQ(toJson(subject), QByteArray(R"({"courseId":"c1","required":true,"active":false})"));

    SetClassSubjectRequiredRequest body;
    body.required_ = false;
    EXPECT_EQ(toJson(body), QByteArray(R"({"required":false})"));
    EXPECT_THROW(fromJson<SetClassSubjectRequiredRequest>(QByteArray(R"({"required":null})")),
                 MissingFieldError);
}

TEST(ClassOfferingsGroupModels, RequestBodiesWriteTheirKeysInOrder)
{
    CreateInstitutionRequest institution;
    institution.name = QStringLiteral("Unilag");
    institution.centreType = QStringLiteral("HIGHER_INSTITUTION");
    EXPECT_EQ(toJson(institution), QByteArray(R"({"name":"Unilag","centreType":"HIGHER_INSTITUTION"})"));
    try {
        fromJson<CreateInstitutionRequest>(QByteArray(R"({"name":"Unilag"})"));
        ADD_FAILURE();
    } catch (const MissingFieldError& e) {
        EXPECT_EQ(e.className(), QStringLiteral("CreateInstitutionRequest"));
        EXPECT_EQ(e.field(), QStringLiteral("centreType"));
    }

    CreateClassRequest cls;
    cls.title = QStringLiteral("ND1");
    EXPECT_EQ(toJson(cls), QByteArray(R"({"title":"ND1"})"));
    cls.subjectsRequiredCount = 4;
    cls.status = QStringLiteral("INACTIVE");
    EXPECT_EQ(toJson(cls), QByteArray(R"({"title":"ND1","subjectsRequiredCount":4,"status":"INACTIVE"})"));

    // The chosen subjects are required: written even when empty.
    EnrolProgrammeRequest enrol;
    EXPECT_EQ(toJson(enrol), QByteArray(R"({"subjectCourseIds":[]})"));
    enrol.inviteToken = QStringLiteral("t");
    enrol.subjectCourseIds = {QStringLiteral("c1"), QStringLiteral("c2")};
    EXPECT_EQ(toJson(enrol), QByteArray(R"({"subjectCourseIds":["c1","c2"],"inviteToken":"t"})"));
}

TEST(ClassOfferingsGroupModels, OutlineNodesNestToAnyDepth)
{
    const QByteArray json =
        R"({"courseId":"c","sections":[{"code":null,"topics":[{"id":"1","children":[{"id":"1.1","children":[{"id":"1.1.1"}]}]}]}]})";
    const auto outline = fromJson<ClassCourseOutlineDto>(json);
    const auto& deepest = outline.sections->at(0).topics->at(0).children->at(0).children->at(0);
    EXPECT_EQ(deepest.id, QStringLiteral("1.1.1"));
    EXPECT_FALSE(deepest.children.has_value());
    EXPECT_EQ(
        toJson(outline),
        QByteArray(
            R"({"courseId":"c","sections":[{"topics":[{"id":"1","children":[{"id":"1.1","children":[{"id":"1.1.1"}]}]}]}]})"));
}

TEST(ClassOfferingsGroupModels, NamePolicyAndAdministratorsReadTheirNestedValues)
{
    const auto policy = fromJson<NamePolicyDto>(QByteArray(
        R"({"realNamesRequired":true,"inheritedFrom":{"spaceId":"v1","name":"Vask"},"canSet":false})"));
    ASSERT_TRUE(policy.inheritedFrom.has_value());
    EXPECT_EQ(policy.inheritedFrom->name, QStringLiteral("Vask"));
    EXPECT_FALSE(policy.allowed.has_value());

    const auto admins = fromJson<InstitutionAdministratorsDto>(QByteArray(
        R"({"canManage":true,"administrators":[{"userId":"u1","role":"OWNER","since":"2024-03-05T09:00:00+01:00"}]})"));
    const auto& first = admins.administrators->at(0);
    EXPECT_EQ(first.role, InstitutionAdministratorDtoRoleEnum::OWNER);
    EXPECT_EQ(
        toJson(admins),
        QByteArray(
            R"({"canManage":true,"administrators":[{"userId":"u1","role":"OWNER","since":"2024-03-05T08:00:00.000Z"}]})"));
}

class ClassOfferingsRoundTrip : public ApiRoundTripTest
{};

TEST_F(ClassOfferingsRoundTrip, ReadsAPageOfMembers)
{
    service().json(
        "GET", "/api/v1/class-offerings/:spaceId/members", 200,
        R"({"items":[{"userId":"u1","displayName":"Ada","role":"TUTOR","coordinator":true,"unknown":1}],"page":0,"size":20,"totalElements":1,"totalPages":1})");
    ProgrammesApi programmes(transport);
    const auto answer = runTask(programmes.apiV1ClassOfferingsSpaceIdMembersGet(
        QStringLiteral("S 1"), 0, 20, QStringLiteral("a&b"), QStringLiteral("TUTOR")));
    ASSERT_TRUE(answer.value.has_value());
    ASSERT_EQ(answer.value->items->size(), 1u);
    const auto& member = answer.value->items->at(0);
    EXPECT_EQ(member.displayName, QStringLiteral("Ada"));
    EXPECT_EQ(member.role, QStringLiteral("TUTOR"));
    EXPECT_EQ(member.coordinator, true);
    EXPECT_EQ(answer.value->totalPages, 1);
    const auto seen = onlyRequestTo("GET", "/api/v1/class-offerings/:spaceId/members");
    EXPECT_EQ(seen.pathParam("spaceId"), "S 1");
    EXPECT_EQ(seen.rawQuery, "q=a%26b&role=TUTOR&page=0&size=20");
}

} // namespace
} // namespace qm::api
