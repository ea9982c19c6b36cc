// A whole timed test against the fake service: answers given, the network lost in the middle
// (answers wait on the device, the countdown goes on), the network back, the hand-in asked for
// and confirmed, and the result page opened with every answer counted on the server.
#include "player_screen_rig.h"

#include "app/features/player/question/question_card.h"
#include "app/features/player/widgets/test_timer_badge.h"

namespace qm::playerview {
namespace {

class PlayerEndToEnd : public PlayerScreen
{};

TEST_F(PlayerEndToEnd, ATimedTestWithTheNetworkLostInTheMiddleEndsWithEveryAnswerCounted)
{
    QJsonArray questions{choiceQuestion("q1", 0), choiceQuestion("q2", 1), choiceQuestion("q3", 2),
                         typedQuestion("t4", 3), typedQuestion("t5", 4, QStringLiteral("THEORY"))};
    auto served = serve(QStringLiteral("e2e"), questions);
    timed(*served, 10min);
    ASSERT_TRUE(openPlayer(QStringLiteral("e2e")));
    auto c = controller("e2e");
    auto* timer = screen.waitFor<TestTimerBadge>(TestTimerBadge::key);
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->label(), "10:00");

    const auto syncOf = [&](const QString& id) {
        return c->syncStatus.peek().value(id, SyncStatus::syncing);
    };
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.click("option-q2-B"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return syncOf("q1") == SyncStatus::synced && syncOf("q2") == SyncStatus::synced; }));
    advance(2min, 10s);
    EXPECT_EQ(timer->label(), "08:00");

    // The network goes: every request to the service is cut.
    const std::string base = "/api/v1/attempts/e2e";
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"PUT", base + "/answers"}, {"POST", base + "/submit"}, {"GET", base}})
        screen.service().failAlways(method, path, test::Failure::drop());
    ASSERT_TRUE(screen.waitFor("answer-field-t5")); // the last card, built while the page was idle
    ASSERT_TRUE(screen.click("option-q3-C"));
    ASSERT_TRUE(screen.type("answer-field-t4", QStringLiteral("Chlorophyll")));
    ASSERT_TRUE(screen.type("answer-field-t5", QStringLiteral("Carbon dioxide runs short.")));
    ASSERT_TRUE(screen.waitUntil(
        [&] {
            return syncOf("q3") == SyncStatus::pendingRetry && syncOf("t4") == SyncStatus::pendingRetry &&
                   syncOf("t5") == SyncStatus::pendingRetry;
        },
        15000));
    EXPECT_TRUE(screen.find("sync-retry-q3"));
    advance(3min, 10s); // the countdown goes on offline
    EXPECT_EQ(timer->label(), "05:00");

    // Back online: hand in. The hand-in sends what waited first. A save cut while it was on its
    // way may still be failing now; the hand-in starts once no save is on its way.
    screen.service().clearFailures();
    ASSERT_TRUE(screen.waitUntil(
        [&] {
            for (const char* id : {"q1", "q2", "q3", "t4", "t5"})
                if (syncOf(QString::fromLatin1(id)) == SyncStatus::syncing) return false;
            return true;
        },
        15000));
    // The first request after the network returns can still meet a connection it cut; the page
    // then says how many answers are not saved yet and the student presses Submit again.
    const auto handIn = [&] {
        if (!screen.click("player-submit") || !screen.waitFor("dialog-confirm")) return false;
        if (!screen.click("dialog-confirm")) return false;
        return screen.waitUntil(
            [&] { return screen.find("result-page") || screen.find("player-submit-error-banner"); }, 15000);
    };
    ASSERT_TRUE(handIn());
    if (!screen.find("result-page")) {
        ASSERT_TRUE(handIn());
    }
    ASSERT_TRUE(screen.waitFor("result-page", 15000));
    EXPECT_EQ(screen.text("result-attempt"), "e2e");

    std::lock_guard lock(served->mutex);
    EXPECT_EQ(served->handIns, 1);
    ASSERT_EQ(served->held.size(), 5u);
    EXPECT_EQ(served->held["q1"].first, QStringLiteral("q1-a"));
    EXPECT_EQ(served->held["q2"].first, QStringLiteral("q2-b"));
    EXPECT_EQ(served->held["q3"].first, QStringLiteral("q3-c"));
    EXPECT_EQ(served->held["t4"].second, QStringLiteral("Chlorophyll"));
    EXPECT_EQ(served->held["t5"].second, QStringLiteral("Carbon dioxide runs short."));
    // Nothing is left on the device unsent.
    EXPECT_EQ(qm::dbtest::finish(attempts->unsentCount(QStringLiteral("e2e"))), 0);
}

} // namespace
} // namespace qm::playerview
