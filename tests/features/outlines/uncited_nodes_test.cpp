// The entries of a library course that no outline lists: the merge report and the facts line as
// tables, then over the demo the list, a subtopic merged into another topic's subtopic (the
// entry itself never offered), the entry gone at once without a new read, and a refused merge
// that keeps the entry and the sheet. Shots under shots/outlines/.
#include "app/core/content/outline_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/outlines/controllers/uncited_nodes_controller.h"
#include "my_space_rig.h"
#include "quillmere_api_client/api/outlines_api.h"

#include <QVariantMap>

namespace {

using qm::UncitedNodesController;
using qm::api::UncitedNodeDto;
using qm::api::UncitedNodeDtoNodeTypeEnum;

TEST(UncitedRules, TheMergeReportAndTheFactsLine)
{
    UncitedNodeDto entry;
    entry.title = QStringLiteral("Ratios");
    entry.nodeType = UncitedNodeDtoNodeTypeEnum::SUBTOPIC;
    qm::api::MergeResultDto result;
    result.into = qm::api::OutlineNodeDto{};
    result.into->title = QStringLiteral("Ratio and proportion");
    result.questionsMoved = 12;
    result.outlinesKept =
        std::vector<QString>{QStringLiteral("Form 1 outline"), QStringLiteral("Form 2 outline")};
    EXPECT_EQ(UncitedNodesController::describeMerge(entry, result),
              QStringLiteral("Ratios is now part of Ratio and proportion. 12 questions moved with it. Form 1 outline, "
                             "Form 2 outline now use Ratio and proportion."));
    result.questionsMoved = 1;
    result.outlinesKept = std::vector<QString>{QStringLiteral("Form 1 outline")};
    EXPECT_EQ(UncitedNodesController::describeMerge(entry, result),
              QStringLiteral("Ratios is now part of Ratio and proportion. 1 question moved with it. Form 1 outline now "
                             "uses Ratio and proportion."));
    UncitedNodeDto untitled;
    EXPECT_EQ(UncitedNodesController::describeMerge(untitled, qm::api::MergeResultDto{}),
              QStringLiteral("It is now part of the other entry."));

    EXPECT_EQ(UncitedNodesController::factsLine(untitled), QStringLiteral("Subtopic  \u00b7  0 questions"));
    entry.path = QStringLiteral("Maths / Numbers");
    entry.questionCount = 1;
    entry.outlineCount = 2;
    EXPECT_EQ(UncitedNodesController::factsLine(entry),
              QStringLiteral("Subtopic  \u00b7  in Maths / Numbers  \u00b7  1 question  \u00b7  reached by 2 course outlines"));
}

class UncitedScreen : public qm::test::MySpaceScreens
{
protected:
    void SetUp() override
    {
        MySpaceScreens::SetUp();
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/outlines"));
    }
    void openUncited()
    {
        signInToMySpace(qm::test::demoStaffEmail);
        screen.registry().put(
            std::make_shared<qm::OutlineService>(std::make_shared<qm::api::OutlinesApi>(transport)));
        ASSERT_TRUE(screen.open(qm::Routes::adminOutlineUncitedPath(
            QStringLiteral("ms-course-chem")),
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Organic chemistry")}}));
        ASSERT_TRUE(screen.waitFor("uncited-ms-sub-aromatic"));
    }
    void outlineShots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("outlines/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
};

TEST_F(UncitedScreen, MergesASubtopicIntoAnotherAndDropsItAtOnce)
{
    openUncited();
    EXPECT_EQ(screen.text("uncited-facts-ms-sub-acids"),
              QStringLiteral("Subtopic  \u00b7  in Organic chemistry / Functional groups  \u00b7  1 question  \u00b7  reached by "
                             "2 course outlines"));
    outlineShots(QStringLiteral("uncited"));
    screen.service().failNext("POST", "/api/v1/library-courses/:courseId/merges",
                              qm::test::Failure::status(409, "OUTLINE_NODE_IN_USE", "That entry is in use."));
    ASSERT_TRUE(screen.click("uncited-merge-ms-sub-aromatic"));
    ASSERT_TRUE(screen.waitFor("merge-topic-ms-mod-hydro"));
    ASSERT_TRUE(screen.click("merge-topic-ms-mod-hydro"));
    ASSERT_TRUE(screen.waitFor("merge-subtopic-ms-sub-alkenes"));
    EXPECT_FALSE(screen.find("merge-subtopic-ms-sub-aromatic")); // never into itself
    outlineShots(QStringLiteral("uncited-sheet"));
    ASSERT_TRUE(screen.click("merge-subtopic-ms-sub-alkenes"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().overlays()->currentNoticeText() == QStringLiteral("That entry is in use.");
    }));
    EXPECT_TRUE(screen.find("merge-sheet"));
    ASSERT_TRUE(screen.click("merge-subtopic-ms-sub-alkenes"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("merge-sheet"); }));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("uncited-ms-sub-aromatic"); }));
    const QJsonObject body = lastBody("POST", "/api/v1/library-courses/:courseId/merges");
    EXPECT_EQ(body.value("fromId").toString(), QStringLiteral("ms-sub-aromatic"));
    EXPECT_EQ(body.value("intoId").toString(), QStringLiteral("ms-sub-alkenes"));
    EXPECT_EQ(body.value("nodeType").toString(), QStringLiteral("SUBTOPIC"));
    EXPECT_EQ(asked("GET", "/api/v1/library-courses/:courseId/uncited"), 1u);
}

