// The resources, multipart upload, library tutors, providers and tutoring groups: their irregular wire
// rules and one real round trip.
#include "quillmere_api_client/api/library_tutors_api.h"
#include "quillmere_api_client/api/providers_api.h"
#include "quillmere_api_client/api/resources_api.h"
#include "quillmere_api_client/api/tutoring_api.h"
#include "quillmere_api_client/model/complete_multipart_upload_request.h"
#include "quillmere_api_client/model/create_resource_request.h"
#include "quillmere_api_client/model/multipart_part_urls_request.h"
#include "quillmere_api_client/model/rating_summary_dto.h"
#include "quillmere_api_client/model/resource_group_node.h"
#include "quillmere_api_client/model/set_lead_tutor_request.h"
#include "quillmere_api_client/model/start_multipart_upload_request.h"
#include "quillmere_api_client/model/tutor_activity_summary_dto.h"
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

class TutorsResourcesGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(TutorsResourcesGroupCalls, EveryQueryValueIsSentInItsOrder)
{
    ResourcesApi resources(fake);
    LibraryTutorsApi tutors(fake);
    ProvidersApi providers(fake);
    TutoringApi tutoring(fake);
    const QString s = QStringLiteral("s1");
    const QString m = QStringLiteral("MODULE");
    const QString n = QStringLiteral("n 1");
    const PathCase cases[] = {
        {[&] { runTask(resources.apiV1ResourcesGet(s, m, n)); },
         "/api/v1/resources?spaceId=s1&attachedNodeType=MODULE&attachedNodeId=n%201&page=0&size=100"},
        {[&] { runTask(resources.apiV1ResourcesCountGet(s, m, n)); },
         "/api/v1/resources/"
         "count?spaceId=s1&attachedNodeType=MODULE&attachedNodeId=n%201&includeDescendants=true"},
        {[&] { runTask(resources.apiV1ResourcesTreeGet(s, m, n)); },
         "/api/v1/resources/tree?spaceId=s1&attachedNodeType=MODULE&attachedNodeId=n%201"},
        {[&] { runTask(resources.listMultipartUploadParts(QStringLiteral("u1"), 3)); },
         "/api/v1/resources/multipart-uploads/u1/parts?page=3&size=200"},
        {[&] { runTask(tutors.apiV1AdminLibraryCoursesCourseIdTutorsGet(QStringLiteral("c1"))); },
         "/api/v1/admin/library/courses/c1/tutors?page=0&size=100"},
        {[&] { runTask(tutors.apiV1AdminTutorsGapsGet(QStringLiteral("IN_USE"), 0, 1)); },
         "/api/v1/admin/tutors/gaps?scope=IN_USE&page=0&size=1"},
        {[&] { runTask(tutors.apiV1AdminTutorsGet()); }, "/api/v1/admin/tutors?page=0&size=50"},
        {[&] { runTask(tutors.apiV1AdminTutorsGet(QStringLiteral("ada"))); },
         "/api/v1/admin/tutors?q=ada&page=0&size=50"},
        {[&] {
             runTask(providers.apiV1ProvidersMeClassesClassIdStatusPut(
                 QStringLiteral("k1"), QStringLiteral("CLOSED")));
         },
         "/api/v1/providers/me/classes/k1/status?status=CLOSED"},
        {[&] { runTask(providers.apiV1ProvidersMeClassesClassIdEnrolmentsGet(QStringLiteral("k1"))); },
         "/api/v1/providers/me/classes/k1/enrolments?page=0&size=50"},
        {[&] { runTask(tutoring.apiV1MeTutoringGet(20)); }, "/api/v1/me/tutoring?page=0&size=20"},
    };
    expectPathCases(*fake, cases, respondEachWith(204), [](const ApiRequest& request, const PathCase&) {
        EXPECT_FALSE(request.body.has_value());
    });
}

