// The tests and attempts groups: their irregular wire rules and one real round trip.
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/api/review_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/model/attempt_detail.h"
#include "quillmere_api_client/model/create_test_request.h"
#include "quillmere_api_client/model/grant_retakes_request.h"
#include "quillmere_api_client/model/open_review_session_request.h"
#include "quillmere_api_client/model/scope_preview_dto.h"
#include "quillmere_api_client/model/score_dto.h"
#include "quillmere_api_client/model/suggest_questions_request.h"
#include "quillmere_api_client/model/suggested_question_dto.h"
#include "quillmere_api_client/model/test_summary.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"

#include "qt_printers.h"
#include "tests/api_client/api_round_trip.h"
#include "tests/api_client/path_cases.h"
#include "tests/api_client/read_failure.h"
#include "tests/api_client/run_task.h"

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

class TestsGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(TestsGroupCalls, QueryParametersKeepTheirDeclaredOrderAndDefaults)
{
    TestsApi tests(fake);
    AttemptsApi attempts(fake);
    const PathCase cases[] = {
        {[&] { runTask(tests.apiV1TestsGet(QStringLiteral("ACTIVE"), 0, 1)); },
         "/api/v1/tests?status=ACTIVE&page=0&size=1"},
        {[&] {
             runTask(tests.apiV1TestsGet(
                 QStringLiteral("ACTIVE"), 0, 1, QStringLiteral("s 1"), std::nullopt, std::nullopt, false));
         },
         "/api/v1/tests?spaceId=s%201&attempted=false&status=ACTIVE&page=0&size=1"},
        // page is always sent (default 0); size only when given.
        {[&] { runTask(attempts.apiV1AttemptsGet(QStringLiteral("t1"))); },
         "/api/v1/attempts?testId=t1&page=0"},
        {[&] {
             runTask(attempts.apiV1AttemptsGet(std::nullopt, QStringLiteral("SUBMITTED"), std::nullopt, 50));
         },
         "/api/v1/attempts?status=SUBMITTED&page=0&size=50"},
        {[&] { runTask(tests.listReviewSessions(QStringLiteral("t/1"))); },
         "/api/v1/tests/t%2F1/review-sessions?page=0&size=20"},
        // The one list-valued query parameter repeats its key per item, in list order.
        {[&] {
             runTask(tests.listTestCandidates(QStringLiteral("s"), QStringLiteral("COURSE"), QStringLiteral("c"), true, 0, 50,
                                                                std::vector<QString>{QStringLiteral("MCQ"), QStringLiteral("THEORY")}));
         },
         "/api/v1/tests/"
         "candidates?spaceId=s&scopeType=COURSE&scopeId=c&questionTypes=MCQ&questionTypes=THEORY"
         "&includeUnvetted=true&page=0&size=50"},
        {[&] {
             runTask(tests.listTestCandidates(QStringLiteral("s"),
                 QStringLiteral("COURSE"), QStringLiteral("c"), false, 1, 50, std::nullopt,
                                                          QStringLiteral("EXAM"), QStringLiteral("ONLY")));
         },
         "/api/v1/tests/candidates?spaceId=s&scopeType=COURSE&scopeId=c&includeUnvetted=false&kind=EXAM"
         "&examPool=ONLY&page=1&size=50"},
    };
    expectPathCases(*fake, cases, respondEachWith(200, R"({"items":[]})"));
}

TEST_F(TestsGroupCalls, FlashVerdictHeaderIsAlwaysSent)
{
    AttemptsApi attempts(fake);
    SaveAnswerRequest body;
    body.questionId = QStringLiteral("q1");
    fake->respondWith(200, R"({"correct":null})");
    const auto plain = runTask(attempts.apiV1AttemptsAttemptIdAnswersPut(QStringLiteral("a?#1"), body));
    fake->respondWith(200, R"({"correct":true})");
    const auto flash = runTask(attempts.apiV1AttemptsAttemptIdAnswersPut(QStringLiteral("a1"), body, true));
    const auto& r0 = fake->requests()[0];
    EXPECT_EQ(r0.path, QStringLiteral("/api/v1/attempts/a%3F%231/answers"));
    ASSERT_EQ(r0.headers.size(), 1);
    EXPECT_EQ(r0.headers[0].first, QByteArray("X-Flash-Verdict"));
    EXPECT_EQ(r0.headers[0].second, QByteArray("false"));
    EXPECT_EQ(fake->requests()[1].headers[0].second, QByteArray("true"));
    // Only the required key when neither answer field is set.
    EXPECT_EQ(r0.body, QByteArray(R"({"questionId":"q1"})"));
    ASSERT_TRUE(plain.value.has_value());
    EXPECT_FALSE(plain.value->correct.has_value());
    EXPECT_EQ(flash.value->correct, true);
}