// A sheet closes on its own merge only: one entry's merge that ends while another entry's sheet
// is open leaves that sheet open.
TEST_F(UncitedScreen, AnotherEntrysMergeEndingLeavesTheOpenSheetOpen)
{
    openUncited();
    constexpr const char* kMerges = "/api/v1/library-courses/:courseId/merges";
    qm::test::FakeGate first;
    screen.service().failNext("POST", kMerges, qm::test::Failure::held(first));
    ASSERT_TRUE(screen.click("uncited-merge-ms-sub-aromatic"));
    ASSERT_TRUE(screen.waitFor("merge-topic-ms-mod-hydro"));
    ASSERT_TRUE(screen.click("merge-topic-ms-mod-hydro"));
    ASSERT_TRUE(screen.waitFor("merge-subtopic-ms-sub-alkenes"));
    ASSERT_TRUE(screen.click("merge-subtopic-ms-sub-alkenes"));
    ASSERT_TRUE(first.waitForHeld(1));
    // Its sheet is closed by hand while the merge is on its way; another entry's sheet opens.
    ASSERT_TRUE(screen.press("merge-sheet", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("merge-sheet"); }));
    ASSERT_TRUE(screen.click("uncited-merge-ms-sub-acids"));
    ASSERT_TRUE(screen.waitFor("merge-subtopic-ms-sub-alkenes"));
    first.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("uncited-ms-sub-aromatic"); }));
    screen.settle();
    EXPECT_TRUE(screen.find("merge-sheet")) << "the other entry's merge does not close this sheet";
    // Its own merge closes it.
    ASSERT_TRUE(screen.click("merge-subtopic-ms-sub-alkenes"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("merge-sheet"); }));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("uncited-ms-sub-acids"); }));
    EXPECT_EQ(lastBody("POST", kMerges).value("fromId").toString(), QStringLiteral("ms-sub-acids"));
}

TEST_F(UncitedScreen, ATopicIsNeverOfferedItsOwnPlace)
{
    openUncited();
    ASSERT_TRUE(screen.click("uncited-merge-ms-mod-polymers"));
    ASSERT_TRUE(screen.waitFor("merge-topic-ms-mod-hydro"));
    ASSERT_TRUE(screen.waitFor("merge-topic-ms-mod-polymers"));
    EXPECT_FALSE(screen.find("merge-topic-ms-mod-polymers")->isEnabled());
    EXPECT_TRUE(screen.find("merge-topic-ms-mod-hydro")->isEnabled());
}

} // namespace