TEST_F(TutorsResourcesGroupCalls, UploadAnswersAndRawDeletes)
{
    ResourcesApi resources(fake);
    LibraryTutorsApi tutors(fake);
    StartMultipartUploadRequest start;
    start.spaceId = QStringLiteral("s1");
    start.title = QStringLiteral("Notes");
    start.contentHash = QString(64, QLatin1Char('a'));
    start.sizeBytes = 5'000'000'000LL;
    fake->respondWith(200,
                      R"({"existingResource":{"id":"r1","uploadStatus":"READY","readingCopy":"PREPARING"}})");
    const auto started = runTask(resources.startMultipartUpload(start));
    EXPECT_FALSE(started.value->upload.has_value());
    EXPECT_EQ(started.value->existingResource->readingCopy, ResourceDetailReadingCopyEnum::PREPARING);
    EXPECT_EQ(fake->requests()[0].body, QByteArray(R"({"spaceId":"s1","title":"Notes","contentHash":")" +
                                                   QByteArray(64, 'a') + R"(","sizeBytes":5000000000})"));

    fake->respondWith(410, "gone");
    const RawResponse aborted = runTask(resources.abortMultipartUpload(QStringLiteral("u1")));
    EXPECT_EQ(aborted.body, QByteArray("gone"));
    fake->respondWith(200, "anything");
    const RawResponse stoodDown = runTask(
        tutors.apiV1AdminLibraryCoursesCourseIdTutorsIdDelete(QStringLiteral("c1"), QStringLiteral("t1")));
    EXPECT_EQ(stoodDown.statusCode, 200);

    // A lead-tutor request without a user sends the empty object.
    fake->respondWith(200, R"({"groupId":"g","tutors":[{"assignmentId":"a"}]})");
    const auto lead = runTask(tutors.apiV1ClassOfferingsSpaceIdCoursesGroupIdLeadTutorPut(
        QStringLiteral("s"), QStringLiteral("g"), SetLeadTutorRequest{}));
    EXPECT_EQ(fake->requests().last().body, QByteArray("{}"));
    EXPECT_EQ(lead.value->tutors->size(), 1u);
}

TEST_F(TutorsResourcesGroupCalls, UnknownEnumValuesAndMissingRequiredFieldsFailTheAnswer)
{
    ResourcesApi resources(fake);
    struct Case
    {
        std::function<void()> call;
        const char* json;
    };
    const Case cases[] = {
        {[&] { runTask(resources.apiV1ResourcesResourceIdGet(QStringLiteral("r"))); },
         R"({"uploadStatus":"QUARANTINED"})"},
        {[&] { runTask(resources.getMultipartUpload(QStringLiteral("u"))); }, R"({"status":"PAUSED"})"},
        {[&] { runTask(resources.viewResource(QStringLiteral("r"))); },
         R"({"url":"https://x","contentType":"application/pdf"})"},
        {[&] {
             runTask(resources.apiV1ResourcesCountGet(
                 QStringLiteral("s"), QStringLiteral("COURSE"), QStringLiteral("c")));
         },
         R"({"count":null})"},
        {[&] {
             runTask(resources.apiV1ResourcesTreeGet(
                 QStringLiteral("s"), QStringLiteral("COURSE"), QStringLiteral("c")));
         },
         R"({"nodeType":"COURSE","nodeId":"c","nodeTitle":"t","children":[{"nodeType":"TOPIC","nodeId":"m","nodeTitle":"m"}]})"},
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
}

TEST(TutorsResourcesGroupModels, ListsThatAreAlwaysPresentAndRequiredFields)
{
    EXPECT_EQ(toJson(MultipartPartUrlsRequest{}), QByteArray(R"({"partNumbers":[]})"));
    EXPECT_EQ(toJson(CompleteMultipartUploadRequest{}), QByteArray(R"({"parts":[]})"));
    const auto parts = fromJson<CompleteMultipartUploadRequest>(
        QByteArray(R"({"parts":[{"partNumber":2,"etag":"\"e2\""}]})"));
    EXPECT_EQ(parts.parts.at(0).etag, QStringLiteral("\"e2\""));
    EXPECT_THROW(fromJson<CompleteMultipartUploadRequest>(QByteArray(R"({"parts":[{"partNumber":2}]})")),
                 MissingFieldError);
    EXPECT_THROW(fromJson<MultipartPartUrlsRequest>(QByteArray(R"({"partNumbers":[1.5]})")), JsonReadError);

    const auto tree = fromJson<ResourceGroupNode>(
        QByteArray(R"({"nodeType":"KNOWLEDGE_POINT","nodeId":"k","nodeTitle":"t"})"));
    EXPECT_TRUE(tree.resources.empty());
    EXPECT_TRUE(tree.children.empty());
    EXPECT_EQ(
        toJson(tree),
        QByteArray(
            R"({"nodeType":"KNOWLEDGE_POINT","nodeId":"k","nodeTitle":"t","resources":[],"children":[]})"));

    try {
        fromJson<CreateResourceRequest>(QByteArray(R"({"title":"x"})"));
        ADD_FAILURE();
    } catch (const MissingFieldError& e) {
        EXPECT_EQ(e.className(), QStringLiteral("CreateResourceRequest"));
        EXPECT_EQ(e.field(), QStringLiteral("spaceId"));
    }
}

