// The outline, curation and course-structure groups: their irregular wire rules and one real round trip.
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/outlines_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/model/add_outline_node_request.h"
#include "quillmere_api_client/model/api_v1_subtopics_get200_response.h"
#include "quillmere_api_client/model/corpus_targets_dto.h"
#include "quillmere_api_client/model/course_about_dto.h"
#include "quillmere_api_client/model/course_detail.h"
#include "quillmere_api_client/model/decide_outline_op_request.h"
#include "quillmere_api_client/model/library_outline_dto.h"
#include "quillmere_api_client/model/order_outline_nodes_request.h"
#include "quillmere_api_client/model/outline_op_dto.h"
#include "quillmere_api_client/model/submit_outline_request.h"
#include "quillmere_api_client/model/subtopic_detail.h"
#include "quillmere_api_client/model/uncited_node_dto.h"
#include "quillmere_api_client/model/update_module_request.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"

#include "api_round_trip.h"
#include "path_cases.h"
#include "qt_printers.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace qm::api {
namespace {

using qm::api::testing::ApiRoundTripTest;
using qm::api::testing::expectPathCases;
using qm::api::testing::PathCase;
using qm::api::testing::respondEachWith;
using qm::api::testing::runTask;

class OutlinesGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(OutlinesGroupCalls, QueryConstantsAndOptionalValuesKeepTheirOrder)
{
    OutlinesApi outlines(fake);
    CurationsApi curations(fake);
    CoursesApi courses(fake);
    ModulesApi modules(fake);
    KnowledgePointsApi points(fake);
    const QString c1 = QStringLiteral("c1");
    const PathCase cases[] = {
        {[&] {
             runTask(outlines.removeLibraryOutlineNode(c1, QStringLiteral("MODULE"), QStringLiteral("m1")));
         },
         "/api/v1/library-courses/c1/outline/nodes/MODULE/m1"},
        {[&] {
             runTask(outlines.removeLibraryOutlineNode(
                 c1, QStringLiteral("MODULE"), QStringLiteral("m1"), QStringLiteral("m2")));
         },
         "/api/v1/library-courses/c1/outline/nodes/MODULE/m1?into=m2"},
        {[&] { runTask(outlines.listOutlineSubmissions()); }, "/api/v1/outline-submissions?page=0&size=30"},
        {[&] { runTask(outlines.listOutlineSubmissions(c1)); },
         "/api/v1/outline-submissions?libraryCourseId=c1&page=0&size=30"},
        {[&] { runTask(outlines.listOutlineTargets(c1)); },
         "/api/v1/library-courses/c1/outline-targets?page=0&size=30"},
        {[&] { runTask(outlines.listUncitedNodes(c1)); },
         "/api/v1/library-courses/c1/uncited?page=0&size=100"},
        {[&] { runTask(curations.apiV1CurationsGet(QStringLiteral("s1"))); },
         "/api/v1/curations?ownerSpaceId=s1&page=0&size=100"},
        {[&] { runTask(curations.apiV1CurationsListedGet(c1)); },
         "/api/v1/curations/listed?libraryCourseId=c1&page=0&size=100"},
        {[&] { runTask(courses.apiV1CoursesGet(QStringLiteral("s1"))); },
         "/api/v1/courses?spaceId=s1&page=0&size=100"},
        {[&] { runTask(courses.apiV1CoursesCourseIdGet(c1)); }, "/api/v1/courses/c1"},
        {[&] { runTask(modules.apiV1ModulesGet(c1)); },
         "/api/v1/modules?courseId=c1&page=0&size=100&includeOutOfScope=false"},
        {[&] { runTask(modules.apiV1ModulesGet(c1, std::nullopt, std::nullopt, QStringLiteral("s2"))); },
         "/api/v1/modules?courseId=c1&page=0&size=100&consumingSpaceId=s2&includeOutOfScope=false"},
        {[&] { runTask(points.apiV1KnowledgePointsGet(QStringLiteral("t1"))); },
         "/api/v1/knowledge-points?subtopicId=t1&page=0&size=100&includeOutOfScope=false"},
    };
    expectPathCases(*fake, cases, respondEachWith(204));
}

TEST_F(OutlinesGroupCalls, BodiesOnlyWhereTheOperationHasOne)
{
    OutlinesApi outlines(fake);
    CurationsApi curations(fake);
    SubtopicsApi subtopics(fake);
    fake->respondWith(200, R"({"submissionId":"x","status":"WITHDRAWN"})");
    const auto withdrawn = runTask(outlines.withdrawOutline(QStringLiteral("x")));
    EXPECT_EQ(withdrawn.value->status, OutlineSubmissionDtoStatusEnum::WITHDRAWN);
    EXPECT_FALSE(fake->requests()[0].body.has_value());
    EXPECT_TRUE(fake->requests()[0].contentType.isEmpty());

    // Removing curation nodes is a DELETE that carries the same body as adding them.
    fake->respondWith(200, R"({"curationId":"k","nodes":[]})");
    const auto removed = runTask(
        curations.apiV1CurationsCurationIdNodesDelete(QStringLiteral("k"), AddCurationNodesRequest{}));
    const ApiRequest& del = fake->requests()[1];
    EXPECT_EQ(del.method, QByteArray("DELETE"));
    EXPECT_EQ(del.body, QByteArray(R"({"nodes":[]})"));
    EXPECT_EQ(del.contentType, QByteArray("application/json"));
    EXPECT_TRUE(removed.value->nodes->empty());

    // The archiving DELETEs keep whatever came back, unread.
    fake->respondWith(200, "<html>");
    const RawResponse archived = runTask(subtopics.apiV1SubtopicsSubtopicIdDelete(QStringLiteral("t1")));
    EXPECT_EQ(archived.body, QByteArray("<html>"));

    fake->respondWith(
        200,
        R"({"courseId":"c","topics":[{"type":"MODULE","id":"m","children":[{"type":"SUBTOPIC","id":"s"}]}]})");
    RenameOutlineNodeRequest rename;
    rename.title = QString();
    const auto renamed = runTask(outlines.renameLibraryOutlineNode(
        QStringLiteral("c"), QStringLiteral("MODULE"), QStringLiteral("m"), rename));
    EXPECT_EQ(fake->requests()[3].body, QByteArray(R"({"title":""})"));
    EXPECT_EQ(renamed.value->topics->at(0).children->at(0).id, QStringLiteral("s"));
}

TEST_F(OutlinesGroupCalls, EnumTextsOutsideTheirSetsFailTheAnswer)
{
    OutlinesApi outlines(fake);
    CurationsApi curations(fake);
    struct Case
    {
        std::function<void()> call;
        const char* json;
    };
    const Case cases[] = {
        {[&] { runTask(outlines.getOutlineProposal(QStringLiteral("p"))); },
         R"({"ops":[{"source":"MANUAL"}]})"},
        {[&] { runTask(outlines.getOutlineProposal(QStringLiteral("p"))); },
         R"({"ops":[{"decision":"UNDECIDED"}]})"},
        {[&] { runTask(outlines.getOutlineProposal(QStringLiteral("p"))); }, R"({"status":"CLOSED"})"},
        {[&] { runTask(curations.apiV1CurationsCurationIdGet(QStringLiteral("k"))); },
         R"({"nodes":[{"nodeType":"COURSE"}]})"},
        {[&] { runTask(curations.apiV1CurationsCurationIdDriftGet(QStringLiteral("k"))); },
         R"({"items":[{"kind":"REMOVED"}]})"},
    };
    for (const auto& c : cases) {
        fake->respondWith(200, c.json);
        try {
            c.call();
            ADD_FAILURE() << c.json;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown) << c.json;
            EXPECT_EQ(e.response()->body, QByteArray(c.json));
        }
    }
    // The preview's states, changes and decisions are plain texts: anything new reads.
    fake->respondWith(200,
                      R"({"status":"SOMETHING_NEW","topics":[{"change":"RESHAPED","decision":"MAYBE"}]})");
    const auto preview = runTask(outlines.previewOutlineImport(QStringLiteral("x")));
    EXPECT_EQ(preview.value->topics->at(0).change, QStringLiteral("RESHAPED"));
}

