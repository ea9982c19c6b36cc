// A flash session in the go flow on the real player page: Go and Skip, the verdict over the
// body for a second and the move on, Enter closed while the verdict shows, the mascot hidden,
// leaving before and after an answer, and a failed final hand-in with Leave and Try again.
// Shots under shots/player/.
#include "player_screen_rig.h"

#include "app/features/player/question/passage_card.h"
#include "app/features/player/views/flash_go_player.h"
#include "app/features/player/widgets/flash_verdict_overlay.h"
#include "mascot/reduced_motion.h"
#include "widgets/qm_button.h"

#include <cstdlib>

namespace qm::playerview {
namespace {

class FlashGoTest : public PlayerScreen
{
protected:
    void SetUp() override
    {
        PlayerScreen::SetUp();
        goFlow = true;
        setPlatformReducedMotion(true);
    }
    void TearDown() override
    {
        setPlatformReducedMotion(std::nullopt);
        PlayerScreen::TearDown();
    }
    QMButton* goButton() const { return screen.find<QMButton>(QStringLiteral("flash-go")); }
    // Opens the flash home and the session on top of it.
    bool openOverHome(const QString& id)
    {
        if (!screen.open(QStringLiteral("/home/flash"))) return false;
        if (!screen.push(playerPath(id, true))) return false;
        activate();
        return screen.waitUntil([this, id] {
            auto c = controller(id);
            // The page follows the controller on the next binding round.
            return c && !c->loading.peek() && !screen.find(QStringLiteral("player-loading"));
        });
    }
    int puts(const QString& id)
    {
        const QString path = QStringLiteral("/api/v1/attempts/") + id + QStringLiteral("/answers");
        return int(screen.service().requestsTo("PUT", path.toStdString()).size());
    }
};

TEST_F(FlashGoTest, GoShowsTheVerdictForASecondThenMovesOnAndHandsInAfterTheLast)
{
    auto served = serve(QStringLiteral("go"), QJsonArray{choiceQuestion("q1", 0), choiceQuestion("q2", 1)});
    ASSERT_TRUE(openPlayer(QStringLiteral("go"), true));
    ASSERT_TRUE(screen.waitFor("flash-go-player"));
    ASSERT_TRUE(screen.find("flash-question-q1"));
    EXPECT_FALSE(screen.find("flag-q1"));           // no flag in the go flow
    EXPECT_FALSE(screen.find("sync-indicator-q1")); // nor a save line
    EXPECT_FALSE(goButton()->isEnabled());          // nothing picked yet
    EXPECT_EQ(goButton()->label(), "Go");

    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.waitUntil([&] { return goButton()->isEnabled(); }));
    screen.shotSet("player/flash-go-picked");
    ASSERT_TRUE(screen.press("flash-go-player", Qt::Key_Return)); // Enter is Go
    auto* overlay = screen.waitFor<FlashVerdictOverlay>(QStringLiteral("flash-verdict-overlay"));
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->right());
    EXPECT_EQ(overlay->accessibleName(), "Correct");
    screen.shotSet("player/flash-verdict-right");
    // Enter while the verdict shows does nothing.
    ASSERT_TRUE(screen.press("flash-go-player", Qt::Key_Return));
    EXPECT_EQ(puts("go"), 1);
    EXPECT_EQ(controller("go")->currentIndex.peek(), 0);

    advance(1s);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("flash-verdict-overlay"); }));
    ASSERT_TRUE(screen.waitFor("flash-question-q2"));
    EXPECT_EQ(controller("go")->currentIndex.peek(), 1);

    ASSERT_TRUE(screen.click("option-q2-B"));
    ASSERT_TRUE(screen.waitUntil([&] { return goButton()->isEnabled(); }));
    ASSERT_TRUE(screen.click("flash-go"));
    overlay = screen.waitFor<FlashVerdictOverlay>(QStringLiteral("flash-verdict-overlay"));
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->right());
    screen.shotSet("player/flash-verdict-wrong");
    advance(1s);
    ASSERT_TRUE(screen.waitFor("result-page"));
    std::lock_guard lock(served->mutex);
    EXPECT_EQ(served->handIns, 1);
}