TEST(TutorsResourcesGroupModels, DatesAndDecimalNumbers)
{
    const auto summary = fromJson<TutorActivitySummaryDto>(QByteArray(
        R"({"from":"2025-03-01","to":"2025-03-31T23:30:00-05:00","counts":[{"kind":"ANSWERED","count":4}]})"));
    EXPECT_EQ(summary.from, (Date{2025, 3, 1}));
    EXPECT_EQ(summary.to, (Date{2025, 4, 1}));
    EXPECT_EQ(
        toJson(summary),
        QByteArray(R"({"from":"2025-03-01","to":"2025-04-01","counts":[{"kind":"ANSWERED","count":4}]})"));

    const auto rating = fromJson<RatingSummaryDto>(QByteArray(R"({"average":4,"count":3})"));
    EXPECT_EQ(rating.average, 4.0);
    EXPECT_THROW(fromJson<RatingSummaryDto>(QByteArray(R"({"count":3.5})")), JsonReadError);
}

class TutorsResourcesRoundTrip : public ApiRoundTripTest
{};

TEST_F(TutorsResourcesRoundTrip, SignsPartUrls)
{
    service().json(
        "POST", "/api/v1/resources/multipart-uploads/:uploadId/part-urls", 200,
        R"({"urls":[{"partNumber":1,"url":"https://store/p1","sizeBytes":8388608,"expiresAt":"2025-03-03T10:00:00Z"}]})");
    ResourcesApi resources(transport);
    MultipartPartUrlsRequest body;
    body.partNumbers = {1, 2};
    const auto answer = runTask(resources.presignMultipartUploadParts(QStringLiteral("u 1"), body));
    ASSERT_TRUE(answer.value.has_value());
    ASSERT_EQ(answer.value->urls->size(), 1u);
    const auto& url = answer.value->urls->at(0);
    EXPECT_EQ(url.partNumber, 1);
    EXPECT_EQ(url.sizeBytes, 8388608);
    EXPECT_EQ(url.expiresAt, Instant::fromCivil(2025, 3, 3, 10));
    const auto seen = onlyRequestTo("POST", "/api/v1/resources/multipart-uploads/:uploadId/part-urls");
    EXPECT_EQ(seen.pathParam("uploadId"), "u 1");
    EXPECT_EQ(seen.rawQuery, "");
    EXPECT_EQ(seen.body, R"({"partNumbers":[1,2]})");
}

} // namespace
} // namespace qm::api
