// The flash and guided-study groups: their irregular wire rules and one real round trip.
#include "quillmere_api_client/api/flash_api.h"
#include "quillmere_api_client/api/guided_study_api.h"
#include "quillmere_api_client/model/cohort_cell_dto.h"
#include "quillmere_api_client/model/create_study_plan_request.h"
#include "quillmere_api_client/model/flash_reminder_request.h"
#include "quillmere_api_client/model/flash_topic_test_state_dto.h"
#include "quillmere_api_client/model/item_edit.h"
#include "quillmere_api_client/model/replace_gate_questions_request.h"
#include "quillmere_api_client/model/start_custom_flash_request.h"
#include "quillmere_api_client/model/study_plan_dto.h"
#include "quillmere_api_client/model/topic_difficulty_dto.h"
#include "quillmere_api_client/model/update_study_plan_request.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"

#include "qt_printers.h"
#include "tests/api_client/api_round_trip.h"
#include "tests/api_client/path_cases.h"
#include "tests/api_client/read_failure.h"
#include "tests/api_client/run_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace qm::api {
namespace {

using qm::api::testing::ApiRoundTripTest;
using qm::api::testing::expectPathCases;
using qm::api::testing::PathCase;
using qm::api::testing::readFailure;
using qm::api::testing::respondEachWith;
using qm::api::testing::runTask;

class FlashStudyCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(FlashStudyCalls, FixedAndOrderedQueries)
{
    FlashApi flash(fake);
    GuidedStudyApi study(fake);
    const PathCase cases[] = {
        {[&] { runTask(flash.getFlashToday()); }, "/api/v1/flash/today?page=0&size=50"},
        {[&] { runTask(flash.listFlashCourses()); }, "/api/v1/flash/courses?page=0&size=100"},
        {[&] { runTask(flash.getFlashTopics(QStringLiteral("c1"), 2, QStringLiteral("s1"))); },
         "/api/v1/flash/topics?courseId=c1&page=2&size=50&spaceId=s1"},
        {[&] { runTask(flash.getFlashTopicStates(QStringLiteral("s1"), QStringLiteral("c1"), 0)); },
         "/api/v1/flash/topic-states?spaceId=s1&courseId=c1&page=0&size=50"},
        {[&] { runTask(flash.getFlashTaughtOutline(QStringLiteral("s/1"), 3)); },
         "/api/v1/flash/taught/s%2F1?page=3&size=50"},
        {[&] { runTask(study.apiV1StudyPlansGet(100, QStringLiteral("s1"))); },
         "/api/v1/study-plans?page=0&size=100&spaceId=s1"},
        {[&] { runTask(study.apiV1StudyPlansItemsItemIdPrepTestsGet(QStringLiteral("i1"))); },
         "/api/v1/study-plans/items/i1/prep-tests?page=0&size=20"},
        {[&] { runTask(study.apiV1StudyPlansPlanIdCohortGet(QStringLiteral("p1"), QStringLiteral("GATE"))); },
         "/api/v1/study-plans/p1/cohort?view=GATE"},
    };
    expectPathCases(*fake, cases, respondEachWith(204));
}

TEST_F(FlashStudyCalls, BodilessCallsAndSecurity)
{
    FlashApi flash(fake);
    GuidedStudyApi study(fake);
    fake->respondWith(200, R"({"taught":true})");
    const auto mark =
        runTask(flash.tickFlashTaught(QStringLiteral("s1"), QStringLiteral("MODULE"), QStringLiteral("m7")));
    EXPECT_EQ(mark.value->taught, true);
    fake->respondWith(200, R"({"planId":"p1"})");
    runTask(study.apiV1StudyPlansPlanIdActivatePost(QStringLiteral("p1")));
    fake->respondWith(200, R"({"itemId":"i1"})");
    runTask(study.getStudyGate(QStringLiteral("i1")));
    ReplaceGateQuestionsRequest replace;
    fake->respondWith(200, R"({"itemId":"i1"})");
    runTask(study.replaceStudyGateQuestions(QStringLiteral("i1"), replace));

    const auto& tick = fake->requests()[0];
    EXPECT_EQ(tick.method, QByteArray("PUT"));
    EXPECT_EQ(tick.path, QStringLiteral("/api/v1/flash/taught/s1/nodes/MODULE/m7"));
    EXPECT_FALSE(tick.body.has_value());
    EXPECT_TRUE(tick.contentType.isEmpty());
    EXPECT_EQ(tick.secure.size(), 1u);
    EXPECT_FALSE(fake->requests()[1].body.has_value());
    EXPECT_EQ(fake->requests()[1].secure.size(), 1u);
    // The two gate operations declare no scheme; the body's required list is written even when empty.
    EXPECT_TRUE(fake->requests()[2].secure.empty());
    EXPECT_TRUE(fake->requests()[3].secure.empty());
    EXPECT_EQ(fake->requests()[3].body, QByteArray(R"({"questionIds":[]})"));
}

TEST_F(FlashStudyCalls, ListAnswersOfOwnEnrolments)
{
    GuidedStudyApi study(fake);
    fake->respondWith(200, "[]");
    const auto empty = runTask(study.apiV1StudyPlansEnrollmentsMineGet());
    ASSERT_TRUE(empty.value.has_value());
    EXPECT_TRUE(empty.value->empty());
    fake->respondWith(204);
    EXPECT_FALSE(runTask(study.apiV1StudyPlansEnrollmentsMineGet()).value.has_value());
    fake->respondWith(200, R"([{"enrollmentId":"e1","nextDueDate":"2024-03-05"},{"enrollmentId":"e2"}])");
    const auto two = runTask(study.apiV1StudyPlansEnrollmentsMineGet());
    ASSERT_EQ(two.value->size(), 2u);
    EXPECT_EQ(two.value->at(0).nextDueDate, (Date{2024, 3, 5}));
    EXPECT_EQ(two.value->at(1).enrollmentId, QStringLiteral("e2"));
    // A page envelope (an object) where the list is expected is unreadable; the answer is kept.
    for (const char* body : {R"({"items":[]})", R"([null])", R"([{"planId":5}])"}) {
        fake->respondWith(200, body);
        try {
            runTask(study.apiV1StudyPlansEnrollmentsMineGet());
            ADD_FAILURE() << body;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown);
            ASSERT_TRUE(e.response().has_value());
            EXPECT_EQ(e.response()->body, QByteArray(body));
        }
    }
}

