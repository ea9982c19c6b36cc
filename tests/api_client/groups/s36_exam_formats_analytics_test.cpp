// The exam-format and class-test analytics groups: their irregular wire rules and one real round trip each.
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/exam_formats_api.h"
#include "quillmere_api_client/model/class_test_performance_dto.h"
#include "quillmere_api_client/model/exam_format_dto.h"
#include "quillmere_api_client/model/exam_format_spec.h"
#include "quillmere_api_client/model/generate_from_format_request.h"
#include "quillmere_api_client/model/performance_summary_dto.h"
#include "quillmere_api_client/model/score_change_dto.h"
#include "quillmere_api_client/model/test_taker_result_dto.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"

#include "qt_printers.h"
#include "tests/api_client/api_round_trip.h"
#include "tests/api_client/path_cases.h"
#include "tests/api_client/run_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qm::api {
namespace {

using qm::api::testing::ApiRoundTripTest;
using qm::api::testing::expectPathCases;
using qm::api::testing::runTask;

class ExamAnalyticsGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(ExamAnalyticsGroupCalls, QueryKeysKeepTheirOrderAndFixedValues)
{
    ExamFormatsApi formats(fake);
    AnalyticsApi analytics(fake);
    struct Case
    {
        std::function<void()> call;
        const char* pathAndQuery;
        const char* answer;
    };
    const Case cases[] = {
        {[&] { runTask(formats.listExamFormats(QStringLiteral("c1"))); },
         "/api/v1/exam-formats?courseId=c1&page=0&size=100", "{}"},
        {[&] { runTask(formats.listExamFormats(QStringLiteral("c1"), QStringLiteral("p1"))); },
         "/api/v1/exam-formats?courseId=c1&programmeId=p1&page=0&size=100", "{}"},
        {[&] { runTask(formats.listExamFormatCopyTargets(QStringLiteral("f 1"))); },
         "/api/v1/exam-formats/f%201/copy-targets?page=0&size=50", "{}"},
        {[&] { runTask(formats.examFormatFeasibility(QStringLiteral("f1"))); },
         "/api/v1/exam-formats/f1/feasibility", "{}"},
        {[&] { runTask(analytics.apiV1AnalyticsClassTestsTestIdResultsGet(QStringLiteral("t1"))); },
         "/api/v1/analytics/class-tests/t1/results?basis=LATEST", "[]"},
        {[&] {
             runTask(analytics.apiV1AnalyticsClassTestsTestIdResultsGet(
                 QStringLiteral("t1"), QStringLiteral("FIRST")));
         },
         "/api/v1/analytics/class-tests/t1/results?basis=FIRST", "[]"},
        {[&] {
             runTask(
                 analytics.listClassTestQuestionResults(QStringLiteral("t1"), QStringLiteral("LATEST"), 2));
         },
         "/api/v1/analytics/class-tests/t1/questions?basis=LATEST&page=2&size=50", "{}"},
        // "Everyone" sends no choice; the test is filled before the question.
        {[&] {
             runTask(analytics.listQuestionChoiceStudents(
                 QStringLiteral("t1"), QStringLiteral("q1"), QStringLiteral("LATEST"), 0));
         },
         "/api/v1/analytics/class-tests/t1/questions/q1/students?basis=LATEST&page=0&size=50", "{}"},
        {[&] {
             runTask(analytics.listQuestionChoiceStudents(QStringLiteral("t1"), QStringLiteral("q1"), QStringLiteral("LATEST"), 1, QStringLiteral("WRONG")));
         },
         "/api/v1/analytics/class-tests/t1/questions/q1/students?choice=WRONG&basis=LATEST&page=1&size=50",
         "{}"},
        {[&] { runTask(analytics.apiV1AnalyticsPerformanceGet(QStringLiteral("s1"), false)); },
         "/api/v1/analytics/performance?spaceId=s1&aggregate=false", "{}"},
        {[&] {
             runTask(analytics.apiV1AnalyticsPerformanceGet(
                 QStringLiteral("s1"), true, QStringLiteral("MODULE"), QStringLiteral("m1")));
         },
         "/api/v1/analytics/performance?spaceId=s1&aggregate=true&nodeType=MODULE&nodeId=m1", "{}"},
        {[&] { runTask(analytics.classScoreChanges(QStringLiteral("s1"), 0, QStringLiteral("k1"))); },
         "/api/v1/spaces/s1/score-changes?keyChangeId=k1&page=0&size=20", "{}"},
    };
    expectPathCases(
        *fake, cases, [](FakeTransport& transport, const Case& c) { transport.respondWith(200, c.answer); },
        [](const ApiRequest& request, const Case&) { EXPECT_EQ(request.secure.size(), 1u); });
}

TEST_F(ExamAnalyticsGroupCalls, BodiesRawAnswersAndUnreadableAnswers)
{
    ExamFormatsApi formats(fake);
    GenerateFromFormatRequest generate;
    generate.formatId = QStringLiteral("f1");
    generate.spaceId = QStringLiteral("s1");
    generate.papers.emplace();
    generate.mode = QStringLiteral("BEST_EFFORT");
    fake->respondWith(200, "[]");
    const auto tests = runTask(formats.generateFromExamFormat(generate));
    EXPECT_TRUE(tests.value->empty());
    EXPECT_EQ(fake->requests()[0].body,
              QByteArray(R"({"spaceId":"s1","formatId":"f1","papers":[],"mode":"BEST_EFFORT"})"));
    EXPECT_EQ(fake->requests()[0].path, QStringLiteral("/api/v1/tests/from-format"));

    fake->respondWith(200, "{broken");
    EXPECT_EQ(runTask(formats.discardExamFormat(QStringLiteral("f1"))).body, QByteArray("{broken"));
    fake->respondWith(200, "null");
    EXPECT_FALSE(runTask(formats.examFormatFeasibility(QStringLiteral("f1"))).value.has_value());
    fake->respondWith(200);
    EXPECT_FALSE(runTask(formats.publishExamFormat(QStringLiteral("f1"))).value.has_value());
    EXPECT_FALSE(fake->requests().last().body.has_value());

    for (const char* body : {R"({"status":3})", R"({"spec":{"papers":[{"durationMinutes":"90"}]}})"}) {
        fake->respondWith(200, body);
        try {
            runTask(formats.publishExamFormat(QStringLiteral("f1")));
            ADD_FAILURE() << body;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown);
            EXPECT_EQ(e.response()->body, QByteArray(body));
        }
    }
}

