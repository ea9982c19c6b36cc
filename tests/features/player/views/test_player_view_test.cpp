// The player screen over the real controller and attempt service against the fake service: its
// states (loading, failure, empty), the two layouts with their titles and footers, the keys,
// the navigation strip, the countdown chip, the hand-in question and what a failed hand-in and
// a time-up show. Shots under shots/player/.
#include "player_screen_rig.h"

#include "app/features/player/question/question_card.h"
#include "app/features/player/widgets/question_nav_strip.h"
#include "app/features/player/widgets/test_timer_badge.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <QAction>
#include <QMenu>

namespace qm::playerview {
namespace {

QJsonArray choices(int count, const QString& prefix = QStringLiteral("q"))
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(choiceQuestion(prefix + QString::number(i), i - 1));
    return out;
}

QStringList labelsIn(QWidget* widget)
{
    QStringList texts;
    if (!widget) return texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

class PlayerViewTest : public PlayerScreen
{
protected:
    void chooseLayout(PlayerLayout layout)
    {
        ASSERT_TRUE(view() && view()->layoutMenu());
        const QString name = layout == PlayerLayout::continuous ? QStringLiteral("layout-continuous")
                                                                : QStringLiteral("layout-oneAtATime");
        for (QAction* action : view()->layoutMenu()->actions())
            if (action->objectName() == name) action->trigger();
        screen.settle();
    }
    QString title() const
    {
        auto* bar = screen.find<QMAppBar>(QStringLiteral("player-bar"));
        return bar ? bar->title() : QString();
    }
    QuestionBadge* badge(int number) const
    {
        return screen.find<QuestionBadge>(QStringLiteral("question-badge-") + QString::number(number));
    }
};

TEST_F(PlayerViewTest, StatesBeforeThePlayer)
{
    // A failed load with nothing on the device: the failure alone.
    screen.service().route("GET", "/api/v1/attempts/gone", [](const test::FakeRequest&) {
        return test::FakeResponse::error(404, "NOT_FOUND", "This attempt does not exist.");
    });
    ASSERT_TRUE(openPlayer(QStringLiteral("gone")));
    ASSERT_TRUE(screen.waitFor("player-error"));
    EXPECT_FALSE(screen.find("player"));
    EXPECT_FALSE(screen.text("player-error-text").isEmpty());
    EXPECT_EQ(screen.text("player-error-back"), "Back to tests");
    for (const QString& path : screen.shotSet(QStringLiteral("player/player-error")))
        EXPECT_FALSE(path.isEmpty());

    // No questions.
    serve(QStringLiteral("none"), QJsonArray());
    ASSERT_TRUE(openPlayer(QStringLiteral("none")));
    ASSERT_TRUE(screen.waitFor("player-empty"));
    EXPECT_FALSE(screen.find("player"));
}

TEST_F(PlayerViewTest, RetryAfterAFailedLoadOpensThePlayer)
{
    serve(QStringLiteral("flaky"), choices(2));
    screen.service().failNext("GET", "/api/v1/attempts/flaky",
                              test::Failure::status(503, "UNAVAILABLE", "The service is busy."));
    ASSERT_TRUE(openPlayer(QStringLiteral("flaky")));
    ASSERT_TRUE(screen.waitFor("player-error"));
    EXPECT_EQ(screen.text("player-error-text"), "The service is busy.");
    ASSERT_TRUE(screen.click("player-retry"));
    ASSERT_TRUE(screen.waitFor("player"));
    EXPECT_FALSE(screen.find("player-error"));
    EXPECT_EQ(title(), "0 of 2 answered");
}

TEST_F(PlayerViewTest, AFailedLoadOffersTheWayBack)
{
    const struct
    {
        bool flash;
        const char* label;
        const char* page;
    } rows[] = {{false, "Back to tests", "tests-home"}, {true, "Back to Flash questions", "flash-home"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QString id = row.flash ? QStringLiteral("gone-flash") : QStringLiteral("gone");
        screen.service().route("GET", "/api/v1/attempts/" + id.toStdString(), [](const test::FakeRequest&) {
            return test::FakeResponse::error(404, "NOT_FOUND", "This attempt does not exist.");
        });
        ASSERT_TRUE(openPlayer(id, row.flash));
        ASSERT_TRUE(screen.waitFor("player-error"));
        EXPECT_EQ(screen.text("player-error-back"), row.label);
        ASSERT_TRUE(screen.click("player-error-back"));
        EXPECT_TRUE(screen.waitFor(row.page));
        EXPECT_FALSE(screen.find("player-error"));
    }
}

TEST_F(PlayerViewTest, TheLoadingPageShowsOnlyTheSpinner)
{
    serve(QStringLiteral("slow"), choices(2));
    test::FakeGate loaded;
    screen.service().failNext("GET", "/api/v1/attempts/slow", test::Failure::held(loaded));
    ASSERT_TRUE(screen.open(playerPath(QStringLiteral("slow"))));
    EXPECT_TRUE(screen.find("player-loading"));
    EXPECT_FALSE(screen.find("player-bar"));
    loaded.open();
    ASSERT_TRUE(screen.waitFor("player"));
    EXPECT_FALSE(screen.find("player-loading"));
}

TEST_F(PlayerViewTest, OneAtATimeShowsPreviousNextAndSubmitByPosition)
{
    serve(QStringLiteral("p1"), choices(3));
    ASSERT_TRUE(openPlayer(QStringLiteral("p1")));
    ASSERT_TRUE(screen.waitFor("player"));
    EXPECT_EQ(title(), "0 of 3 answered");
    EXPECT_TRUE(screen.find("player-submit"));
    EXPECT_FALSE(screen.find("player-next"));

    chooseLayout(PlayerLayout::oneAtATime);
    EXPECT_EQ(title(), "Question 1 of 3");
    EXPECT_EQ(preferences->layout(), PlayerLayout::oneAtATime); // kept for next time
    struct Step
    {
        int key;
        QString title;
        bool previous, next, submit;
    };
    const Step steps[] = {
        {Qt::Key_Left, "Question 1 of 3", false, true, false}, // nothing before the first
        {Qt::Key_Right, "Question 2 of 3", true, true, false},
        {Qt::Key_Right, "Question 3 of 3", true, false, true},
        {Qt::Key_Right, "Question 3 of 3", true, false, true}, // nothing after the last
        {Qt::Key_Left, "Question 2 of 3", true, true, false},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(screen.press("player", step.key));
        EXPECT_EQ(title(), step.title);
        EXPECT_EQ(screen.find("player-previous") != nullptr, step.previous) << step.title.toStdString();
        EXPECT_EQ(screen.find("player-next") != nullptr, step.next) << step.title.toStdString();
        EXPECT_EQ(screen.find("player-submit") != nullptr, step.submit) << step.title.toStdString();
    }
    // Next and Previous buttons move too.
    ASSERT_TRUE(screen.click("player-next"));
    EXPECT_EQ(title(), "Question 3 of 3");
    ASSERT_TRUE(screen.click("player-previous"));
    EXPECT_EQ(title(), "Question 2 of 3");

    // Back to scrolling: the same question and answers, the other title at once.
    ASSERT_TRUE(screen.click("option-q2-B"));
    chooseLayout(PlayerLayout::continuous);
    EXPECT_EQ(controller("p1")->currentIndex.peek(), 1);
    EXPECT_EQ(title(), "1 of 3 answered");
}

TEST_F(PlayerViewTest, ASingleQuestionOneAtATimeHasOnlySubmit)
{
    qm::dbtest::finish(preferences->setLayout(PlayerLayout::oneAtATime));
    serve(QStringLiteral("one"), choices(1));
    ASSERT_TRUE(openPlayer(QStringLiteral("one")));
    ASSERT_TRUE(screen.waitFor("player"));
    EXPECT_TRUE(screen.find("player-submit"));
    EXPECT_FALSE(screen.find("player-next"));
    EXPECT_FALSE(screen.find("player-previous"));
}

TEST_F(PlayerViewTest, ArrowKeysStayInATextFieldAndMoveEverywhereElse)
{
    qm::dbtest::finish(preferences->setLayout(PlayerLayout::oneAtATime));
    QJsonArray questions{typedQuestion(QStringLiteral("t1"), 0), choiceQuestion(QStringLiteral("c2"), 1)};
    serve(QStringLiteral("keys"), questions);
    ASSERT_TRUE(openPlayer(QStringLiteral("keys")));
    ASSERT_TRUE(screen.waitFor("answer-field-t1"));
    ASSERT_TRUE(screen.type("answer-field-t1", QStringLiteral("ab")));
    ASSERT_TRUE(screen.press("answer-field-t1", Qt::Key_Left)); // moves the cursor, not the question
    EXPECT_EQ(controller("keys")->currentIndex.peek(), 0);
    // A focused button hands the arrow on to the player.
    auto* flag = screen.find("flag-t1");
    ASSERT_TRUE(flag);
    ASSERT_TRUE(screen.press("flag-t1", Qt::Key_Right));
    EXPECT_EQ(controller("keys")->currentIndex.peek(), 1);
}

TEST_F(PlayerViewTest, TheStripShowsStatusesWithTheFlagWinning)
{
    serve(QStringLiteral("strip"), choices(3));
    ASSERT_TRUE(openPlayer(QStringLiteral("strip")));
    ASSERT_TRUE(screen.waitFor("option-q1-A"));
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.click("flag-q1"));
    ASSERT_TRUE(screen.waitFor("flag-q3")); // built while the page is idle
    ASSERT_TRUE(screen.click("flag-q3"));
    ASSERT_TRUE(screen.click("option-q2-C"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return badge(2) && badge(2)->status() == QuestionStatus::attempted; }));
    EXPECT_EQ(badge(1)->status(), QuestionStatus::flagged); // answered and flagged
    EXPECT_EQ(badge(3)->status(), QuestionStatus::flagged);
    EXPECT_EQ(badge(1)->accessibleName(), "Question 1, flagged for review");
    EXPECT_EQ(badge(2)->accessibleName(), "Question 2, answered");
    EXPECT_TRUE(badge(1)->current());

    ASSERT_TRUE(screen.click("question-badge-3"));
    EXPECT_EQ(controller("strip")->currentIndex.peek(), 2);
    EXPECT_TRUE(badge(3)->current());
    EXPECT_FALSE(badge(1)->current());
    EXPECT_EQ(title(), "2 of 3 answered");
    ASSERT_TRUE(screen.waitForAnimations()); // the pick has filled in and the list has scrolled
    screen.shotSet("player/player-continuous-flags");

    // Narrow: the strip lies above the footer, the flag beside the save line.
    screen.window().resize(test::ScreenHarness::kNarrowSize);
    screen.settle();
    auto* strip = screen.find<QuestionNavStrip>(QStringLiteral("question-nav-strip"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->axis(), Qt::Horizontal);
}

TEST_F(PlayerViewTest, APlainWheelMovesTheNarrowStripAlongItsAxis)
{
    serve(QStringLiteral("wheel"), choices(20));
    ASSERT_TRUE(openPlayer(QStringLiteral("wheel")));
    screen.window().resize(test::ScreenHarness::kNarrowSize);
    screen.settle();
    auto* strip = screen.waitFor<QuestionNavStrip>(QStringLiteral("question-nav-strip"));
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->axis(), Qt::Horizontal);
    QScrollBar* bar = strip->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0); // twenty badges do not fit in 600 pixels
    ASSERT_EQ(bar->value(), 0);
    // One notch of an ordinary wheel over the strip (a wheel over a badge reaches it the same
    // way): down moves on.
    QWidget* over = strip->viewport();
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent down(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &down);
    EXPECT_GT(bar->value(), 0);
    const int moved = bar->value();
    QWheelEvent up(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &up);
    EXPECT_LT(bar->value(), moved);
    // The strip moved under the hand only: the question in view stays the first.
    EXPECT_EQ(controller("wheel")->currentIndex.peek(), 0);
}

