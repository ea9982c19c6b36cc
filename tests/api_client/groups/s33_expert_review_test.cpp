// The subject-expert, expert-dispute and own-dispute groups: their irregular wire rules and one real round trip each.
#include "quillmere_api_client/api/disputes_api.h"
#include "quillmere_api_client/api/sm_es_api.h"
#include "quillmere_api_client/api/sme_disciplines_api.h"
#include "quillmere_api_client/model/create_sme_engagement_request.h"
#include "quillmere_api_client/model/decide_question_fix_request.h"
#include "quillmere_api_client/model/dispute_summary.h"
#include "quillmere_api_client/model/propose_question_fix_request.h"
#include "quillmere_api_client/model/question_fix_dto.h"
#include "quillmere_api_client/model/question_promotion_dto.h"
#include "quillmere_api_client/model/sme_queue_item.h"
#include "quillmere_api_client/model/tutor_ruling_request.h"
#include "quillmere_api_client/model/tutor_ruling_result_dto.h"
#include "quillmere_api_client/model/update_question_request.h"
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

class ExpertReviewGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(ExpertReviewGroupCalls, QueryKeysFixedValuesAndSecurity)
{
    SmeDisciplinesApi smes(fake);
    SMEsApi expert(fake);
    DisputesApi disputes(fake);
    struct Case
    {
        std::function<void()> call;
        const char* pathAndQuery;
        bool bearer;
        const char* answer;
    };
    const Case cases[] = {
        {[&] { runTask(smes.listDisciplineSmes(QStringLiteral("d1"))); },
         "/api/v1/admin/disciplines/d1/smes?page=0&size=100", false, "{}"},
        {[&] { runTask(smes.listSmeRequests(QStringLiteral("PENDING"), 2)); },
         "/api/v1/admin/sme-requests?status=PENDING&page=2&size=30", false, "{}"},
        // The unfiled courses: neither discipline nor search text.
        {[&] { runTask(smes.libraryCourses(0, 100)); }, "/api/v1/library/courses?page=0&size=100", true,
         "{}"},
        {[&] { runTask(smes.libraryCourses(1, 30, QStringLiteral("d1"), QStringLiteral("bio"))); },
         "/api/v1/library/courses?disciplineId=d1&q=bio&page=1&size=30", true, "{}"},
        {[&] { runTask(smes.smeLibraryCourses(0, std::nullopt, QStringLiteral("x"))); },
         "/api/v1/smes/me/library/courses?q=x&page=0&size=30", false, "{}"},
        {[&] { runTask(smes.libraryTree()); }, "/api/v1/library/tree", true, "[]"},
        {[&] { runTask(smes.smeLibraryTree()); }, "/api/v1/smes/me/library/tree", false, "[]"},
        {[&] { runTask(expert.apiV1SmesMeDisputesGet()); },
         "/api/v1/smes/me/disputes?includeTaken=true&page=0&size=20", true, "{}"},
        {[&] { runTask(expert.apiV1SmesMeDisputesGet(std::nullopt, QStringLiteral("q1"))); },
         "/api/v1/smes/me/disputes?includeTaken=true&questionId=q1&page=0&size=20", true, "{}"},
        {[&] { runTask(disputes.apiV1DisputesGet(QStringLiteral("ONGOING"), 1)); },
         "/api/v1/disputes?status=ONGOING&page=0&size=1", true, "{}"},
    };
    expectPathCases(
        *fake, cases, [](FakeTransport& transport, const Case& c) { transport.respondWith(200, c.answer); },
        [](const ApiRequest& request, const Case& c) {
            EXPECT_EQ(request.secure.size(), c.bearer ? 1u : 0u);
        });
}

