// The insight, generation, sufficiency and difficulty models (their operations belong to the
// administration and questions groups): defaults, required fields, dates and look-alike enums.
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/model/course_sufficiency_dto.h"
#include "quillmere_api_client/model/difficulty_decision_request.h"
#include "quillmere_api_client/model/generate_questions_request.h"
#include "quillmere_api_client/model/generate_topic_questions_request.h"
#include "quillmere_api_client/model/generation_session_ledger_dto.h"
#include "quillmere_api_client/model/institution_site_dto.h"
#include "quillmere_api_client/model/moat_metric_snapshot.h"
#include "quillmere_api_client/model/question_difficulty_dto.h"
#include "quillmere_api_client/model/site_class_switch_dto.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/text_form.h"
#include "read_failure.h"

#include "qt_printers.h"
#include "tests/api_client/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm::api {
namespace {

using qm::api::testing::runTask;

TEST(InsightsModels, GenerationRequestDefaultsAndKeyOrder)
{
    GenerateQuestionsRequest material;
    material.questionTypes = {GenerateQuestionsRequestQuestionTypesEnum::MCQ};
    material.count = 20;
    EXPECT_EQ(toJson(material),
              QByteArray(R"({"questionTypes":["MCQ"],"count":20,"allowComprehension":false,)"
                         R"("generationMode":"STANDARD","novelty":false})"));
    EXPECT_EQ(fromJson<GenerateQuestionsRequest>(
                  QByteArray(R"({"questionTypes":["MCQ"],"count":20,"generationMode":null})")),
              material);
    material.generationMode = GenerateQuestionsRequestGenerationModeEnum::PAST_PAPER_STYLE;
    material.calculationPercent = 0;
    material.difficulty = GenerateQuestionsRequestDifficultyEnum::HARD;
    EXPECT_EQ(
        toJson(material),
        QByteArray(R"({"questionTypes":["MCQ"],"difficulty":"HARD","count":20,"allowComprehension":false,)"
                   R"("generationMode":"PAST_PAPER_STYLE","novelty":false,"calculationPercent":0})"));

    GenerateTopicQuestionsRequest topic;
    topic.count = 10;
    topic.subtopicShares = std::vector<SubtopicShare>{{QStringLiteral("s1"), 4}, {QStringLiteral("s2"), 6}};
    EXPECT_EQ(
        toJson(topic),
        QByteArray(R"({"questionTypes":[],"count":10,"subtopicShares":[{"subtopicId":"s1","count":4},)"
                   R"({"subtopicId":"s2","count":6}],"diagramBased":false,"avoidExistingQuestions":false})"));
    // The two requests' enums are separate types with the same words.
    EXPECT_THROW(
        fromJson<GenerateTopicQuestionsRequest>(QByteArray(R"({"count":1,"questionTypes":["ESSAY"]})")),
        EnumValueError);
}

TEST(InsightsModels, ReadFailuresNameWhatWentWrong)
{
    struct Case
    {
        std::function<void()> read;
        const char* expect;
    };
    const Case cases[] = {
        {[] { fromJson<GenerateQuestionsRequest>(QByteArray(R"({"questionTypes":["MCQ"]})")); },
         "missing:GenerateQuestionsRequest.count"},
        {[] {
             fromJson<GenerateTopicQuestionsRequest>(
                 QByteArray(R"({"count":3,"subtopicShares":[{"subtopicId":"s"}]})"));
         },
         "missing:SubtopicShare.count"},
        {[] { fromJson<DifficultyDecisionRequest>(QByteArray(R"({"checkId":"c"})")); },
         "missing:DifficultyDecisionRequest.decision"},
        {[] {
             fromJson<InstitutionSiteDto>(QByteArray(
                 R"({"institutionId":"i","name":"n","shown":true,"classes":[)"
                 R"({"spaceId":"s","title":"t","shown":true,"switchedOn":true,"listable":true,"reason":"CAN_SHOW"}]})"));
         },
         "enum:CAN_SHOW"},
        {[] {
             fromJson<SiteClassSwitchDto>(QByteArray(
                 R"({"spaceId":"s","title":"t","schoolName":"n","shown":true,"switchedOn":false,)"
                 R"("listable":false,"reason":"SHOWN","schoolShownClasses":0,"schoolListableClasses":0})"));
         },
         "enum:SHOWN"},
        {[] { fromJson<InstitutionSiteDto>(QByteArray(R"({"institutionId":"i","name":"n"})")); },
         "missing:InstitutionSiteDto.shown"},
        {[] { fromJson<MoatMetricSnapshot>(QByteArray(R"({"scopeType":"SCHOOL"})")); }, "enum:SCHOOL"},
        {[] { fromJson<MoatMetricSnapshot>(QByteArray(R"({"asOfDate":"not a day"})")); }, "read"},
        {[] { fromJson<GenerationSessionLedgerDto>(QByteArray(R"({"inputTokens":1.5})")); }, "read"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::api::testing::readFailure(c.read), c.expect) << c.expect;
}

TEST(InsightsModels, DatesRatesFreeTextAndTheRequiredKey)
{
    const auto snapshot = fromJson<MoatMetricSnapshot>(
        QByteArray(R"({"asOfDate":"2024-03-05","bankReuseRate":1,"vettingCoverage":null})"));
    EXPECT_EQ(snapshot.asOfDate, (Date{2024, 3, 5}));
    EXPECT_EQ(snapshot.bankReuseRate, 1.0);
    EXPECT_FALSE(snapshot.vettingCoverage.has_value());
    EXPECT_EQ(toJson(snapshot), QByteArray(R"({"asOfDate":"2024-03-05","bankReuseRate":1.0})"));

    // The ledger's status is free text, wider than the session status enum.
    const auto ledger = fromJson<GenerationSessionLedgerDto>(QByteArray(R"({"status":"PENDING_APPROVAL"})"));
    EXPECT_EQ(ledger.status, QStringLiteral("PENDING_APPROVAL"));

    // The wire key "required" keeps its text; the member carries the underscore.
    const auto course = fromJson<CourseSufficiencyDto>(QByteArray(R"({"required":40,"have":{"easy":3}})"));
    EXPECT_EQ(course.required_, 40);
    EXPECT_EQ(toJson(course), QByteArray(R"({"required":40,"have":{"easy":3}})"));
    EXPECT_TRUE(toString(course).contains(QStringLiteral("required_=40")));

    const auto difficulty = fromJson<QuestionDifficultyDto>(QByteArray(
        R"({"label":"HARD","rangeLow":0.25,"check":{"id":"k1","canChange":true,"chosen":[]},"history":[{"outcome":"KEPT"}]})"));
    ASSERT_TRUE(difficulty.check.has_value());
    EXPECT_EQ(difficulty.check->canChange, true);
    EXPECT_TRUE(difficulty.check->chosen->empty());
    EXPECT_EQ(difficulty.history->at(0).outcome, QStringLiteral("KEPT"));
}

TEST(InsightsModels, CarriedByTheAdministrationAndQuestionsGroups)
{
    auto fake = std::make_shared<FakeTransport>();
    QuestionsApi questions(fake);
    AdminApi admin(fake);
    DifficultyDecisionRequest decision;
    decision.checkId = QStringLiteral("k1");
    decision.decision = QStringLiteral("KEEP");
    fake->respondWith(200, R"({"label":"MEDIUM"})");
    const auto decided = runTask(questions.decideDifficultyCheck(QStringLiteral("q1"), decision));
    EXPECT_EQ(decided.value->label, QStringLiteral("MEDIUM"));
    EXPECT_EQ(fake->requests()[0].path, QStringLiteral("/api/v1/questions/q1/difficulty-check/decision"));
    EXPECT_EQ(fake->requests()[0].body, QByteArray(R"({"checkId":"k1","decision":"KEEP"})"));

    // An empty note leaves the decision body an empty object.
    fake->respondWith(200, R"({"requestId":"r1","status":"APPROVED"})");
    const auto approved =
        runTask(admin.approveQuestionRemovalRequest(QStringLiteral("r1"), DecideQuestionRemovalRequest{}));
    EXPECT_EQ(approved.value->status, QStringLiteral("APPROVED"));
    EXPECT_EQ(fake->requests()[1].body, QByteArray("{}"));

    fake->respondWith(200, R"({"items":[{"asOfDate":"2024-03-05T23:30:00-02:00","scopeType":"GLOBAL"}]})");
    const auto latest = runTask(admin.apiV1AdminMoatMetricsLatestGet());
    EXPECT_EQ(latest.value->items->at(0).asOfDate, (Date{2024, 3, 6}));
    EXPECT_EQ(latest.value->items->at(0).scopeType, MoatMetricSnapshotScopeTypeEnum::GLOBAL);
    EXPECT_FALSE(fake->requests()[2].body.has_value());
}

} // namespace
} // namespace qm::api
