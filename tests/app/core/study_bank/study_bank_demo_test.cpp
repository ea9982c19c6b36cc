// The demo service answers the guided study and question bank reads with content the models
// read, so the screens built on them show real data under ./dev run.
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/failure_text.h"

#include "demo_data.h"
#include "org_fixture.h"

namespace {

using qm::testing::finish;

class StudyBankDemoTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        qm::test::installStudyBankDemo(service());
    }
};

TEST_F(StudyBankDemoTest, EveryMainReadHasContent)
{
    qm::GuidedStudyService study(api<qm::api::GuidedStudyApi>());
    EXPECT_FALSE(succeeded(study.myEnrollments()).empty());
    EXPECT_FALSE(succeeded(study.plansInSpace(QStringLiteral("space-phy-ss2"))).empty());
    const auto plan = succeeded(study.plan(QStringLiteral("plan-mech")));
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->title, QStringLiteral("Mechanics before the mock"));
    EXPECT_TRUE(succeeded(study.readiness(QStringLiteral("plan-mech"))).has_value());

    qm::QuestionBankService::Collaborators parts;
    parts.questions = api<qm::api::QuestionsApi>();
    parts.stimuli = api<qm::api::StimuliApi>();
    parts.assets = api<qm::api::QuestionAssetsApi>();
    qm::QuestionBankService bank(std::move(parts));
    const auto questions = succeeded(bank.listQuestions(20, QStringLiteral("space-phy-ss2")));
    ASSERT_EQ(questions.items.size(), 4u);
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

} // namespace
