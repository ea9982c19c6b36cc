// The demo service answers the vetting, filing and question quality services with data their
// readers take, so the queues and staff pages built on them show real content under ./dev run.
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/question_removal_admin_service.h"
#include "app/core/vetting/question_sufficiency_service.h"
#include "platform/state/failure_text.h"

#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_learning.h"
#include "org_fixture.h"

#include <algorithm>

#include "quillmere_api_client/api/auth_api.h"

namespace qm::test {
void installVettingDemo(FakeService& service);
}

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::testing::finish;

class VettingDemoTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        qm::test::installAuthDemo(service());
        qm::test::installStudyBankDemo(service());
        // The course's and the discipline's queues, the courses waiting for vetting and the
        // sufficiency list are answered by areas of their own, in the whole demo's order (the
        // vetting queue's over the vetting demo's, which answers Physics SS2's courses).
        qm::test::installVettingDemo(service());
        qm::test::installVettingQueueDemo(service());
        qm::test::installVettingCoursesDemo(service());
        qm::test::installSufficiencyDemo(service());
        qm::QuestionBankService::Collaborators parts;
        parts.questions = api<qm::api::QuestionsApi>();
        parts.stimuli = api<qm::api::StimuliApi>();
        parts.assets = api<qm::api::QuestionAssetsApi>();
        parts.transport = client->transport();
        bank = std::make_unique<qm::QuestionBankService>(std::move(parts));
    }

    void signInAs(const char* email)
    {
        qm::api::LoginRequest login;
        login.email = QString::fromLatin1(email);
        login.password = QString::fromLatin1(qm::test::demoPassword);
        const auto answer = finish(api<qm::api::AuthApi>()->apiV1AuthLoginPost(login));
        ASSERT_TRUE(answer->succeeded());
        ASSERT_TRUE(finish(tokens->saveTokens(*answer->value->value->accessToken,
                                              *answer->value->value->refreshToken, true))
                        ->succeeded());
    }

    std::unique_ptr<qm::QuestionBankService> bank;
};

