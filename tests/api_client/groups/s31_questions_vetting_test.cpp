// The questions, passages and question-asset groups: their irregular wire rules and one real round trip.
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "quillmere_api_client/model/bank_status.h"
#include "quillmere_api_client/model/categorise_question_request.h"
#include "quillmere_api_client/model/create_flag_request.h"
#include "quillmere_api_client/model/create_question_request.h"
#include "quillmere_api_client/model/curation_question_dto.h"
#include "quillmere_api_client/model/flag_detail.h"
#include "quillmere_api_client/model/flag_summary.h"
#include "quillmere_api_client/model/import_questions_request.h"
#include "quillmere_api_client/model/key_change_preview_dto.h"
#include "quillmere_api_client/model/question_attachment.h"
#include "quillmere_api_client/model/question_summary.h"
#include "quillmere_api_client/model/set_question_pool_request.h"
#include "quillmere_api_client/model/vet_question_request.h"
#include "quillmere_api_client/model/vetting_question_dto.h"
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
using qm::api::testing::PathCase;
using qm::api::testing::runTask;

class QuestionsGroupCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(QuestionsGroupCalls, QueryKeysKeepTheirOrderAndFixedValues)
{
    QuestionsApi questions(fake);
    StimuliApi stimuli(fake);
    const QString s = QStringLiteral("s1");
    const PathCase cases[] = {
        {[&] { runTask(questions.apiV1QuestionsGet(s, 50)); },
         "/api/v1/questions?spaceId=s1&status=ACTIVE&page=0&size=50"},
        // A course goes before the fixed status, a subtopic after it.
        {[&] {
             runTask(questions.apiV1QuestionsGet(s, 100,
                                                 QStringLiteral("c1"), std::nullopt, std::nullopt,
                                                                std::nullopt, std::nullopt,
                                                                QStringLiteral("st1")));
         },
         "/api/v1/questions?spaceId=s1&courseId=c1&status=ACTIVE&subtopicId=st1&page=0&size=100"},
        {[&] { runTask(questions.apiV1QuestionsQuestionIdFlagsGet(QStringLiteral("q1"))); },
         "/api/v1/questions/q1/flags?page=0&size=20"},
        {[&] {
             runTask(questions.apiV1QuestionsQuestionIdFlagsFlagIdVotesPost(
                 QStringLiteral("abc"), QStringLiteral("xyz"), FlagVoteRequest{false}));
         },
         "/api/v1/questions/abc/flags/xyz/votes"},
        {[&] { runTask(questions.vettingCourses(0)); }, "/api/v1/questions/vetting-courses?page=0&size=30"},
        {[&] { runTask(questions.vettingCourses(2, QStringLiteral("INCLUDE"), QStringLiteral("t & u"))); },
         "/api/v1/questions/vetting-courses?difficultyChecks=INCLUDE&q=t%20%26%20u&page=2&size=30"},
        {[&] { runTask(questions.disciplineVettingCourses(QStringLiteral("d1"))); },
         "/api/v1/questions/discipline-vetting-courses?disciplineId=d1&page=0&size=50"},
        {[&] { runTask(questions.courseVettingFacets(QStringLiteral("c1"), QStringLiteral("HARD"))); },
         "/api/v1/questions/course-vetting-queue/facets?courseId=c1&difficulty=HARD"},
        {[&] { runTask(questions.getVettingQuestionOutline(QStringLiteral("q1"), QStringLiteral("k1"), s)); },
         "/api/v1/vetting/questions/q1/outline?fromKnowledgePointId=k1&spaceId=s1"},
        {[&] { runTask(questions.listClassDisputes(s, QStringLiteral("OPEN"), 0, 1)); },
         "/api/v1/spaces/s1/disputes?status=OPEN&page=0&size=1"},
        {[&] { runTask(questions.listDisputeMessages(QStringLiteral("d1"), 3)); },
         "/api/v1/disputes/d1/messages?page=3&size=20"},
        {[&] { runTask(questions.listMyTutorDisputes(QStringLiteral("WAITING"), 1)); },
         "/api/v1/tutors/me/disputes?status=WAITING&page=1&size=20"},
        {[&] { runTask(questions.listQuestionPromotions(QStringLiteral("lc1"), QStringLiteral("PENDING"))); },
         "/api/v1/question-promotions?libraryCourseId=lc1&status=PENDING&page=0&size=20"},
        {[&] {
             runTask(questions.apiV1QuestionsSimilarGet(s, QStringLiteral("c1"), QStringLiteral("Why+how?")));
         },
         "/api/v1/questions/similar?spaceId=s1&courseId=c1&stem=Why%2Bhow%3F"},
        {[&] { runTask(stimuli.listStimuli(s, QStringLiteral("c1"))); },
         "/api/v1/stimuli?spaceId=s1&courseId=c1&page=0&size=100"},
    };
    // The similar-questions answer is an array; every other answer here is an object.
    expectPathCases(*fake, cases, [](FakeTransport& transport, const PathCase& c) {
        transport.respondWith(200, QByteArray(c.pathAndQuery).contains("/similar") ? "[]" : "{}");
    });
}