TEST(ExamAnalyticsGroupModels, NullablePercentagesAndNodeKinds)
{
    // A whole number reads into a real-number field; null is unset.
    const auto perf = fromJson<ClassTestPerformanceDto>(
        QByteArray(R"({"averagePercent":50,"highestPercent":null,"lowestPercent":12.5})"));
    EXPECT_EQ(perf.averagePercent, 50.0);
    EXPECT_FALSE(perf.highestPercent.has_value());
    EXPECT_EQ(toJson(perf), QByteArray(R"({"averagePercent":50.0,"lowestPercent":12.5})"));
    ScoreChangeDto change;
    change.newPercentage = std::nan("");
    EXPECT_EQ(toJson(change), QByteArray(R"({"newPercentage":"NaN"})"));

    const auto summary = fromJson<PerformanceSummaryDto>(QByteArray(
        R"({"aggregate":true,"nodes":[{"nodeType":"KNOWLEDGE_POINT","untouchedChildren":[{"nodeType":"RESOURCE"}]}]})"));
    ASSERT_EQ(summary.nodes->size(), 1u);
    EXPECT_EQ(summary.nodes->at(0).nodeType, NodeMasteryDtoNodeTypeEnum::KNOWLEDGE_POINT);
    EXPECT_EQ(summary.nodes->at(0).untouchedChildren->at(0).nodeType,
              UntouchedChildDtoNodeTypeEnum::RESOURCE);
    EXPECT_THROW(fromJson<PerformanceSummaryDto>(QByteArray(R"({"nodes":[{"nodeType":"TOPIC"}]})")),
                 EnumValueError);
    EXPECT_THROW(fromJson<PerformanceSummaryDto>(QByteArray(R"({"nodes":[{"nodeType":"course"}]})")),
                 EnumValueError);

    // The result status is free text; attempts keep their order.
    const QByteArray taker =
        R"({"status":"SOMETHING_ELSE","attempts":[{"number":2},{"number":1}],"percentage":null})";
    const auto read = fromJson<TestTakerResultDto>(taker);
    EXPECT_EQ(read.status, QStringLiteral("SOMETHING_ELSE"));
    EXPECT_EQ(toJson(read),
              QByteArray(R"({"status":"SOMETHING_ELSE","attempts":[{"number":2},{"number":1}]})"));
    EXPECT_NE(read, fromJson<TestTakerResultDto>(
                        QByteArray(R"({"status":"SOMETHING_ELSE","attempts":[{"number":1},{"number":2}]})")));

    // Formats: an empty format description is `{}`; a set empty paper list stays.
    EXPECT_EQ(toJson(ExamFormatSpec{}), QByteArray("{}"));
    const auto spec = fromJson<ExamFormatSpec>(QByteArray(R"({"papers":[]})"));
    EXPECT_NE(spec, ExamFormatSpec{});
    EXPECT_EQ(toJson(spec), QByteArray(R"({"papers":[]})"));
}

// One real request per group through the network transport, the typed answer read back.
class ExamAnalyticsGroupRoundTrip : public ApiRoundTripTest
{};

TEST_F(ExamAnalyticsGroupRoundTrip, UpdatesAFormatAndListsClassTests)
{
    service().json("PUT", "/api/v1/exam-formats/:formatId", 200,
                   R"({"id":"f1","version":2,"status":"DRAFT","spec":{"papers":[{"name":"Paper 1"}]}})");
    service().json("GET", "/api/v1/analytics/class-tests", 200,
                   R"([{"testId":"t1","averagePercent":61.5},{"testId":"t2","averagePercent":null}])");
    ExamFormatsApi formats(transport);
    UpdateExamFormatRequest update;
    update.spec.emplace();
    update.spec->papers.emplace();
    const auto format = runTask(formats.updateExamFormat(QStringLiteral("f1"), update));
    ASSERT_TRUE(format.value.has_value());
    EXPECT_EQ(format.value->version, 2);
    EXPECT_EQ(format.value->spec->papers->at(0).name, QStringLiteral("Paper 1"));

    AnalyticsApi analytics(transport);
    const auto classTests = runTask(analytics.apiV1AnalyticsClassTestsGet(QStringLiteral("s 1")));
    ASSERT_TRUE(classTests.value.has_value());
    ASSERT_EQ(classTests.value->size(), 2u);
    EXPECT_EQ(classTests.value->at(0).averagePercent, 61.5);
    EXPECT_FALSE(classTests.value->at(1).averagePercent.has_value());

    EXPECT_EQ(onlyRequestTo("PUT", "/api/v1/exam-formats/:formatId").body, R"({"spec":{"papers":[]}})");
    EXPECT_EQ(onlyRequestTo("GET", "/api/v1/analytics/class-tests").rawQuery, "spaceId=s%201");
}

} // namespace
} // namespace qm::api