TEST(FlashStudyModels, DefaultsAndRequiredFields)
{
    StartCustomFlashRequest custom;
    custom.spaceId = QStringLiteral("s");
    custom.courseId = QStringLiteral("c");
    EXPECT_EQ(toJson(custom), QByteArray(R"({"spaceId":"s","courseId":"c","difficulty":"ANY","count":10})"));
    EXPECT_EQ(fromJson<StartCustomFlashRequest>(QByteArray(R"({"spaceId":"s","courseId":"c","count":null})")),
              custom);
    EXPECT_TRUE(fromJson<ReplaceGateQuestionsRequest>(QByteArray("{}")).questionIds.empty());

    struct Case
    {
        const char* json;
        std::function<void(const QByteArray&)> read;
        const char* className;
        const char* field;
    };
    const Case cases[] = {
        {R"({"spaceId":"s","courseId":"c","endDate":"2024-06-01"})",
         [](const QByteArray& j) { fromJson<CreateStudyPlanRequest>(j); }, "CreateStudyPlanRequest",
         "startDate"},
        {R"({"itemId":"i","included":true})", [](const QByteArray& j) { fromJson<ItemEdit>(j); }, "ItemEdit",
         "position"},
        {R"({"items":[{"itemId":"i","position":0}]})",
         [](const QByteArray& j) { fromJson<UpdateStudyPlanRequest>(j); }, "ItemEdit", "included"},
        {R"({"courseId":"c"})", [](const QByteArray& j) { fromJson<StartCustomFlashRequest>(j); },
         "StartCustomFlashRequest", "spaceId"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readFailure([&] { c.read(QByteArray(c.json)); }),
                  std::string("missing:") + c.className + '.' + c.field)
            << c.json;
    }
}

