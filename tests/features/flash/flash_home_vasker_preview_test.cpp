// The practice mascot's staff preview: who may see it, the stage and its lines, the nine tiles,
// replays and reduced motion, through the controller and the page in the screen harness. Shots
// under shots/flash-home/.
#include "app/core/navigation/routes.h"
#include "app/features/flash/home/vasker_preview_controller.h"
#include "app/features/flash/home/vasker_preview_view.h"
#include "mascot/mascot_widget.h"
#include "platform/state/binding.h"
#include "qt_printers.h"
#include "screen_harness.h"
#include "task_probe.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using qm::MascotPose;
using qm::MascotWidget;
using qm::Routes;
using qm::VaskerPreviewController;
using qm::VaskerPreviewView;

QCoro::Task<> previewFetched(bool fails)
{
    if (fails) throw std::runtime_error("no profile");
    co_return;
}

struct Who
{
    bool held = false;       // a profile is held already
    bool fetchFails = false; // the fetch fails
    bool staff = false;      // the profile has a staff role
    int fetches = 0;
};

VaskerPreviewController::Deps previewDeps(Who& who)
{
    VaskerPreviewController::Deps deps;
    deps.hasUser = [&who] { return who.held; };
    deps.fetchUser = [&who] {
        ++who.fetches;
        if (!who.fetchFails) who.held = true;
        return previewFetched(who.fetchFails);
    };
    deps.mayPreview = [&who] { return who.held && who.staff; };
    return deps;
}

TEST(VaskerPreviewAccess, OnlyStaffMayLookAndAHeldProfileIsNotFetchedAgain)
{
    struct Case
    {
        const char* name;
        Who who;
        bool allowed;
        int fetches;
    };
    for (Case each : {Case{"staff, held", {true, false, true}, true, 0},
                      Case{"staff, fetched", {false, false, true}, true, 1},
                      Case{"student", {true, false, false}, false, 0},
                      Case{"fetch fails", {false, true, true}, false, 1}}) {
        SCOPED_TRACE(each.name);
        qm::ServiceRegistry registry;
        auto c = registry.put(std::make_shared<VaskerPreviewController>(previewDeps(each.who)));
        ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->loading.peek(); }));
        EXPECT_EQ(c->allowed.peek(), each.allowed);
        EXPECT_EQ(each.who.fetches, each.fetches);
        registry.remove<VaskerPreviewController>({}, true);
    }
    // Without the sign-in service nobody may look.
    qm::ServiceRegistry empty;
    auto c = empty.put(
        std::make_shared<VaskerPreviewController>(VaskerPreviewController::Deps::fromRegistry(&empty)));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return !c->loading.peek(); }));
    EXPECT_FALSE(c->allowed.peek());
}

TEST(VaskerPreviewAccess, ChoosingPlaysTheStageAgainEvenForTheSameReaction)
{
    Who who{true, false, true};
    VaskerPreviewController c(previewDeps(who));
    c.choose(MascotPose::wrong);
    EXPECT_EQ(c.pose.peek(), MascotPose::wrong);
    EXPECT_EQ(c.stageReplay.peek(), 1);
    c.choose(MascotPose::wrong);
    EXPECT_EQ(c.stageReplay.peek(), 2);
    c.replay();
    EXPECT_EQ(c.stageReplay.peek(), 3);
    c.replayAll();
    EXPECT_EQ(c.allReplay.peek(), 1);
    EXPECT_EQ(c.stageReplay.peek(), 3);
    ASSERT_EQ(VaskerPreviewController::reactions().size(), qm::allMascotPoses.size());
    for (size_t i = 0; i < qm::allMascotPoses.size(); ++i)
        EXPECT_EQ(VaskerPreviewController::reactions()[i].pose, qm::allMascotPoses[i]);
    EXPECT_EQ(VaskerPreviewController::textOf(MascotPose::lowScore).name, QStringLiteral("Low score"));
}

class VaskerPreviewScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qm::RouteEntry page;
        page.pattern = Routes::adminFeaturesVasker;
        page.binding = qm::makeBinding([this](const qm::RouteContext& route) {
            route.services().lazyPut<VaskerPreviewController>(
                [this] { return std::make_shared<VaskerPreviewController>(previewDeps(who)); });
        });
        page.view = [](const qm::RouteContext& route) -> QWidget* { return new VaskerPreviewView(route); };
        screen.setRoutes({page});
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/flash-home"));
    }
    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("flash-home/") + QLatin1String(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }
    std::vector<MascotWidget*> figures() const
    {
        QWidget* content = screen.find(QStringLiteral("vasker-preview-content"));
        if (!content) return {};
        const auto found = content->findChildren<MascotWidget*>();
        return {found.begin(), found.end()};
    }

    Who who{true, false, true};
    qm::test::ScreenHarness screen;
};