TEST_F(FlashGoTest, ThePassageTakesAtMostItsShareOfTheRoomBesideTheQuestion)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("A long passage about rivers and the sea, read before the question. ");
    serve(QStringLiteral("passage"),
          QJsonArray{choiceQuestion("q0", 0),
                     inPassage(choiceQuestion("q1", 1), QStringLiteral("s1"), QStringLiteral("Rivers"), text)});
    ASSERT_TRUE(openPlayer(QStringLiteral("passage"), true));
    ASSERT_TRUE(screen.waitFor("flash-question-q0"));
    controller("passage")->goTo(1); // the panel shows only now
    auto* panel = screen.waitFor<PassagePanel>(PassagePanel::key);
    ASSERT_TRUE(panel);
    QWidget* area = screen.find(QStringLiteral("flash-question-area"));
    ASSERT_TRUE(area);
    for (const QSize size : {test::ScreenHarness::kWideSize, test::ScreenHarness::kNarrowSize}) {
        screen.window().resize(size);
        const auto share = [&] { return int((panel->height() + area->height()) * PassagePanel::areaShare); };
        // The limit is 40 % of the panel and the question area together, not of the area below
        // the panel; the long passage stays within it.
        ASSERT_TRUE(screen.waitUntil([&] { return std::abs(panel->limit() - share()) <= 1; }))
            << panel->limit() << " " << share();
        EXPECT_LE(panel->height(), panel->limit());
    }
}

TEST_F(FlashGoTest, AQuestionWithoutOptionsIsSkipped)
{
    QJsonObject bare = choiceQuestion("q1", 0);
    bare.remove("options");
    serve(QStringLiteral("skip"), QJsonArray{bare, choiceQuestion("q2", 1)});
    ASSERT_TRUE(openPlayer(QStringLiteral("skip"), true));
    ASSERT_TRUE(screen.waitFor("no-options-q1"));
    EXPECT_EQ(goButton()->label(), "Skip");
    EXPECT_TRUE(goButton()->isEnabled()); // at once
    ASSERT_TRUE(screen.click("flash-go"));
    ASSERT_TRUE(screen.waitFor("flash-question-q2"));
    EXPECT_EQ(goButton()->label(), "Go");
    EXPECT_EQ(puts("skip"), 0);
}

TEST_F(FlashGoTest, WithTheMascotHiddenTheVerdictShowsItsIcon)
{
    qm::dbtest::finish(vaskerPreferences->setHidden(true));
    serve(QStringLiteral("quiet"), QJsonArray{choiceQuestion("q1", 0), choiceQuestion("q2", 1)});
    ASSERT_TRUE(openPlayer(QStringLiteral("quiet"), true));
    ASSERT_TRUE(screen.waitFor("option-q1-A"));
    EXPECT_FALSE(screen.find("player-vasker"));
    ASSERT_TRUE(screen.click("option-q1-C"));
    ASSERT_TRUE(screen.waitUntil([&] { return goButton()->isEnabled(); }));
    ASSERT_TRUE(screen.click("flash-go"));
    ASSERT_TRUE(screen.waitFor("flash-verdict-overlay"));
    EXPECT_TRUE(screen.find("flash-verdict-icon"));
    EXPECT_FALSE(screen.find("flash-verdict-vasker"));
}

TEST_F(FlashGoTest, TheMascotReactsBesideGo)
{
    serve(QStringLiteral("vask"), QJsonArray{choiceQuestion("q1", 0), choiceQuestion("q2", 1)});
    ASSERT_TRUE(openPlayer(QStringLiteral("vask"), true));
    ASSERT_TRUE(screen.waitFor("player-vasker")); // a question was shown
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.waitUntil([&] { return goButton()->isEnabled(); }));
    ASSERT_TRUE(screen.click("flash-go"));
    ASSERT_TRUE(screen.waitFor("flash-verdict-vasker"));
    EXPECT_FALSE(screen.find("flash-verdict-icon"));
}