TEST_F(VettingDemoTest, TheStaffAccountVetsFilesAndDecides)
{
    signInAs(qm::test::demoStaffEmail);
    // Mechanics' queue holds every question of its bank not vetted yet, the special cards first.
    namespace demo = qm::test::demo;
    const auto inQueue = qint64(demo::physicsWaiting(u"course-mech"_s).size());
    const auto queue = succeeded(bank->courseVettingQueue(u"course-mech"_s));
    ASSERT_GE(queue.items.size(), 4u);
    EXPECT_EQ(queue.totalElements, inQueue);
    EXPECT_EQ(inQueue, demo::corpusOf(*demo::physicsCourse(u"course-mech"_s)).questions -
                           demo::corpusOf(*demo::physicsCourse(u"course-mech"_s)).vetted);
    EXPECT_TRUE(queue.items[0].explanationAwaitsReview());
    EXPECT_TRUE(queue.items[1].difficultyCheck.has_value());
    ASSERT_TRUE(queue.items[2].filedUnder.front().lastMove.has_value());
    EXPECT_TRUE(queue.items[0].canVet);
    EXPECT_EQ(
        succeeded(bank->courseVettingQueue(u"course-mech"_s, {.difficultyChecks = u"ONLY"_s})).totalElements,
        1);
    EXPECT_EQ(succeeded(bank->disciplineVettingQueue({.inNoDiscipline = true}, {.size = 1})).items.size(),
              1u);
    qint64 medium = 0;
    for (const demo::DemoBankQuestion& q : demo::physicsBank())
        medium += q.waiting() && q.difficulty == u"MEDIUM"_s ? 1 : 0;
    EXPECT_EQ(
        succeeded(bank->vettingQueue(u"space-phy-ss2"_s, {}, {.difficulty = u"MEDIUM"_s})).totalElements,
        medium);

    // The facets count what waits, by band and by the topics that hold it.
    const auto facets = succeeded(bank->vettingFacets(u"course-mech"_s));
    EXPECT_EQ(facets.allDifficulties(), facets.total);
    EXPECT_EQ(facets.total, inQueue);
    EXPECT_EQ(facets.topics.size(), 3u); // Momentum and collisions has no questions
    const auto outline = succeeded(bank->vettingOutline(u"vq-speed"_s, u"kp-average-speed"_s));
    EXPECT_EQ(outline.courseLabel, QString::fromLatin1(demo::mechanics.code));
    EXPECT_FALSE(outline.search(u"impulse"_s).empty());
    const auto moved =
        succeeded(bank->moveQuestionPoint(u"vq-speed"_s, u"kp-average-speed"_s, u"kp-velocity-vector"_s));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front().pointTitle, u"Velocity as a vector"_s);
    EXPECT_EQ(succeeded(bank->vetQuestion(u"vq-speed"_s, u"APPROVE"_s)).id, u"vq-speed"_s);
    EXPECT_EQ(succeeded(bank->vettingCourses(u"INCLUDE"_s, 0)).totalDifficultyChecks, 12);
    std::size_t withWaiting = 0;
    for (const demo::DemoCourseFacts& course : demo::physicsCourses())
        withWaiting += demo::physicsWaiting(QString::fromLatin1(course.course.id)).empty() ? 0 : 1;
    EXPECT_EQ(succeeded(bank->disciplineVettingCourses()).size(), withWaiting);

    const auto unfiled = succeeded(bank->curationQueue(qm::CurationFilter::unfiled, u"space-phy-ss2"_s));
    ASSERT_EQ(unfiled.size(), 2u);
    const std::vector<qm::Attachment> places{{qm::NodeType::module, u"topic-motion"_s, std::nullopt}};
    EXPECT_EQ(succeeded(bank->categoriseQuestion(unfiled.front().id, places)), places);
    EXPECT_EQ(succeeded(bank->curationQueue(qm::CurationFilter::unfiled, u"space-phy-ss2"_s)).size(), 1u);
    EXPECT_EQ(
        succeeded(bank->curationQueue(qm::CurationFilter::all, u"space-phy-ss2"_s, u"topic-forces"_s)).size(),
        2u);

    qm::QuestionDifficultyService difficulty(api<qm::api::AdminApi>(), api<qm::api::QuestionsApi>());
    // The report's rows (Physics SS2's two courses, then the courses with checks waiting) count
    // the checks the vetting page counts, and its summary adds them up.
    const qm::api::DifficultyReportDto report = succeeded(difficulty.report(0, u""_s));
    ASSERT_TRUE(report.items && report.summary);
    EXPECT_EQ(report.items->front().courseId, u"course-mech"_s);
    qint64 checks = 0;
    for (const auto& row : *report.items)
        checks += row.checksOpen.value_or(0);
    EXPECT_EQ(checks, qm::test::demo::demoVettingSummary().difficultyChecks);
    EXPECT_EQ(report.summary->checksOpen, checks);
    const auto evidence = succeeded(difficulty.evidence(u"vq-inertia"_s));
    ASSERT_TRUE(evidence.check.has_value());
    const auto changed =
        succeeded(difficulty.decide(u"vq-inertia"_s, *evidence.check->id, qm::DifficultyDecision::change));
    EXPECT_EQ(changed.label, u"EASY"_s);

    qm::QuestionSufficiencyService sufficiency(api<qm::api::AdminApi>());
    EXPECT_EQ(
        succeeded(sufficiency.courses(std::nullopt, 0, u""_s, qm::SufficiencySort::scoreAsc)).items->size(),
        20u); // a whole first page
    // A course's topics as its facts hold them, its score among theirs.
    const auto mechanics = succeeded(sufficiency.course(u"course-mech"_s));
    ASSERT_EQ(mechanics.topics->size(), demo::physicsCourse(u"course-mech"_s)->topics.size());
    qint64 lowest = 100, highest = 0, points = 0;
    for (const auto& topic : *mechanics.topics) {
        lowest = std::min(lowest, topic.score.value_or(0));
        highest = std::max(highest, topic.score.value_or(0));
        points += topic.points.value_or(0);
    }
    EXPECT_EQ(mechanics.course->points, points);
    EXPECT_GE(mechanics.course->score.value_or(-1), lowest);
    EXPECT_LE(mechanics.course->score.value_or(101), highest);
    EXPECT_EQ(succeeded(sufficiency.topic(u"course-mech"_s, u"topic-forces"_s)).subtopics->size(), 3u);
    EXPECT_EQ(succeeded(sufficiency.points(u"course-mech"_s, u"sub-speed"_s, 0)).items->size(), 2u);

    qm::QuestionRemovalAdminService removals(api<qm::api::AdminApi>());
    const auto waiting = succeeded(removals.list());
    ASSERT_EQ(waiting.items.size(), 2u);
    EXPECT_EQ(succeeded(removals.approve(*waiting.items.front().requestId, u" Duplicate. "_s)).decisionNote,
              u"Duplicate."_s);
    EXPECT_EQ(succeeded(removals.list()).total, 1);
}