TEST_F(QuestionsGroupCalls, SecurityDeclarationsAndBodilessPosts)
{
    QuestionsApi questions(fake);
    fake->respondWith(200, "{}");
    runTask(questions.vettingCourses(0));
    fake->respondWith(200, "{}");
    runTask(questions.disciplineVettingCourses());
    fake->respondWith(200, R"({"jobId":"j1","remaining":7})");
    const auto started = runTask(questions.startExplanationBackfill(QStringLiteral("c 1")));
    fake->respondWith(200, R"({"id":"d1","status":"ESCALATED"})");
    const auto escalated = runTask(questions.escalateDispute(QStringLiteral("d1")));
    fake->respondWith(200, "{}");
    runTask(questions.acceptTutorRuling(QStringLiteral("d1")));

    const auto& r = fake->requests();
    ASSERT_EQ(r.size(), 5);
    EXPECT_TRUE(r[0].secure.empty());
    EXPECT_TRUE(r[1].secure.empty());
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(r[i].secure.size(), 1u) << i;
        EXPECT_EQ(r[i].method, QByteArray("POST"));
        EXPECT_FALSE(r[i].body.has_value()) << i;
        EXPECT_TRUE(r[i].contentType.isEmpty()) << i;
    }
    EXPECT_EQ(r[2].path, QStringLiteral("/api/v1/admin/courses/c%201/explanations"));
    EXPECT_EQ(started.value->remaining, 7);
    EXPECT_EQ(escalated.value->status, DisputeSummaryStatusEnum::ESCALATED);
}

TEST_F(QuestionsGroupCalls, RawAnswersEmptyAnswersAndUnreadableAnswers)
{
    QuestionsApi questions(fake);
    // Archiving reads nothing: the body comes back untouched.
    fake->respondWith(200, "not json at all");
    const RawResponse archived = runTask(questions.apiV1QuestionsQuestionIdDelete(QStringLiteral("q1")));
    EXPECT_EQ(archived.body, QByteArray("not json at all"));
    EXPECT_EQ(fake->requests()[0].method, QByteArray("DELETE"));

    // No data is no value, not a failure; the deleted count is then unset.
    fake->respondWith(204);
    EXPECT_FALSE(runTask(questions.apiV1QuestionBanksBankIdDelete(QStringLiteral("b1"))).value.has_value());
    fake->respondWith(200, "{}");
    EXPECT_FALSE(
        runTask(questions.apiV1QuestionBanksBankIdDelete(QStringLiteral("b1"))).value->deleted.has_value());

    const struct
    {
        std::function<void()> call;
        const char* body;
    } bad[] = {
        // The detail status list has no ESCALATED, the summary list has.
        {[&] {
             runTask(questions.apiV1QuestionsQuestionIdFlagsPost(QStringLiteral("q1"), CreateFlagRequest{}));
         },
         R"({"status":"ESCALATED"})"},
        {[&] {
             runTask(questions.apiV1QuestionsQuestionIdFlagsFlagIdVotesPost(
                 QStringLiteral("q"), QStringLiteral("f"), FlagVoteRequest{true}));
         },
         R"({"reasonCode":"typo"})"},
        {[&] {
             runTask(questions.apiV1QuestionsSimilarGet(
                 QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("x")));
         },
         R"({"id":"not an array"})"},
        {[&] { runTask(questions.apiV1ResourcesResourceIdBankGet(QStringLiteral("r1"))); },
         R"({"coverage":{"byType":{"MCQ":1.5}}})"},
    };
    for (const auto& c : bad) {
        fake->respondWith(200, c.body);
        try {
            c.call();
            ADD_FAILURE() << c.body;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown) << c.body;
            ASSERT_TRUE(e.response().has_value());
            EXPECT_EQ(e.response()->body, QByteArray(c.body));
        }
    }
    fake->respondWith(200, R"({"status":"ESCALATED","myVote":false})");
    const auto vote = runTask(questions.apiV1QuestionsQuestionIdFlagsFlagIdVotesPost(
        QStringLiteral("q"), QStringLiteral("f"), FlagVoteRequest{true}));
    EXPECT_EQ(vote.value->status, FlagSummaryStatusEnum::ESCALATED);
    EXPECT_EQ(vote.value->myVote, false);
    EXPECT_EQ(fake->requests().last().body, QByteArray(R"({"agree":true})"));
}