TEST_F(ExpertReviewGroupCalls, TakeAndLetGoShareOnePathAndReadNothing)
{
    SMEsApi expert(fake);
    SmeDisciplinesApi smes(fake);
    fake->respondWith(200, "[not json");
    const RawResponse taken = runTask(expert.apiV1SmesMeDisputesDisputeIdTakePost(QStringLiteral("d 1")));
    fake->respondWith(204);
    runTask(expert.apiV1SmesMeDisputesDisputeIdTakeDelete(QStringLiteral("d 1")));
    fake->respondWith(200);
    runTask(smes.removeDisciplineSme(QStringLiteral("d1"), QStringLiteral("a1")));
    EXPECT_EQ(taken.body, QByteArray("[not json"));
    const auto& r = fake->requests();
    EXPECT_EQ(r[0].method, QByteArray("POST"));
    EXPECT_EQ(r[1].method, QByteArray("DELETE"));
    EXPECT_EQ(r[0].path, QStringLiteral("/api/v1/smes/me/disputes/d%201/take"));
    EXPECT_EQ(r[1].path, r[0].path);
    EXPECT_FALSE(r[0].body.has_value());
    EXPECT_EQ(r[2].path, QStringLiteral("/api/v1/admin/disciplines/d1/smes/a1"));

    // An array where the page object is expected fails with the unknown kind, the answer kept.
    fake->respondWith(200, "[]");
    try {
        runTask(smes.listSmeRequests(QStringLiteral("PENDING"), 0));
        ADD_FAILURE();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown);
        EXPECT_EQ(e.response()->statusCode, 200);
    }
}