TEST_F(TestsGroupCalls, ReviewOperationsCarryTheReviewTokenAndNoBearer)
{
    ReviewApi review(fake);
    fake->respondWith(200, R"({"position":3,"questionType":"ANY_NEW_KIND"})");
    const auto question = runTask(review.getReviewQuestion(3, QStringLiteral("tok")));
    fake->respondWith(204);
    const RawResponse available = runTask(review.reviewAvailable());
    EXPECT_EQ(available.statusCode, 204);
    const auto& r = fake->requests()[0];
    EXPECT_EQ(r.path, QStringLiteral("/api/v1/review/questions/3"));
    EXPECT_TRUE(r.secure.empty());
    EXPECT_TRUE(fake->requests()[1].secure.empty());
    ASSERT_EQ(r.headers.size(), 1);
    EXPECT_EQ(r.headers[0].first, QByteArray("X-Review-Token"));
    EXPECT_EQ(r.headers[0].second, QByteArray("tok"));
    // The review question's type is free text: an unknown kind still reads.
    EXPECT_EQ(question.value->questionType, QStringLiteral("ANY_NEW_KIND"));
}

TEST_F(TestsGroupCalls, UnreadableAnswersFailWithKindUnknownAndNoBodyIsNoValue)
{
    AttemptsApi attempts(fake);
    const char* bad[] = {
        R"({"status":"CANCELLED"})",                 // the wire value has one L
        R"({"questions":[{"questionType":"mcq"}]})", // case matters
        R"({"questions":[{"contentFormat":"HTML"}]})",
        R"({"timeLimitSeconds":30.5})",
        R"({"questions":[null]})",
        R"({"startedAt":"yesterday"})",
    };
    for (const char* json : bad) {
        fake->respondWith(200, json);
        try {
            runTask(attempts.apiV1AttemptsAttemptIdGet(QStringLiteral("a1")));
            ADD_FAILURE() << json;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown) << json;
            ASSERT_TRUE(e.response().has_value());
            EXPECT_EQ(e.response()->body, QByteArray(json));
        }
    }
    fake->respondWith(204);
    const auto submitted = runTask(attempts.apiV1AttemptsAttemptIdSubmitPost(QStringLiteral("a1")));
    EXPECT_FALSE(submitted.value.has_value());
    EXPECT_FALSE(fake->requests().last().body.has_value());
}

TEST(TestsGroupModels, CreateTestRequestDefaultsAreWrittenAndRead)
{
    CreateTestRequest built;
    built.spaceId = QStringLiteral("s1");
    built.title = QStringLiteral("Quiz");
    EXPECT_EQ(
        toJson(built),
        QByteArray(
            R"({"spaceId":"s1","title":"Quiz","audience":"SELF","revealAnswers":true,)"
            R"("shuffleQuestions":false,"comprehension":"EXCLUDE","includeUnvetted":true,"fallback":"NONE",)"
            R"("excludeAttemptedByMembers":false,"requireFullCount":false,"daily":false})"));
    EXPECT_EQ(fromJson<CreateTestRequest>(QByteArray(R"({"spaceId":"s1","title":"Quiz"})")), built);
    // A null reads like an absent key: the default stays.
    const auto nulls = fromJson<CreateTestRequest>(
        QByteArray(R"({"spaceId":"s1","title":"Quiz","audience":null,"kind":null})"));
    EXPECT_EQ(nulls, built);
    EXPECT_EQ(fromJson<TestSummary>(QByteArray("{}")).audience, TestSummaryAudienceEnum::SELF);
    EXPECT_EQ(fromJson<TestSummary>(QByteArray(R"({"audience":null})")).audience,
              TestSummaryAudienceEnum::SELF);
    SuggestQuestionsRequest suggest;
    suggest.spaceId = QStringLiteral("s");
    suggest.scopeType = QStringLiteral("COURSE");
    suggest.scopeId = QStringLiteral("c");
    EXPECT_EQ(toJson(suggest),
              QByteArray(R"({"spaceId":"s","scopeType":"COURSE","scopeId":"c","taughtFirst":false})"));
    EXPECT_EQ(toJson(GrantRetakesRequest{}), QByteArray(R"({"wholeClass":false})"));
    EXPECT_EQ(toJson(OpenReviewSessionRequest{}), QByteArray(R"({"basis":"FIRST"})"));
    // The member of the wire value "NONE" carries a trailing underscore; the wire text does not.
    EXPECT_EQ(built.fallback, CreateTestRequestFallbackEnum::NONE_);
    EXPECT_STREQ(wireName(CreateTestRequestFallbackEnum::NONE_), "NONE");
    EXPECT_EQ(valueOfCreateTestRequestFallbackEnum(u"OFFRECORD"), CreateTestRequestFallbackEnum::OFFRECORD);
    // A caller may clear a default; the key is then left out.
    built.fallback.reset();
    EXPECT_EQ(toJson(built).indexOf("fallback"), -1);
}

