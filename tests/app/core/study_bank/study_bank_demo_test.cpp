// The demo service answers the question bank and guided study reads with content the models
// read, so the screens built on them show real data under ./dev run.
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/failure_text.h"

#include "demo_course_facts.h"
#include "demo_data.h"
#include "org_fixture.h"

#include <algorithm>
#include <vector>

namespace {

using qm::testing::finish;

class StudyBankDemoTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        qm::test::installStudyBankDemo(service());
        // The bank's own reads and the promotions offered to the library are answered by areas of
        // their own.
        qm::test::installQuestionBankDemo(service());
        qm::test::installDisputesProgressDemo(service());
    }
};

TEST_F(StudyBankDemoTest, EveryMainReadHasContent)
{
    qm::QuestionBankService::Collaborators parts;
    parts.questions = api<qm::api::QuestionsApi>();
    parts.stimuli = api<qm::api::StimuliApi>();
    parts.assets = api<qm::api::QuestionAssetsApi>();
    qm::QuestionBankService bank(std::move(parts));
    // The first page of the class's questions, out of every question of its courses.
    const auto questions = succeeded(bank.listQuestions(20, QStringLiteral("space-phy-ss2")));
    ASSERT_EQ(questions.items.size(), 20u);
    EXPECT_EQ(questions.total, qint64(qm::test::demo::physicsBank().size()));
    EXPECT_TRUE(succeeded(bank.getQuestion(QStringLiteral("q-mech-3"))).id);
    EXPECT_FALSE(
        succeeded(bank.listPassages(QStringLiteral("course-mech"), QStringLiteral("space-phy-ss2"))).empty());
    EXPECT_TRUE(succeeded(bank.getStimulus(QStringLiteral("stim-ramp"))).content);
    EXPECT_FALSE(succeeded(bank.questionFixes()).empty());
    EXPECT_FALSE(
        succeeded(bank.questionPromotions(QStringLiteral("lib-mech"), QStringLiteral("PENDING"))).empty());
    EXPECT_TRUE(
        succeeded(bank.flagQuestion(QStringLiteral("q-mech-1"), std::nullopt, QStringLiteral("TYPO"))).id);
}

// The whole demo answers the study plan reads with one voice: every enrolment of the student
// names a plan the plan read opens, with the same course, and the class lists them.
class StudyPlansDemoTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        qm::test::installDemoData(service());
    }
};

TEST_F(StudyPlansDemoTest, EnrolmentsNameThePlansTheirPagesOpen)
{
    qm::GuidedStudyService study(api<qm::api::GuidedStudyApi>());

    const auto enrolments = succeeded(study.myEnrollments());
    ASSERT_FALSE(enrolments.empty());
    std::vector<QString> classPlans;
    for (const auto& summary : succeeded(study.plansInSpace(QStringLiteral("space-phy-ss2"))))
        classPlans.push_back(summary.planId.value_or(QString()));
    for (const auto& enrolment : enrolments) {
        const QString planId = enrolment.planId.value_or(QString());
        SCOPED_TRACE(planId.toStdString());
        if (enrolment.status.value_or(QString()) != QStringLiteral("ACTIVE")) continue;
        const auto plan = succeeded(study.plan(planId));
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->courseTitle, enrolment.courseTitle);
        EXPECT_NE(std::find(classPlans.begin(), classPlans.end(), planId), classPlans.end());
        EXPECT_TRUE(succeeded(study.readiness(planId)).has_value());
    }
}

} // namespace