TEST(OutlinesGroupModels, RequestBodiesWriteTheirMembersInOrder)
{
    DecideOutlineOpRequest decide;
    decide.decision = DecideOutlineOpRequestDecisionEnum::ACCEPTED;
    decide.nodeType = DecideOutlineOpRequestNodeTypeEnum::MODULE;
    decide.saveAlias = false;
    decide.childIds = std::vector<QString>{};
    EXPECT_EQ(toJson(decide),
              QByteArray(R"({"decision":"ACCEPTED","nodeType":"MODULE","saveAlias":false,"childIds":[]})"));

    OrderOutlineNodesRequest order;
    order.parentType = QStringLiteral("COURSE");
    EXPECT_EQ(toJson(order), QByteArray(R"({"parentType":"COURSE","childIds":[]})"));
    order.childIds = {QStringLiteral("b"), QStringLiteral("a")};
    OrderOutlineNodesRequest reordered = order;
    reordered.childIds = {QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_NE(order, reordered);

    AddOutlineNodeRequest add;
    add.parentType = QStringLiteral("COURSE");
    add.title = QStringLiteral("Algebra");
    EXPECT_EQ(toJson(add), QByteArray(R"({"parentType":"COURSE","title":"Algebra"})"));
    EXPECT_EQ(toJson(UpdateModuleRequest{}), QByteArray("{}"));
    EXPECT_EQ(fromJson<UpdateModuleRequest>(QByteArray("{}")), UpdateModuleRequest{});

    try {
        fromJson<SubmitOutlineRequest>(QByteArray(R"({"libraryCourseId":"c","text":"1. A"})"));
        ADD_FAILURE();
    } catch (const MissingFieldError& e) {
        EXPECT_EQ(e.className(), QStringLiteral("SubmitOutlineRequest"));
        EXPECT_EQ(e.field(), QStringLiteral("label"));
    }
}

TEST(OutlinesGroupModels, RenamedMembersKeepTheirWireKeys)
{
    const auto about = fromJson<CourseAboutDto>(
        QByteArray(R"({"courseId":"c","source":{"title":"T","library":"L"},"code":null})"));
    ASSERT_TRUE(about.source_.has_value());
    EXPECT_EQ(about.source_->library_, QStringLiteral("L"));
    EXPECT_FALSE(about.code.has_value());
    EXPECT_EQ(toJson(about), QByteArray(R"({"courseId":"c","source":{"title":"T","library":"L"}})"));

    const auto course = fromJson<CourseDetail>(QByteArray(R"({"id":"c","library":true})"));
    EXPECT_EQ(course.library_, true);
    EXPECT_NE(toString(course).indexOf(QStringLiteral("library_=true")), -1);
}

TEST(OutlinesGroupModels, NumbersAndEnumsOfTheAnswers)
{
    const auto targets = fromJson<CorpusTargetsDto>(QByteArray(R"({"examShare":1,"pointFloor":{"easy":2}})"));
    EXPECT_EQ(toJson(targets), QByteArray(R"({"pointFloor":{"easy":2},"examShare":1})"));
    EXPECT_THROW(fromJson<CorpusTargetsDto>(QByteArray(R"({"examShare":"lots"})")), JsonReadError);

    OutlineOpDto op;
    op.confidence = Number(std::numeric_limits<double>::quiet_NaN());
    op.source_ = OutlineOpDtoSource_Enum::AI;
    EXPECT_EQ(toJson(op), QByteArray(R"({"source":"AI","confidence":"NaN"})"));
    // NaN equals nothing, so two such operations differ.
    EXPECT_NE(op, fromJson<OutlineOpDto>(toJson(op)));

    try {
        fromJson<UncitedNodeDto>(QByteArray(R"({"nodeType":"KP"})"));
        ADD_FAILURE();
    } catch (const EnumValueError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("KP"));
    }
    try {
        fromJson<UncitedNodeDto>(QByteArray(R"({"nodeType":3})"));
        ADD_FAILURE();
    } catch (const EnumValueError& e) {
        EXPECT_TRUE(e.text().isEmpty());
    }
    EXPECT_FALSE(fromJson<UncitedNodeDto>(QByteArray(R"({"nodeType":null,"NodeType":"MODULE"})"))
                     .nodeType.has_value());
}