TEST(TestsGroupModels, ReadFailuresNameWhatWentWrong)
{
    struct Case
    {
        std::function<void()> read;
        const char* expect; // "missing:Class.field", "enum:text" or "read"
    };
    const Case cases[] = {
        {[] { fromJson<CreateTestRequest>(QByteArray(R"({"title":"Quiz"})")); },
         "missing:CreateTestRequest.spaceId"},
        {[] {
             fromJson<CreateTestRequest>(QByteArray(
                 R"({"spaceId":"s","title":"t","composition":[{"scopeType":"COURSE","scopeId":"c"}]})"));
         },
         "missing:TestCompositionEntry.count"},
        {[] {
             fromJson<CreateTestRequest>(QByteArray(R"({"spaceId":"s","title":"t","fallback":"offrecord"})"));
         },
         "enum:offrecord"},
        {[] { fromJson<CreateTestRequest>(QByteArray(R"({"spaceId":"s","title":"t","audience":1})")); },
         "enum:"},
        {[] { fromJson<SuggestedQuestionDto>(QByteArray(R"({"taughtOn":"not a date"})")); }, "read"},
        {[] { fromJson<ScoreDto>(QByteArray(R"({"answers":[{"scoreStatus":"GRADED"}]})")); }, "enum:GRADED"},
        {[] { fromJson<ScoreDto>(QByteArray(R"({"percentage":"50"})")); }, "read"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readFailure(c.read), c.expect) << c.expect;
}

TEST(TestsGroupModels, ValuesListsDatesAndTimes)
{
    // Empty list and absent list differ; the empty object writes back empty.
    const auto empty = fromJson<AttemptDetail>(QByteArray(R"({"questions":[]})"));
    const auto absent = fromJson<AttemptDetail>(QByteArray(R"({"questions":null,"unknown":{"a":1}})"));
    ASSERT_TRUE(empty.questions.has_value());
    EXPECT_TRUE(empty.questions->empty());
    EXPECT_FALSE(absent.questions.has_value());
    EXPECT_NE(empty, absent);
    EXPECT_EQ(toJson(absent), QByteArray("{}"));
    EXPECT_EQ(toJson(fromJson<ScopePreviewDto>(QByteArray("{}"))), QByteArray("{}"));

    // An offset date-time is the same instant in UTC; a calendar date with a zone gives its UTC day.
    const auto attempt = fromJson<AttemptDetail>(QByteArray(R"({"deadlineAt":"2024-03-05T10:00:00+01:00"})"));
    EXPECT_EQ(attempt.deadlineAt, Instant::fromCivil(2024, 3, 5, 9, 0));
    EXPECT_EQ(toJson(attempt), QByteArray(R"({"deadlineAt":"2024-03-05T09:00:00.000Z"})"));
    const auto suggested = fromJson<SuggestedQuestionDto>(QByteArray(R"({"taughtOn":"2024-03-05"})"));
    EXPECT_EQ(suggested.taughtOn, (Date{2024, 3, 5}));
    EXPECT_EQ(toJson(suggested), QByteArray(R"({"taughtOn":"2024-03-05"})"));
    EXPECT_EQ(
        fromJson<SuggestedQuestionDto>(QByteArray(R"({"taughtOn":"2024-03-05T23:30:00-02:00"})")).taughtOn,
        (Date{2024, 3, 6}));

    // Equal values hash equal; one differing question makes them unequal.
    const QByteArray a = R"({"id":"a","questions":[{"position":0,"stem":"x"},{"position":1}]})";
    const QByteArray b = R"({"id":"a","questions":[{"position":0,"stem":"y"},{"position":1}]})";
    EXPECT_EQ(fromJson<AttemptDetail>(a), fromJson<AttemptDetail>(a));
    EXPECT_EQ(hashValue(fromJson<AttemptDetail>(a)), hashValue(fromJson<AttemptDetail>(a)));
    EXPECT_NE(fromJson<AttemptDetail>(a), fromJson<AttemptDetail>(b));
}

// One real request through the network transport, the typed answer read back.
class TestsGroupRoundTrip : public ApiRoundTripTest
{};

TEST_F(TestsGroupRoundTrip, SavesAnAnswerWithTheVerdictAsked)
{
    service().json("PUT", "/api/v1/attempts/:attemptId/answers", 200, R"({"correct":true,"extra":1})");
    AttemptsApi attempts(transport);
    SaveAnswerRequest body;
    body.questionId = QStringLiteral("q1");
    body.selectedOptionId = QStringLiteral("o2");
    const auto answer = runTask(attempts.apiV1AttemptsAttemptIdAnswersPut(QStringLiteral("a 1"), body, true));
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(answer.value->correct, true);
    const auto seen = onlyRequestTo("PUT", "/api/v1/attempts/:attemptId/answers");
    EXPECT_EQ(seen.pathParam("attemptId"), "a 1");
    EXPECT_EQ(seen.rawQuery, "");
    EXPECT_EQ(seen.body, R"({"questionId":"q1","selectedOptionId":"o2"})");
    EXPECT_EQ(seen.header("X-Flash-Verdict"), "true");
}

} // namespace
} // namespace qm::api
