// The content demo as the services read it: Physics SS2's hierarchy with its corpus and
// targets, the levels one at a time, the Mechanics outline and its submission.
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/content/outline_service.h"

#include "demo_content.h"
#include "demo_course_facts.h"
#include "org_fixture.h"

namespace {

using qm::testing::finish;

class ContentDemoTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        qm::test::installContentDemo(service());
        content = std::make_unique<qm::ContentHierarchyService>(
            api<qm::api::CoursesApi>(), api<qm::api::ModulesApi>(), api<qm::api::SubtopicsApi>(),
            api<qm::api::KnowledgePointsApi>(), client->transport());
        outlines = std::make_unique<qm::OutlineService>(api<qm::api::OutlinesApi>());
    }

    std::unique_ptr<qm::ContentHierarchyService> content;
    std::unique_ptr<qm::OutlineService> outlines;
};

TEST_F(ContentDemoTest, HierarchyOfPhysicsReadsWhole)
{
    const auto tree = finish(content->loadHierarchyTree(QStringLiteral("space-phy-ss2")));
    ASSERT_TRUE(tree->succeeded());
    ASSERT_EQ(tree->value->courses.size(), qm::test::demo::physicsCourses().size());
    const auto& mechanics = tree->value->courses.front();
    EXPECT_EQ(mechanics.id, QStringLiteral("course-mech"));
    ASSERT_EQ(mechanics.modules.size(), 4u);
    // Mechanics: 73 questions, 52 vetted.
    EXPECT_EQ(mechanics.corpus.questionCount, 73);
    EXPECT_EQ(mechanics.corpus.vettedPercent(), 71);
    EXPECT_EQ(mechanics.modules.back().corpus.vettedPercent(), std::nullopt) << "momentum has no questions";
    ASSERT_TRUE(mechanics.corpus.coverage.has_value());
    EXPECT_EQ(mechanics.corpus.coverage->knowledgePointCount, 10);
    ASSERT_TRUE(tree->value->targets.has_value());
    EXPECT_EQ(tree->value->targets->pointFloor, (qm::BandCounts{3, 3, 2}));

    const auto other = finish(content->loadHierarchyTree(QStringLiteral("space-none")));
    ASSERT_TRUE(other->succeeded());
    EXPECT_TRUE(other->value->courses.empty());
}

// A course's coverage counts as held back for exams exactly the bank's questions in the exam
// pool, each a vetted Hard one (the difficulty report counts them as Hard questions held back).
TEST_F(ContentDemoTest, HeldBackQuestionsAreTheBanksVettedHardOnesInTheExamPool)
{
    using namespace qm::test::demo;
    const auto tree = finish(content->loadHierarchyTree(QStringLiteral("space-phy-ss2")));
    ASSERT_TRUE(tree->succeeded());
    for (const auto& course : tree->value->courses) {
        SCOPED_TRACE(course.id.toStdString());
        int inExamPool = 0;
        for (const DemoBankQuestion& q : physicsQuestionsUnder(course.id)) {
            if (q.pool != QLatin1String("EXAM")) continue;
            ++inExamPool;
            EXPECT_EQ(q.difficulty, QStringLiteral("HARD")) << q.id.toStdString();
            EXPECT_TRUE(q.vetted()) << q.id.toStdString();
        }
        ASSERT_TRUE(course.corpus.coverage.has_value());
        EXPECT_EQ(course.corpus.coverage->reservedCount, inExamPool);
        for (const auto& module : course.modules) {
            int held = 0;
            for (const DemoBankQuestion& q : physicsQuestionsUnder(module.id))
                held += q.pool == QLatin1String("EXAM") ? 1 : 0;
            ASSERT_TRUE(module.corpus.coverage.has_value()) << module.id.toStdString();
            EXPECT_EQ(module.corpus.coverage->reservedCount, held) << module.id.toStdString();
        }
    }
}

TEST_F(ContentDemoTest, LevelsAndOutline)
{
    const auto courses = finish(content->listCourses(QStringLiteral("space-phy-ss2")));
    ASSERT_TRUE(courses->succeeded());
    EXPECT_EQ(courses->value->total, qint64(qm::test::demo::physicsCourses().size()));
    const auto modules = finish(content->listModules(QStringLiteral("course-mech")));
    ASSERT_TRUE(modules->succeeded());
    ASSERT_EQ(modules->value->items.size(), 4u);
    EXPECT_EQ(modules->value->items.front().title, QStringLiteral("Kinematics"));
    const auto points = finish(content->listKnowledgePoints(QStringLiteral("sub-speed")));
    ASSERT_TRUE(points->succeeded());
    EXPECT_EQ(points->value->items.size(), 2u);
    const auto created =
        finish(content->createModule(QStringLiteral("course-mech"), QStringLiteral("Gravitation")));
    ASSERT_TRUE(created->succeeded());
    EXPECT_EQ(created->value->title, QStringLiteral("Gravitation"));

    const auto outline = finish(outlines->libraryOutline(QStringLiteral("course-mech")));
    ASSERT_TRUE(outline->succeeded());
    ASSERT_TRUE(outline->value->topics.has_value());
    EXPECT_EQ(outline->value->topics->size(), 4u);
    const auto mine = finish(outlines->listMine());
    ASSERT_TRUE(mine->succeeded());
    EXPECT_EQ(mine->value->items.size(), 1u);
}

} // namespace