TEST(ExpertReviewGroupModels, ReadFailuresNameWhatWentWrong)
{
    struct Case
    {
        std::function<void()> read;
        const char* expect; // "missing:Class.field", "enum:text" or "read"
    };
    const Case cases[] = {
        {[] { fromJson<CreateSmeEngagementRequest>(QByteArray("{}")); },
         "missing:CreateSmeEngagementRequest.smeUserId"},
        {[] {
             fromJson<CreateSmeEngagementRequest>(QByteArray(
                 R"({"smeUserId":"u","subjectType":"COURSE","subjectPublicId":"c","mode":"PAID"})"));
         },
         "missing:CreateSmeEngagementRequest.rateMinor"},
        {[] { fromJson<TutorRulingResultDto>(QByteArray(R"({"result":"UPHELD"})")); },
         "missing:TutorRulingResultDto.disputes"},
        {[] { fromJson<DisputeSummary>(QByteArray(R"({"status":"ONGOING"})")); }, "enum:ONGOING"},
        {[] { fromJson<DisputeSummary>(QByteArray(R"({"reasonCode":"typo"})")); }, "enum:typo"},
        {[] { fromJson<DisputeSummary>(QByteArray(R"({"tutorRuling":{"note":"n"}})")); },
         "missing:TutorRulingDto.outcome"},
        {[] { fromJson<UpdateQuestionRequest>(QByteArray(R"({"difficulty":"VERY_HARD"})")); },
         "enum:VERY_HARD"},
        {[] { fromJson<UpdateQuestionRequest>(QByteArray(R"({"removeFromPassage":"yes"})")); }, "read"},
        {[] { fromJson<QuestionPromotionDto>(QByteArray(R"({"status":"pending"})")); }, "enum:pending"},
        {[] { fromJson<DecideQuestionFixRequest>(QByteArray(R"({"scope":"LIBRARY","approve":null})")); },
         "missing:DecideQuestionFixRequest.approve"},
        {[] { fromJson<QuestionFixDto>(QByteArray(R"({"timesAnswered":2.5})")); }, "read"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::api::testing::readFailure(c.read), c.expect) << c.expect;
}

TEST(ExpertReviewGroupModels, WritesOnlyWhatIsSetAndKeepsFreeText)
{
    UpdateQuestionRequest edit;
    edit.stem = QString();
    edit.explanation = QStringLiteral("because");
    edit.removeFromPassage = false;
    EXPECT_EQ(toJson(edit), QByteArray(R"({"stem":"","explanation":"because","removeFromPassage":false})"));
    EXPECT_EQ(toJson(UpdateQuestionRequest{}), QByteArray("{}"));
    EXPECT_EQ(fromJson<UpdateQuestionRequest>(QByteArray(R"({"stem":null,"other":1})")),
              UpdateQuestionRequest{});

    ProposeQuestionFixRequest fix;
    fix.questionId = QStringLiteral("q1");
    fix.spaceId = QStringLiteral("s1");
    fix.change.options.emplace();
    EXPECT_EQ(toJson(fix), QByteArray(R"({"questionId":"q1","spaceId":"s1","change":{"options":[]}})"));

    TutorRulingRequest ruling;
    ruling.outcome = QStringLiteral("UPHELD");
    EXPECT_EQ(toJson(ruling), QByteArray(R"({"outcome":"UPHELD"})"));

    // The queue item's status, route and reason are plain texts: unknown words read and write back.
    const QByteArray item =
        R"({"reasonCode":"SOMETHING_NEW","status":"WITH_SME","route":"R9","raisedBy":{"userId":"u1"},)"
        R"("otherDisputes":[],"lastStatusAt":"2024-03-05T10:00:00+02:00"})";
    const auto read = fromJson<SmeQueueItem>(item);
    EXPECT_EQ(read.reasonCode, QStringLiteral("SOMETHING_NEW"));
    EXPECT_EQ(read.lastStatusAt, Instant::fromCivil(2024, 3, 5, 8, 0));
    EXPECT_EQ(
        toJson(read),
        QByteArray(
            R"({"reasonCode":"SOMETHING_NEW","status":"WITH_SME","lastStatusAt":"2024-03-05T08:00:00.000Z",)"
            R"("route":"R9","raisedBy":{"userId":"u1"},"otherDisputes":[]})"));
    EXPECT_NE(read, fromJson<SmeQueueItem>(
                        QByteArray(R"({"reasonCode":"SOMETHING_NEW","status":"WITH_SME","route":"R9",)"
                                   R"("raisedBy":{"userId":"u1"},"lastStatusAt":"2024-03-05T08:00:00Z"})")));
}

// One real request per group through the network transport, the typed answer read back.
class ExpertReviewGroupRoundTrip : public ApiRoundTripTest
{};

TEST_F(ExpertReviewGroupRoundTrip, AsksToTutorListsTheQueueAndOwnDisputes)
{
    service().json("POST", "/api/v1/smes/me/library/tutor-requests", 200,
                   R"({"id":"r1","kind":"TUTOR","courseHasPrimary":false,"requester":{"userId":"u1"}})");
    service().json("GET", "/api/v1/smes/me/disputes", 200,
                   R"({"items":[{"id":"d1","canTake":true}],"totalElements":1})");
    service().json("GET", "/api/v1/disputes", 200, R"({"items":[{"id":"d2","status":"OPEN"}],"page":0})");
    SmeDisciplinesApi smes(transport);
    AskToTutorRequest ask;
    ask.courseId = QStringLiteral("c1");
    ask.qualification = QStringLiteral("MSc");
    const auto asked = runTask(smes.smeAskToTutor(ask));
    ASSERT_TRUE(asked.value.has_value());
    EXPECT_EQ(asked.value->courseHasPrimary, false);
    EXPECT_EQ(asked.value->requester->userId, QStringLiteral("u1"));

    SMEsApi expert(transport);
    const auto queue = runTask(expert.apiV1SmesMeDisputesGet());
    ASSERT_TRUE(queue.value.has_value());
    ASSERT_EQ(queue.value->items->size(), 1u);
    EXPECT_EQ(queue.value->items->at(0).canTake, true);

    DisputesApi disputes(transport);
    const auto mine = runTask(disputes.apiV1DisputesGet(QStringLiteral("ALL"), 20));
    ASSERT_TRUE(mine.value.has_value());
    ASSERT_EQ(mine.value->items->size(), 1u);
    EXPECT_EQ(fromJson<DisputeSummary>(*mine.value->items->at(0)).status, DisputeSummaryStatusEnum::OPEN);

    EXPECT_EQ(onlyRequestTo("POST", "/api/v1/smes/me/library/tutor-requests").body,
              R"({"courseId":"c1","qualification":"MSc"})");
    EXPECT_EQ(onlyRequestTo("GET", "/api/v1/smes/me/disputes").rawQuery, "includeTaken=true&page=0&size=20");
}

} // namespace
} // namespace qm::api