TEST_F(PlayerViewTest, TheCountdownTurnsAmberInTheLastMinute)
{
    auto served = serve(QStringLiteral("timed"), choices(2));
    timed(*served, 61s);
    ASSERT_TRUE(openPlayer(QStringLiteral("timed")));
    auto* timer = screen.waitFor<TestTimerBadge>(TestTimerBadge::key);
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->label(), "01:01");
    EXPECT_FALSE(timer->warning());
    advance(1s);
    EXPECT_EQ(timer->label(), "01:00");
    EXPECT_TRUE(timer->warning());
    EXPECT_EQ(timer->accessibleName(), "Time remaining 01:00");
    screen.shotSet("player/player-countdown-amber");

    serve(QStringLiteral("free"), choices(1));
    ASSERT_TRUE(openPlayer(QStringLiteral("free")));
    timer = screen.waitFor<TestTimerBadge>(TestTimerBadge::key);
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->label(), "Untimed");
}

TEST_F(PlayerViewTest, SubmitAsksAndOnlyAnExplicitYesHandsIn)
{
    auto served = serve(QStringLiteral("hand"), choices(4));
    ASSERT_TRUE(openPlayer(QStringLiteral("hand")));
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.click("flag-q2"));

    ASSERT_TRUE(screen.click("player-submit"));
    QWidget* dialog = screen.waitFor("qm-confirm-dialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(labelsIn(dialog).contains("Submit test?"));
    EXPECT_TRUE(labelsIn(dialog).contains(
        "You have 3 unanswered questions and 1 flagged for review. Submit anyway?"));
    screen.shotSet("player/player-submit-dialog");
    // Escape dismisses: no hand-in.
    ASSERT_TRUE(screen.press("qm-confirm-dialog", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    ASSERT_TRUE(screen.click("player-submit"));
    ASSERT_TRUE(screen.waitFor("dialog-cancel"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    screen.settle();
    EXPECT_EQ(served->handIns, 0);
    EXPECT_TRUE(screen.find("player"));

    ASSERT_TRUE(screen.click("player-submit"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitFor("result-page"));
    EXPECT_EQ(screen.text("result-attempt"), "hand");
    std::lock_guard lock(served->mutex);
    EXPECT_EQ(served->handIns, 1);
}

TEST_F(PlayerViewTest, WhileTheHandInRunsSubmitIsBusyAndAFailureShowsWithTheQuestions)
{
    auto served = serve(QStringLiteral("busy"), choices(1));
    served->submitFailures = 1;
    ASSERT_TRUE(openPlayer(QStringLiteral("busy")));
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return controller("busy")->syncStatus.peek().value("q1") == SyncStatus::synced; }));
    test::FakeGate refused;
    screen.service().failNext("POST", "/api/v1/attempts/busy/submit", test::Failure::held(refused));
    ASSERT_TRUE(screen.click("player-submit"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    EXPECT_EQ(
        labelsIn(screen.find("qm-confirm-dialog")).contains("You have answered all questions. Submit now?"),
        true);
    ASSERT_TRUE(screen.click("dialog-confirm"));
    auto* submit = screen.find<QMButton>(QStringLiteral("player-submit"));
    ASSERT_TRUE(submit);
    ASSERT_TRUE(screen.waitUntil([&] { return submit->busy(); }));
    EXPECT_FALSE(submit->isEnabled());
    EXPECT_FALSE(screen.click("player-submit")); // not pressable again
    // The answers are locked while it runs.
    auto* option = screen.find<OptionRow>(QStringLiteral("option-q1-B"));
    ASSERT_TRUE(option);
    EXPECT_TRUE(option->locked());

    // The held answer is the scripted failure: the banner, the questions, Submit again.
    refused.open();
    ASSERT_TRUE(screen.waitFor("player-submit-error"));
    EXPECT_TRUE(screen.find("player"));
    EXPECT_FALSE(submit->busy());
    EXPECT_TRUE(submit->isEnabled());
    EXPECT_FALSE(option->locked());
    screen.shotSet("player/player-submit-failed");
}

TEST_F(PlayerViewTest, ASaveCutInOneTestHoldsUpNothingInTheNext)
{
    serve(QStringLiteral("cut"), choices(2));
    auto next = serve(QStringLiteral("next"), choices(2));
    ASSERT_TRUE(openPlayer(QStringLiteral("cut")));
    // The answer goes out on a connection that was cut: it stays out.
    test::FakeGate never;
    screen.service().failNext("PUT", "/api/v1/attempts/cut/answers", test::Failure::held(never));
    ASSERT_TRUE(screen.click("option-q1-B"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return controller("cut")->syncStatus.peek().value("q1") == SyncStatus::syncing; }));

    // The student leaves and opens another test: it loads, saves and hands in at once.
    ASSERT_TRUE(openPlayer(QStringLiteral("next")));
    ASSERT_TRUE(screen.click("option-q1-A"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return controller("next")->syncStatus.peek().value("q1") == SyncStatus::synced; }));
    ASSERT_TRUE(screen.click("player-submit"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitFor("result-page"));
    EXPECT_EQ(never.heldCount(), 1u) << "the first test's save is still out";
    EXPECT_EQ(screen.text("result-attempt"), "next");
    std::lock_guard lock(next->mutex);
    EXPECT_EQ(next->handIns, 1);
}

TEST_F(PlayerViewTest, AnAnswerTheServerRefusesSaysWhyAndTheHandInGoesAheadWithoutIt)
{
    const QString why = QStringLiteral("This option was withdrawn from the question.");
    auto served = serve(QStringLiteral("refused"), choices(3));
    ASSERT_TRUE(openPlayer(QStringLiteral("refused")));
    screen.service().failNext("PUT", "/api/v1/attempts/refused/answers",
                              test::Failure::status(400, "VALIDATION_FAILED", why.toStdString()));
    ASSERT_TRUE(screen.click("option-q2-B"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return controller("refused")->syncStatus.peek().value("q2") == SyncStatus::refused; }));
    // The question's save line speaks the server's sentence, without Retry; the banner names the
    // question.
    // (The line follows the state on the view's next turn.)
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* sync = screen.find<SyncIndicator>(QStringLiteral("sync-indicator-q2"));
        return sync && labelsIn(sync).contains(why);
    }));
    EXPECT_FALSE(screen.find("sync-retry-q2"));
    ASSERT_TRUE(screen.waitFor("player-refused-banner"));
    const QStringList banner = labelsIn(screen.find("player-refused-banner"));
    EXPECT_TRUE(banner.contains("The server did not accept 1 answer"));
    EXPECT_TRUE(banner.contains("Question 2: " + why));
    controller("refused")->goTo(1); // the refused question in sight
    screen.settle();
    screen.shotSet("player/player-answer-refused");

    ASSERT_TRUE(screen.click("player-submit"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitFor("result-page", 4000));
    EXPECT_EQ(notices, (std::vector<QString>{"Your attempt was submitted. The server did not accept your "
                                             "answer to question 2: " + why}));
    std::lock_guard lock(served->mutex);
    EXPECT_EQ(served->handIns, 1);
}

TEST_F(PlayerViewTest, TimeUpLocksTheInputsAndHandsIn)
{
    auto served = serve(QStringLiteral("late"), QJsonArray{choiceQuestion("q1", 0), typedQuestion("t2", 1)});
    timed(*served, 2s);
    ASSERT_TRUE(openPlayer(QStringLiteral("late")));
    ASSERT_TRUE(screen.click("option-q1-A"));
    // The hand-in cannot get through for now.
    screen.service().failAlways("POST", "/api/v1/attempts/late/submit",
                                test::Failure::status(503, "UNAVAILABLE"));
    advance(4s);
    ASSERT_TRUE(screen.waitFor("player-time-up"));
    auto* option = screen.find<OptionRow>(QStringLiteral("option-q1-B"));
    ASSERT_TRUE(option);
    EXPECT_TRUE(option->locked());
    auto* field = screen.find<QPlainTextEdit>(QStringLiteral("answer-field-t2"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isReadOnly());
    screen.shotSet("player/player-time-up");
}

} // namespace
} // namespace qm::playerview
