// Guided study plans: the request each operation sends (calendar days as the time holds them,
// fixed page sizes, bodies with only what is given) and the answers read as none or failing.
#include "app/core/organisation/service_answers.h"
#include "app/core/study_bank/guided_study_service.h"

#include "org_fixture.h"

#include <QTimeZone>

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class GuidedStudyServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        study = std::make_unique<qm::GuidedStudyService>(api<qm::api::GuidedStudyApi>());
    }

    std::unique_ptr<qm::GuidedStudyService> study;
};

qm::GuidedStudyService::NewPlan planFrom(QDateTime start, QDateTime end)
{
    qm::GuidedStudyService::NewPlan plan;
    plan.spaceId = QStringLiteral("s1");
    plan.courseId = QStringLiteral("c1");
    plan.startDate = std::move(start);
    plan.endDate = std::move(end);
    plan.passMarkPct = 70;
    plan.pacing = QStringLiteral("STEADY");
    plan.capstoneQuestionCount = 25;
    return plan;
}

TEST_F(GuidedStudyServiceTest, RequestsCarryWhatTheCallerGave)
{
    auto* s = study.get();
    // 23:30 local on the 4th stays the 4th; a UTC time gives its UTC day.
    const QDateTime lateLocal(QDate(2026, 3, 4), QTime(23, 30), Qt::LocalTime);
    const QDateTime utc(QDate(2026, 5, 31), QTime(23, 59), QTimeZone::utc());
    qm::api::ItemEdit edit;
    edit.itemId = QStringLiteral("i1");
    edit.included = true;
    expectShapes({
        {"createPlan sends calendar days and leaves out what it does not set",
         [s, lateLocal, utc] { return dropValue(s->createPlan(planFrom(lateLocal, utc))); },
         "POST",
         "/api/v1/study-plans",
         "/api/v1/study-plans",
         {},
         {},
         R"({"spaceId":"s1","courseId":"c1","startDate":"2026-03-04","endDate":"2026-05-31",
             "passMarkPct":70,"pacing":"STEADY","capstoneQuestionCount":25})"},
        {"plansInSpace asks for page 0 of 20 by default",
         [s] { return dropValue(s->plansInSpace(QStringLiteral("s1"))); },
         "GET",
         "/api/v1/study-plans",
         "/api/v1/study-plans",
         {{"spaceId", "s1"}, {"page", "0"}, {"size", "20"}},
         {},
         std::nullopt,
         200,
         "[]"},
        {"the wizard asks for 100",
         [s] { return dropValue(s->plansInSpace(QStringLiteral("s1"), 100)); },
         "GET",
         "/api/v1/study-plans",
         "/api/v1/study-plans",
         {{"size", "100"}},
         {},
         std::nullopt,
         200,
         "[]"},
        {"updatePlan with only the gate switch sends no items",
         [s] { return dropValue(s->updatePlan(QStringLiteral("p1"), true, std::nullopt)); },
         "PATCH",
         "/api/v1/study-plans/:id",
         "/api/v1/study-plans/p1",
         {},
         {},
         R"({"gateRevealAnswers":true})"},
        {"updatePlan with only item edits sends no gate switch",
         [s, edit] {
             return dropValue(
                 s->updatePlan(QStringLiteral("p1"), std::nullopt, std::vector<qm::api::ItemEdit>{edit}));
         },
         "PATCH",
         "/api/v1/study-plans/:id",
         "/api/v1/study-plans/p1",
         {},
         {},
         R"({"items":[{"itemId":"i1","position":0,"included":true}]})"},
        {"capstone availability",
         [s] { return dropValue(s->setCapstoneAvailability(QStringLiteral("p1"), QStringLiteral("OPEN"))); },
         "PUT",
         "/api/v1/study-plans/:id/capstone-availability",
         "/api/v1/study-plans/p1/capstone-availability",
         {},
         {},
         R"({"availability":"OPEN"})"},
        {"gate questions in order",
         [s] {
             return dropValue(
                 s->replaceGateQuestions(QStringLiteral("i1"), {QStringLiteral("q2"), QStringLiteral("q1")}));
         },
         "PUT",
         "/api/v1/study-plans/items/:id/gate/questions",
         "/api/v1/study-plans/items/i1/gate/questions",
         {},
         {},
         R"({"questionIds":["q2","q1"]})"},
        {"prep test history: page 0 of 20",
         [s] { return dropValue(s->prepTestHistory(QStringLiteral("i1"))); },
         "GET",
         "/api/v1/study-plans/items/:id/prep-tests",
         "/api/v1/study-plans/items/i1/prep-tests",
         {{"page", "0"}, {"size", "20"}},
         {},
         std::nullopt,
         200,
         R"({"items":[],"page":0,"totalElements":0,"totalPages":0})"},
        {"a prep test is made from an empty object",
         [s] { return dropValue(s->createPrepTest(QStringLiteral("i1"))); },
         "POST",
         "/api/v1/study-plans/items/:id/prep-tests",
         "/api/v1/study-plans/items/i1/prep-tests",
         {},
         {},
         "{}",
         201,
         R"({"id":"t1","title":"Prep"})"},
    });
}

TEST_F(GuidedStudyServiceTest, AMissingPlanIsNoneAndOtherFailuresPassOn)
{
    answer("GET", "/api/v1/study-plans/:id", 404, R"({"code":"NOT_FOUND","message":"gone"})");
    const auto gone = finish(study->plan(QStringLiteral("p1")));
    ASSERT_TRUE(gone->succeeded());
    EXPECT_FALSE(gone->value->has_value());

    answer("GET", "/api/v1/study-plans/:id", 403, R"({"code":"FORBIDDEN","message":"no"})");
    const auto refused = finish(study->plan(QStringLiteral("p1")));
    EXPECT_TRUE(refused->failed());
}

TEST_F(GuidedStudyServiceTest, APrepTestWithoutABodyFailsWithItsSentence)
{
    answer("POST", "/api/v1/study-plans/items/:id/prep-tests", 204);
    const auto made = finish(study->createPrepTest(QStringLiteral("i1")));
    const auto failure = made->errorAs<qm::ServiceStateError>();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message(), qm::GuidedStudyService::kNoPrepTestMessage);
}

} // namespace