TEST(FlashStudyModels, WritersKeepPresentValuesAndNumbersAsHeld)
{
    UpdateStudyPlanRequest reveal;
    reveal.gateRevealAnswers = false;
    EXPECT_EQ(toJson(reveal), QByteArray(R"({"gateRevealAnswers":false})"));
    UpdateStudyPlanRequest emptyItems;
    emptyItems.items = std::vector<ItemEdit>{};
    EXPECT_EQ(toJson(emptyItems), QByteArray(R"({"items":[]})"));
    UpdateStudyPlanRequest edits;
    ItemEdit edit;
    edit.itemId = QStringLiteral("i1");
    edit.position = 2;
    edit.included = false;
    edit.windowEndDate = Date{2024, 6, 1};
    edits.items = std::vector<ItemEdit>{edit};
    edits.passMarkPct = Number(80.5);
    EXPECT_EQ(toJson(edits),
              QByteArray(R"({"passMarkPct":80.5,"items":[{"itemId":"i1","position":2,"included":false,)"
                         R"("windowEndDate":"2024-06-01"}]})"));
    EXPECT_EQ(toJson(TopicDifficultyDto{}), QByteArray("{}"));
    // The wizard's whole-number pass mark travels as a floating-point number; dates as calendar days.
    CreateStudyPlanRequest create;
    create.spaceId = QStringLiteral("s");
    create.courseId = QStringLiteral("c");
    create.startDate = Date{2024, 9, 1};
    create.endDate = Date{2025, 1, 31};
    create.passMarkPct = Number(80.0);
    EXPECT_EQ(toJson(create),
              QByteArray(R"({"spaceId":"s","courseId":"c","startDate":"2024-09-01","endDate":"2025-01-31",)"
                         R"("passMarkPct":80.0})"));

    // A number keeps its kind on the wire; 80 and 80.0 are equal values with equal hashes.
    const auto whole = fromJson<CohortCellDto>(QByteArray(R"({"bestScorePct":80})"));
    const auto fraction = fromJson<CohortCellDto>(QByteArray(R"({"bestScorePct":80.0})"));
    EXPECT_EQ(toJson(whole), QByteArray(R"({"bestScorePct":80})"));
    EXPECT_EQ(whole, fraction);
    EXPECT_EQ(hashValue(whole), hashValue(fraction));
    EXPECT_NE(whole, fromJson<CohortCellDto>(QByteArray("{}")));

    // A fraction holding NaN equals no other value.
    FlashTopicTestStateDto a, b;
    a.lastPercentage = std::numeric_limits<double>::quiet_NaN();
    b.lastPercentage = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(a, b);
    EXPECT_EQ(toJson(a), QByteArray(R"({"lastPercentage":"NaN"})"));
    EXPECT_TRUE(std::isnan(
        *fromJson<FlashTopicTestStateDto>(QByteArray(R"({"lastPercentage":"NaN"})")).lastPercentage));
}

TEST(FlashStudyModels, DatesListsAndTextForm)
{
    const auto plan = fromJson<StudyPlanDto>(QByteArray(
        R"({"planId":"p","startDate":"2024-03-05","createdAt":"2024-03-05T10:00:00+01:00","warnings":[],)"
        R"("items":[{"itemId":"i","windowStartDate":"2024-03-05","remarkChange":{"newPercent":50.5}}]})"));
    EXPECT_EQ(plan.startDate, (Date{2024, 3, 5}));
    EXPECT_EQ(plan.createdAt, Instant::fromCivil(2024, 3, 5, 9, 0));
    ASSERT_TRUE(plan.warnings.has_value());
    EXPECT_TRUE(plan.warnings->empty());
    EXPECT_FALSE(plan.myEnrollment.has_value());
    EXPECT_EQ(plan.items->at(0).remarkChange->newPercent, 50.5);
    EXPECT_THROW(fromJson<StudyPlanDto>(QByteArray(R"({"startDate":"5 March"})")), JsonReadError);
    EXPECT_THROW(fromJson<StudyPlanDto>(QByteArray(R"({"items":[{"position":1.5}]})")), JsonReadError);

    FlashReminderRequest reminder;
    reminder.enabled = true;
    reminder.time = QStringLiteral("07:05");
    EXPECT_EQ(toString(reminder),
              QStringLiteral("FlashReminderRequest {\n  enabled=true,\n  time=07:05,\n}"));
    EXPECT_EQ(toString(FlashReminderRequest{}), QStringLiteral("FlashReminderRequest {\n}"));
}

// One real request through the network transport, the typed answer read back.
class FlashStudyRoundTrip : public ApiRoundTripTest
{};

TEST_F(FlashStudyRoundTrip, ListsTheSpacesPlans)
{
    service().json("GET", "/api/v1/study-plans", 200,
                   R"([{"planId":"p1","startDate":"2024-09-01","passedCount":3,"behindSchedule":false}])");
    GuidedStudyApi study(transport);
    const auto answer = runTask(study.apiV1StudyPlansGet(20, QStringLiteral("s 1")));
    ASSERT_TRUE(answer.value.has_value());
    ASSERT_EQ(answer.value->size(), 1u);
    EXPECT_EQ(answer.value->at(0).planId, QStringLiteral("p1"));
    EXPECT_EQ(answer.value->at(0).startDate, (Date{2024, 9, 1}));
    EXPECT_EQ(answer.value->at(0).behindSchedule, false);
    EXPECT_EQ(onlyRequestTo("GET", "/api/v1/study-plans").rawQuery, "page=0&size=20&spaceId=s%201");
}

} // namespace
} // namespace qm::api