TEST_F(VettingDemoTest, EachCourseOfTheVettingPageOpensTheQueueItCounts)
{
    signInAs(qm::test::demoStaffEmail);
    namespace demo = qm::test::demo;
    for (const demo::DemoVettingCourse& course : demo::demoVettingCourses()) {
        SCOPED_TRACE(course.id);
        const QString id = QString::fromLatin1(course.id);
        // What waits, and the vetted questions whose checks wait where fewer wait than it has
        // checks; its checks alone; and its filter counts over the same questions.
        const qint64 held = std::max(course.waiting, course.checks);
        EXPECT_EQ(succeeded(bank->courseVettingQueue(id)).totalElements, held);
        EXPECT_EQ(succeeded(bank->courseVettingQueue(id, {.difficultyChecks = u"ONLY"_s})).totalElements,
                  course.checks);
        EXPECT_EQ(succeeded(bank->vettingFacets(id)).allDifficulties(), held);
    }

    // A decision in one of them takes the question out; its check is decided once.
    const QString algebra = u"course-vc-alg"_s;
    const auto first = succeeded(bank->courseVettingQueue(algebra, {.difficultyChecks = u"ONLY"_s}));
    ASSERT_FALSE(first.items.empty());
    const qm::VettingQuestion checked = first.items.front();
    ASSERT_TRUE(checked.difficultyCheck && checked.difficultyCheck->id);
    qm::QuestionDifficultyService difficulty(api<qm::api::AdminApi>(), api<qm::api::QuestionsApi>());
    succeeded(difficulty.decide(checked.id, *checked.difficultyCheck->id, qm::DifficultyDecision::change));
    EXPECT_EQ(succeeded(bank->courseVettingQueue(algebra, {.difficultyChecks = u"ONLY"_s})).totalElements,
              first.totalElements - 1);
    EXPECT_FALSE(
        finish(difficulty.decide(checked.id, *checked.difficultyCheck->id, qm::DifficultyDecision::change))
            ->succeeded());
    const qint64 before = succeeded(bank->courseVettingQueue(algebra)).totalElements;
    EXPECT_EQ(succeeded(bank->vetQuestion(checked.id, u"APPROVE"_s)).id, checked.id);
    EXPECT_EQ(succeeded(bank->courseVettingQueue(algebra)).totalElements, before - 1);
}

TEST_F(VettingDemoTest, TheStudentSeesTheQueueButMayNotDecide)
{
    signInAs(qm::test::demoStudentEmail);
    const auto queue = succeeded(bank->courseVettingQueue(u"course-mech"_s));
    ASSERT_FALSE(queue.items.empty());
    EXPECT_FALSE(queue.items.front().canVet);
    EXPECT_TRUE(queue.items.front().blockedReason.has_value());
    qm::QuestionRemovalAdminService removals(api<qm::api::AdminApi>());
    EXPECT_FALSE(finish(removals.list())->succeeded());
}

} // namespace