TEST_F(VaskerPreviewScreen, OthersAreRefused)
{
    who.staff = false;
    ASSERT_TRUE(screen.open(Routes::adminFeaturesVasker));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vasker-preview-locked")));
    EXPECT_EQ(screen.find(QStringLiteral("vasker-preview-content")), nullptr);
    shots("vasker-refused");
}

TEST_F(VaskerPreviewScreen, TheStagePlaysTheChosenReaction)
{
    ASSERT_TRUE(screen.open(Routes::adminFeaturesVasker));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vasker-preview-content")));
    EXPECT_EQ(screen.text(QStringLiteral("vasker-preview-name")), QStringLiteral("Serve"));
    EXPECT_EQ(screen.text(
        QStringLiteral("vasker-preview-lines")),
        QStringLiteral("\"Here you go.\"\n\"Try this one.\"\n\"This one is on the carpal bones.\""));
    EXPECT_EQ(screen.text(QStringLiteral("vasker-preview-sentence")),
                          QStringLiteral("Screen reader: Vasker holds out a card."));
    EXPECT_EQ(screen.find(QStringLiteral("vasker-preview-silent")), nullptr);
    EXPECT_EQ(figures().size(), 1u + 9u + 2u);
    shots("vasker-preview");
    // The two places Flash shows the mascot, at the bottom.
    auto* scroll = screen.find<QScrollArea>(QStringLiteral("vasker-preview-content"));
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    screen.settle();
    shots("vasker-preview-bottom");
    scroll->verticalScrollBar()->setValue(0);

    auto c = screen.registry().find<VaskerPreviewController>();
    auto* stage = screen.find<MascotWidget>(QStringLiteral("vasker-preview-figure"));
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(screen.click(QStringLiteral("vasker-preview-tile-thinking")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vasker-preview-silent")));
    EXPECT_EQ(screen.text(QStringLiteral("vasker-preview-name")), QStringLiteral("Thinking"));
    EXPECT_EQ(stage->pose(), MascotPose::thinking);
    const int cue = stage->cue();
    // The tile already on the stage plays it again.
    ASSERT_TRUE(screen.click(QStringLiteral("vasker-preview-tile-thinking")));
    ASSERT_TRUE(screen.waitUntil([&] { return stage->cue() == cue + 1; }));
    ASSERT_TRUE(screen.click(QStringLiteral("vasker-preview-replay")));
    ASSERT_TRUE(screen.waitUntil([&] { return stage->cue() == cue + 2; }));

    ASSERT_TRUE(screen.click(QStringLiteral("vasker-preview-tile-lowScore")));
    ASSERT_TRUE(screen.waitUntil([&] { return stage->pose() == MascotPose::lowScore; }));
    EXPECT_TRUE(screen.text(QStringLiteral("vasker-preview-lines"))
                                .startsWith(u"\"That topic bites. One more on the carpal bones?\""));
    shots("vasker-low-score");
}

TEST_F(VaskerPreviewScreen, ReducedMotionStillsEveryFigureAndPlayAllReplaysTheTiles)
{
    ASSERT_TRUE(screen.open(Routes::adminFeaturesVasker));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vasker-preview-content")));
    for (MascotWidget* figure : figures())
        EXPECT_NE(figure->still(), std::optional<bool>(true));
    ASSERT_TRUE(screen.click(QStringLiteral("vasker-preview-still")));
    ASSERT_TRUE(screen.waitUntil([&] {
        for (MascotWidget* figure : figures())
            if (figure->still() != std::optional<bool>(true)) return false;
        return true;
    }));

    auto* tile = screen.find(QStringLiteral("vasker-preview-tile-perfect"));
    ASSERT_NE(tile, nullptr);
    auto* figure = tile->findChild<MascotWidget*>();
    ASSERT_NE(figure, nullptr);
    const int cue = figure->cue();
    auto* stage = screen.find<MascotWidget>(QStringLiteral("vasker-preview-figure"));
    const int stageCue = stage->cue();
    ASSERT_TRUE(screen.click(QStringLiteral("vasker-preview-replay-all")));
    ASSERT_TRUE(screen.waitUntil([&] { return figure->cue() == cue + 1; }));
    EXPECT_EQ(stage->cue(), stageCue);
}

} // namespace