TEST(QuestionsGroupModels, CreateQuestionRequestDefaultIsWrittenAndRead)
{
    CreateQuestionRequest built;
    built.spaceId = QStringLiteral("s1");
    built.courseId = QStringLiteral("c1");
    built.stem = QStringLiteral("Why?");
    EXPECT_EQ(toJson(built),
              QByteArray(
                  R"({"spaceId":"s1","courseId":"c1","stem":"Why?","options":[],"proposeToLibrary":false})"));
    const QByteArray base = R"({"spaceId":"s1","courseId":"c1","stem":"Why?")";
    EXPECT_EQ(fromJson<CreateQuestionRequest>(base + "}"), built);
    EXPECT_EQ(fromJson<CreateQuestionRequest>(base + R"(,"proposeToLibrary":null})"), built);
    // A position of 0 is a value; an option without `correct` writes its body alone.
    built.stimulusPosition = 0;
    built.options = {CreateQuestionOptionRequest{QStringLiteral("a"), std::nullopt},
                                                 CreateQuestionOptionRequest{QStringLiteral("b"), false}};
    built.proposeToLibrary.reset();
    EXPECT_EQ(toJson(built),
              QByteArray(R"({"spaceId":"s1","courseId":"c1","stem":"Why?","stimulusPosition":0,)"
                         R"("options":[{"body":"a"},{"body":"b","correct":false}]})"));
    SetQuestionPoolRequest pool;
    pool.pool = QStringLiteral("EXAM");
    EXPECT_EQ(toJson(pool), QByteArray(R"({"questionIds":[],"pool":"EXAM"})"));
}