TEST(OutlinesGroupModels, SubtopicValuesCompareHashAndPrint)
{
    const auto empty = fromJson<SubtopicDetail>(QByteArray(R"({"id":null,"title":null,"archived":true})"));
    EXPECT_EQ(empty, SubtopicDetail{});
    EXPECT_EQ(qHash(empty), qHash(SubtopicDetail{}));
    SubtopicDetail blank;
    blank.title = QString();
    EXPECT_NE(blank, SubtopicDetail{});
    SubtopicDetail zero;
    zero.questionCount = 0;
    EXPECT_NE(zero, SubtopicDetail{});

    const auto page = fromJson<ApiV1SubtopicsGet200Response>(
        QByteArray(R"({"items":[{"id":"s1"},{"id":"s2"}],"page":0,"size":20})"));
    EXPECT_EQ(toString(page), QStringLiteral("ApiV1SubtopicsGet200Response {\n"
                                             "  items=[SubtopicDetail {\n"
                                             "    id=s1,\n"
                                             "  }, SubtopicDetail {\n"
                                             "    id=s2,\n"
                                             "  }],\n"
                                             "  page=0,\n"
                                             "  size=20,\n"
                                             "}"));
    const auto created = fromJson<SubtopicDetail>(QByteArray(R"({"createdAt":"2024-03-01T09:05:00+01:00"})"));
    EXPECT_NE(toString(created).indexOf(QStringLiteral("createdAt=2024-03-01 08:05:00.000Z")), -1);
}

class OutlinesRoundTrip : public ApiRoundTripTest
{};

TEST_F(OutlinesRoundTrip, RemovesCurationNodesWithADeleteBody)
{
    service().json("DELETE", "/api/v1/curations/:curationId/nodes", 200,
                   R"({"curationId":"k1","visibility":"LISTED","nodes":[{"nodeType":"KP","nodeId":"p2"}]})");
    CurationsApi curations(transport);
    AddCurationNodesRequest body;
    body.nodes.push_back(CurationNodeRef{CurationNodeRefNodeTypeEnum::MODULE, QStringLiteral("m1")});
    const auto answer = runTask(curations.apiV1CurationsCurationIdNodesDelete(QStringLiteral("k1"), body));
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(answer.value->visibility, CurationDetailDtoVisibilityEnum::LISTED);
    ASSERT_EQ(answer.value->nodes->size(), 1u);
    EXPECT_EQ(answer.value->nodes->at(0).nodeType, CurationNodeDtoNodeTypeEnum::KP);
    const auto seen = onlyRequestTo("DELETE", "/api/v1/curations/:curationId/nodes");
    EXPECT_EQ(seen.body, R"({"nodes":[{"nodeType":"MODULE","nodeId":"m1"}]})");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
}

} // namespace
} // namespace qm::api