TEST_F(FlashGoTest, LeavingBeforeAnyAnswerGoesBackAndAfterOneHandsIn)
{
    auto first = serve(QStringLiteral("l1"), QJsonArray{choiceQuestion("q1", 0), choiceQuestion("q2", 1)});
    ASSERT_TRUE(openOverHome(QStringLiteral("l1")));
    ASSERT_TRUE(screen.waitFor("flash-close"));
    ASSERT_TRUE(screen.press("flash-go-player", Qt::Key_Escape)); // the system's back: leave
    ASSERT_TRUE(screen.waitFor("flash-home"));
    EXPECT_EQ(first->handIns, 0);

    auto second = serve(QStringLiteral("l2"), QJsonArray{choiceQuestion("q1", 0), choiceQuestion("q2", 1)});
    ASSERT_TRUE(openOverHome(QStringLiteral("l2")));
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.waitUntil([&] { return goButton()->isEnabled(); }));
    ASSERT_TRUE(screen.click("flash-go"));
    ASSERT_TRUE(screen.waitFor("flash-verdict-overlay")); // the verdict came back
    advance(1s);
    ASSERT_TRUE(screen.waitFor("flash-question-q2"));
    ASSERT_TRUE(screen.click("flash-close"));
    ASSERT_TRUE(screen.waitFor("result-page"));
    std::lock_guard lock(second->mutex);
    EXPECT_EQ(second->handIns, 1);
}

TEST_F(FlashGoTest, AFailedFinalHandInOffersLeaveAndTryAgain)
{
    auto served = serve(QStringLiteral("fail"), QJsonArray{choiceQuestion("q1", 0)});
    served->submitFailures = 1;
    ASSERT_TRUE(openOverHome(QStringLiteral("fail")));
    ASSERT_TRUE(screen.waitFor("option-q1-A"));
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.waitUntil([&] { return goButton()->isEnabled(); }));
    ASSERT_TRUE(screen.click("flash-go"));
    ASSERT_TRUE(screen.waitFor("flash-verdict-overlay")); // the verdict came back
    advance(1s);
    ASSERT_TRUE(screen.waitFor("flash-submit-error"));
    EXPECT_TRUE(screen.text("flash-submit-error").endsWith(FlashGoPlayer::notCountedText));
    EXPECT_FALSE(screen.find("flash-go"));
    screen.shotSet("player/flash-submit-failed");
    ASSERT_TRUE(screen.click("flash-submit-retry"));
    ASSERT_TRUE(screen.waitFor("result-page"));
    std::lock_guard lock(served->mutex);
    EXPECT_EQ(served->handIns, 1);
}

TEST_F(FlashGoTest, LeaveAfterAFailedHandInGoesBackWithoutHandingIn)
{
    auto served = serve(QStringLiteral("away"), QJsonArray{choiceQuestion("q1", 0)});
    served->submitFailures = 5;
    ASSERT_TRUE(openOverHome(QStringLiteral("away")));
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.waitUntil([&] { return goButton()->isEnabled(); }));
    ASSERT_TRUE(screen.click("flash-go"));
    ASSERT_TRUE(screen.waitFor("flash-verdict-overlay")); // the verdict came back
    advance(1s);
    ASSERT_TRUE(screen.waitFor("flash-submit-leave"));
    const auto before = screen.service().requestsTo("POST", "/api/v1/attempts/away/submit").size();
    ASSERT_TRUE(screen.click("flash-submit-leave"));
    ASSERT_TRUE(screen.waitFor("flash-home"));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/attempts/away/submit").size(), before);
}

} // namespace
} // namespace qm::playerview