TEST(QuestionsGroupModels, ReadFailuresNameWhatWentWrong)
{
    struct Case
    {
        std::function<void()> read;
        const char* expect; // "missing:Class.field", "enum:text" or "read"
    };
    const Case cases[] = {
        {[] { fromJson<CreateQuestionRequest>(QByteArray(R"({"spaceId":"s","courseId":"c"})")); },
         "missing:CreateQuestionRequest.stem"},
        {[] {
             fromJson<CreateQuestionRequest>(
                 QByteArray(R"({"spaceId":"s","courseId":"c","stem":"x","options":[{}]})"));
         },
         "missing:CreateQuestionOptionRequest.body"},
        {[] { fromJson<CreateFlagRequest>(QByteArray("{}")); }, "missing:CreateFlagRequest.reasonCode"},
        {[] { fromJson<FlagVoteRequest>(QByteArray(R"({"agree":null})")); }, "missing:FlagVoteRequest.agree"},
        {[] {
             fromJson<VetQuestionRequest>(
                 QByteArray(R"({"decision":"APPROVE","explanationDecision":"MAYBE"})"));
         },
         "enum:MAYBE"},
        {[] { fromJson<FlagDetail>(QByteArray(R"({"status":"ESCALATED"})")); }, "enum:ESCALATED"},
        {[] { fromJson<QuestionSummary>(QByteArray(R"({"contentFormat":"markdown_v1"})")); },
         "enum:markdown_v1"},
        {[] { fromJson<VettingQuestionDto>(QByteArray(R"({"questionType":7})")); }, "enum:"},
        {[] { fromJson<QuestionAttachment>(QByteArray(R"({"nodeId":5})")); }, "read"},
        {[] {
             fromJson<ImportQuestionsRequest>(QByteArray(
                 R"({"libraryCourseId":"l","sourceLabel":"s","questions":[{"externalRef":"e"}]})"));
         },
         "missing:ImportQuestionSpec.stem"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::api::testing::readFailure(c.read), c.expect) << c.expect;
}

TEST(QuestionsGroupModels, UnsetEmptyAndFalseAreDistinctValues)
{
    const auto empty = fromJson<VettingQuestionDto>(QByteArray(R"({"options":[],"difficultyCheck":null})"));
    const auto absent = fromJson<VettingQuestionDto>(QByteArray(R"({"unknown":1})"));
    EXPECT_NE(empty, absent);
    EXPECT_EQ(toJson(empty), QByteArray(R"({"options":[]})"));
    EXPECT_EQ(toJson(absent), QByteArray("{}"));
    EXPECT_NE(fromJson<VettingQuestionDto>(QByteArray(R"({"canVet":false})")), absent);
    EXPECT_NE(fromJson<FlagSummary>(QByteArray(R"({"myVote":false})")), FlagSummary{});
    EXPECT_EQ(fromJson<KeyChangePreviewDto>(QByteArray("{}")), KeyChangePreviewDto{});

    CategoriseQuestionRequest unfile;
    unfile.attachments.emplace();
    EXPECT_EQ(toJson(unfile), QByteArray(R"({"attachments":[]})"));
    EXPECT_EQ(toJson(CategoriseQuestionRequest{}), QByteArray("{}"));

    // Curation keeps type and difficulty as free text; the vetting record does not.
    const auto curation =
        fromJson<CurationQuestionDto>(QByteArray(R"({"questionType":"ESSAY","difficulty":"hard"})"));
    EXPECT_EQ(toJson(curation), QByteArray(R"({"questionType":"ESSAY","difficulty":"hard"})"));

    // Maps compare by content whatever the key order; the status-only answer writes back one key.
    const auto a =
        fromJson<BankStatus>(QByteArray(R"({"status":"NONE","coverage":{"byType":{"MCQ":2,"THEORY":1}}})"));
    const auto b =
        fromJson<BankStatus>(QByteArray(R"({"status":"NONE","coverage":{"byType":{"THEORY":1,"MCQ":2}}})"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    EXPECT_NE(fromJson<BankStatus>(QByteArray(R"({"coverage":{}})")), BankStatus{});
    EXPECT_EQ(toJson(fromJson<BankStatus>(QByteArray(R"({"status":"NONE","deleted":3})"))),
              QByteArray(R"({"status":"NONE"})"));
}

// One real request through the network transport, the typed answer read back.
class QuestionsGroupRoundTrip : public ApiRoundTripTest
{};

TEST_F(QuestionsGroupRoundTrip, VotesOnAFlag)
{
    service().json(
        "POST", "/api/v1/questions/:questionId/flags/:flagId/votes", 200,
        R"({"id":"f1","status":"OPEN","agrees":3,"disagrees":0,"myVote":true,"tutorStage":"NEW_STAGE"})");
    QuestionsApi questions(transport);
    const auto answer = runTask(questions.apiV1QuestionsQuestionIdFlagsFlagIdVotesPost(
        QStringLiteral("q 1"), QStringLiteral("f#1"), FlagVoteRequest{true}));
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(answer.value->agrees, 3);
    EXPECT_EQ(answer.value->disagrees, 0);
    EXPECT_EQ(answer.value->tutorStage, QStringLiteral("NEW_STAGE"));
    const auto seen = onlyRequestTo("POST", "/api/v1/questions/:questionId/flags/:flagId/votes");
    EXPECT_EQ(seen.pathParam("questionId"), "q 1");
    EXPECT_EQ(seen.pathParam("flagId"), "f#1");
    EXPECT_EQ(seen.rawQuery, "");
    EXPECT_EQ(seen.body, R"({"agree":true})");
}

TEST_F(QuestionsGroupRoundTrip, ReadsAPassageAndAFigureAddress)
{
    service().json("GET", "/api/v1/stimuli/:stimulusId", 200,
                   R"({"id":"st1","stimulusType":"TABLE","contentFormat":"MARKDOWN_V1","questionIds":[]})");
    service().json("GET", "/api/v1/question-assets/:assetId/download", 200,
                   R"({"url":"https://files.example/a1","expiresAt":"2024-03-05T10:00:00Z"})");
    StimuliApi stimuli(transport);
    QuestionAssetsApi assets(transport);
    const auto passage = runTask(stimuli.apiV1StimuliStimulusIdGet(QStringLiteral("st1")));
    ASSERT_TRUE(passage.value.has_value());
    EXPECT_EQ(passage.value->stimulusType, StimulusDetailStimulusTypeEnum::TABLE);
    ASSERT_TRUE(passage.value->questionIds.has_value());
    EXPECT_TRUE(passage.value->questionIds->empty());
    const auto figure = runTask(assets.apiV1QuestionAssetsAssetIdDownloadGet(QStringLiteral("a1")));
    ASSERT_TRUE(figure.value.has_value());
    EXPECT_EQ(figure.value->url, QStringLiteral("https://files.example/a1"));
    EXPECT_EQ(figure.value->expiresAt, Instant::fromCivil(2024, 3, 5, 10, 0));
}

} // namespace
} // namespace qm::api
