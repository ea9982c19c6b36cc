// The projector page "/review/session" over the demo review: where it starts, checking and
// revealing, picking a student, a late answer after a move, the end (said by the server, or by
// the clock on its own), leaving, a question's figure, and the layouts a class sees.
#include "review_test_rig.h"

#include "app/core/markdown/question_figure.h"
#include "app/features/review/widgets/review_lists_panel.h"
#include "app/features/review/widgets/review_option_row.h"
#include "widgets/qm_button.h"

#include <QImage>
#include <QPointer>

namespace {

using qm::ReviewOptionMark;
using qm::reviewtest::ReviewScreenRig;
using qm::test::Failure;
using qm::test::FakeResponse;

// The figure of the demo's fifth question: a green leaf in the light.
const QString kLeafFigure = QStringLiteral("figure-5b0c8a7e-2f1d-4c39-9a55-7e2d1f6c3a10");
const std::string kLeafFile = "/demo-files/leaf.png";

// How many pixels of the drawn figure are the leaf's green.
int leafPixels(QWidget* figure)
{
    auto* picture = figure->findChild<QWidget*>(QStringLiteral("question-figure-image"));
    if (!picture || !picture->isVisible() || picture->size().isEmpty()) return 0;
    const QImage drawn = picture->grab().toImage();
    int green = 0;
    for (int y = 0; y < drawn.height(); y += 2) {
        for (int x = 0; x < drawn.width(); x += 2) {
            const QColor c = drawn.pixelColor(x, y);
            if (std::abs(c.red() - 46) < 12 && std::abs(c.green() - 139) < 12 && std::abs(c.blue() - 87) < 12)
                ++green;
        }
    }
    return green;
}

class ReviewSessionScreen : public ::testing::Test
{
protected:
    // The leaf figure stands on screen, drawn.
    bool leafDrawn()
    {
        return rig.screen.waitUntil([&] {
            auto* figure = rig.screen.find<qm::QuestionFigure>(kLeafFigure);
            return figure && figure->state() == qm::QuestionFigure::State::shown && leafPixels(figure) > 100;
        });
    }
    void openAt(qint64 position, qint64 questionCount = 5)
    {
        rig.storeJoined(position, questionCount);
        ASSERT_TRUE(rig.screen.open(qm::Routes::reviewSession));
    }
    bool waitForQuestion(qint64 position)
    {
        const bool shown = rig.screen.waitUntil([&] {
            auto c = rig.session();
            return c && c->question.peek() && !c->loading.peek() && c->position.peek() == position;
        });
        rig.screen.settle();
        return shown;
    }
    bool pressKey(int key) { return rig.screen.press(QStringLiteral("review-session-view"), key); }
    qm::ReviewOptionRow* row(const char* letter)
    {
        return rig.screen.find<qm::ReviewOptionRow>(QStringLiteral("review-option-") +
                                                                   QString::fromLatin1(letter));
    }
    ReviewOptionMark markOf(const char* letter)
    {
        auto* r = row(letter);
        return r ? r->state().mark : ReviewOptionMark::plain;
    }
    void tap(const char* letter)
    {
        ASSERT_TRUE(rig.screen.click(QStringLiteral("review-option-") + QString::fromLatin1(letter)));
    }
    bool waitIdle()
    {
        return rig.screen.waitUntil(
            [&] { return !rig.session()->revealing.peek() && !rig.session()->loading.peek(); });
    }
    std::vector<std::string> questionPaths()
    {
        std::vector<std::string> paths;
        for (const auto& request : rig.screen.service().requestsTo("GET", qm::reviewtest::kQuestion))
            paths.push_back(request.path);
        return paths;
    }

    ReviewScreenRig rig;
};

TEST_F(ReviewSessionScreen, AStoredReviewStartsAtItsPositionWithinTheTest)
{
    struct Case
    {
        qint64 stored, count;
        std::string asked;
    };
    for (const Case& c : std::vector<Case>{{0, 5, "/api/v1/review/questions/1"},
                                           {9, 5, "/api/v1/review/questions/5"},
                                           {9, 0, "/api/v1/review/questions/9"},
                                           {3, 5, "/api/v1/review/questions/3"}}) {
        rig.screen.service().clearRequests();
        openAt(c.stored, c.count);
        ASSERT_TRUE(rig.screen.waitUntil([&] {
            return !questionPaths().empty() && !rig.session()->loading.peek();
        })) << c.stored
            << "/" << c.count;
        EXPECT_EQ(questionPaths().front(), c.asked) << c.stored << "/" << c.count;
    }
}

TEST_F(ReviewSessionScreen, WithoutAnyCountThePillShowsThePositionAloneAndNextStaysOn)
{
    openAt(3, 0);
    rig.screen.service().failAlways(
        "GET", qm::reviewtest::kQuestion,
        Failure::answer(FakeResponse::json(200, R"({"stem":"Plain question","position":3})")));
    rig.session()->retry();
    ASSERT_TRUE(waitForQuestion(3));
    rig.screen.settle();
    EXPECT_EQ(rig.session()->positionLine(), QStringLiteral("Q3"));
    EXPECT_TRUE(rig.session()->hasNext());
    auto* next = rig.screen.find(QStringLiteral("review-next"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isEnabled());
    rig.screen.service().clearFailures();
}

TEST_F(ReviewSessionScreen, AWrongCheckShakesAgainWithoutARequestAndTheRightOneRevealsTheLists)
{
    openAt(1);
    ASSERT_TRUE(waitForQuestion(1));
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-answered")), QStringLiteral("22 answered · 2 left it"));
    tap("B");
    ASSERT_TRUE(rig.screen.waitUntil([&] { return markOf("B") == ReviewOptionMark::wrong; }));
    EXPECT_EQ(row("B")->spokenLabel(), QStringLiteral("Option B, Not this one"));
    const int shakes = rig.session()->shakeCount.peek();
    EXPECT_EQ(rig.session()->shaking.peek(), QStringLiteral("demo-test-2-q1-b"));
    rig.screen.shotSet(QStringLiteral("review/session-wrong"));

    tap("B");
    rig.screen.settle();
    EXPECT_EQ(rig.requestsTo("POST", qm::reviewtest::kReveal), 1u);
    EXPECT_EQ(rig.session()->shakeCount.peek(), shakes + 1);

    tap("A");
    ASSERT_TRUE(rig.screen.waitFor("review-lists"));
    rig.screen.settle();
    EXPECT_EQ(markOf("A"), ReviewOptionMark::right);
    EXPECT_EQ(markOf("B"), ReviewOptionMark::plain); // the wrong marks go with the reveal
    EXPECT_TRUE(rig.session()->tried.peek().isEmpty());
    EXPECT_FALSE(rig.screen.find(QStringLiteral("review-show-answer")));
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-list-right-title")), QStringLiteral("Right (15)"));
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-list-wrong-title")), QStringLiteral("Wrong (7)"));
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-list-wrong-hint")), qm::ReviewListsPanel::pickHint);
    EXPECT_TRUE(rig.screen.find(QStringLiteral("review-explanation")));
    rig.screen.shotSet(QStringLiteral("review/session-revealed"));
}

TEST_F(ReviewSessionScreen, ShowTheAnswerSendsNoOptionAndANotCorrectAnswerChangesNothing)
{
    openAt(1);
    ASSERT_TRUE(waitForQuestion(1));
    rig.screen.service().failNext("POST", qm::reviewtest::kReveal,
                                  Failure::answer(FakeResponse::json(200, R"({"correct":false})")));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-show-answer")));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return rig.requestsTo("POST", qm::reviewtest::kReveal) == 1; }));
    ASSERT_TRUE(waitIdle());
    rig.screen.settle();
    EXPECT_FALSE(rig.session()->isRevealed());
    EXPECT_TRUE(rig.session()->tried.peek().isEmpty());
    EXPECT_EQ(rig.session()->shakeCount.peek(), 0);

    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-show-answer")));
    ASSERT_TRUE(rig.screen.waitFor("review-lists"));
    for (const auto& request : rig.screen.service().requestsTo("POST", qm::reviewtest::kReveal))
        EXPECT_FALSE(request.json.object().contains("optionId"));
}

TEST_F(ReviewSessionScreen, PickingAWrongNameMarksTheirChoiceAndPickingItAgainClearsIt)
{
    openAt(1);
    ASSERT_TRUE(waitForQuestion(1));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-show-answer")));
    ASSERT_TRUE(rig.screen.waitFor("review-lists"));
    // s16 is the first wrong name of the demo; it chose B.
    ASSERT_TRUE(rig.screen.waitFor("review-student-s16"));
    QPointer<qm::ReviewStudentChip> chip =
        rig.screen.find<qm::ReviewStudentChip>(QStringLiteral("review-student-s16"));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-student-s16")));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return markOf("B") == ReviewOptionMark::chosen; }));
    EXPECT_EQ(row("B")->spokenLabel(), QStringLiteral("Option B, P. F. chose this"));
    EXPECT_EQ(markOf("A"), ReviewOptionMark::right);
    rig.screen.settle();
    // The pick is set on the chip that was tapped: the lists are not built again.
    ASSERT_TRUE(chip);
    EXPECT_EQ(rig.screen.find<qm::ReviewStudentChip>(QStringLiteral("review-student-s16")), chip.data());
    EXPECT_TRUE(chip->picked());
    EXPECT_EQ(chip->text(), QStringLiteral("P. F. · Chose B"));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return !chip->fading(); }));
    rig.screen.shotSet(QStringLiteral("review/session-picked"));
    // Names in the right list cannot be picked.
    rig.screen.click(QStringLiteral("review-student-s01"));
    rig.screen.settle();
    EXPECT_EQ(rig.session()->pickedRef.peek(), QStringLiteral("s16"));

    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-student-s16")));
    ASSERT_TRUE(rig.screen.waitUntil([&] { return markOf("B") == ReviewOptionMark::plain; }));
    EXPECT_FALSE(rig.session()->pickedRef.peek().has_value());
}

TEST_F(ReviewSessionScreen, ALateCheckAfterAMoveIsDroppedAndTheNewQuestionCanBeChecked)
{
    openAt(4);
    ASSERT_TRUE(waitForQuestion(4));
    qm::test::FakeGate late;
    rig.screen.service().failNext("POST", qm::reviewtest::kReveal, Failure::held(late));
    // The next question as the server sends it, without its figure.
    rig.screen.service().failNext(
        "GET", qm::reviewtest::kQuestion,
        Failure::answer(FakeResponse::json(
            200, R"({"position":5,"questionCount":5,"stem":"Where does the light reaction take place?",
                     "options":[{"optionId":"demo-test-2-q5-a","letter":"A","text":"Thylakoid membranes"},
                                {"optionId":"demo-test-2-q5-b","letter":"B","text":"Cell wall"}]})")));
    tap("B");
    ASSERT_TRUE(rig.session()->revealing.peek());
    ASSERT_TRUE(pressKey(Qt::Key_Right));
    ASSERT_TRUE(waitForQuestion(5));
    late.open();
    ASSERT_TRUE(waitIdle()); // the late answer has come and gone
    rig.screen.settle();
    EXPECT_TRUE(rig.session()->tried.peek().isEmpty());
    EXPECT_FALSE(rig.session()->shaking.peek().has_value());
    EXPECT_EQ(markOf("B"), ReviewOptionMark::plain);

    tap("B");
    ASSERT_TRUE(rig.screen.waitUntil([&] { return markOf("B") == ReviewOptionMark::wrong; }));
    const auto reveals = rig.screen.service().requestsTo("POST", qm::reviewtest::kReveal);
    ASSERT_EQ(reveals.size(), 2u);
    EXPECT_EQ(reveals.back().path, "/api/v1/review/questions/5/reveal");
    EXPECT_EQ(reveals.back().json.object().value("optionId").toString(), QStringLiteral("demo-test-2-q5-b"));
}

TEST_F(ReviewSessionScreen, AFailedLoadOffersTryAgainAndKeepsTheReview)
{
    rig.screen.service().failNext("GET", qm::reviewtest::kQuestion,
                                  Failure::status(500, "BOOM", "Down for a moment."));
    openAt(2);
    ASSERT_TRUE(rig.screen.waitFor("review-retry"));
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-load-error")), QStringLiteral("Down for a moment."));
    EXPECT_TRUE(rig.review->device().has_value());
    rig.screen.shotSet(QStringLiteral("review/session-error"));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-retry")));
    ASSERT_TRUE(waitForQuestion(2));
}

TEST_F(ReviewSessionScreen, WhenTheServerSaysTheReviewIsGoneTheEndedPaneReplacesEverything)
{
    openAt(1);
    ASSERT_TRUE(waitForQuestion(1));
    rig.screen.service().failAlways("GET", qm::reviewtest::kQuestion,
                                    Failure::status(404, "REVIEW_ENDED", "Ended."));
    ASSERT_TRUE(pressKey(Qt::Key_Right));
    ASSERT_TRUE(rig.screen.waitFor("review-ended"));
    EXPECT_FALSE(rig.screen.find(QStringLiteral("review-option-A")));
    EXPECT_FALSE(rig.review->device().has_value());
    EXPECT_EQ(rig.screen.text(QStringLiteral("review-back-to-login")), QStringLiteral("Back to log in"));
    const std::size_t asked = rig.requestsTo("GET", qm::reviewtest::kQuestion);
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Left);
    rig.screen.settle();
    EXPECT_EQ(rig.requestsTo("GET", qm::reviewtest::kQuestion), asked);
    rig.screen.shotSet(QStringLiteral("review/session-ended"));
    rig.screen.shot(QStringLiteral("review/session-ended-dark-1920x1080"),
                                   {.brightness = qm::Brightness::dark, .size = QSize(1920, 1080)});
    rig.screen.service().clearFailures();

    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-another-code")));
    EXPECT_TRUE(rig.waitForPath(qm::Routes::review));
}

TEST_F(ReviewSessionScreen, TheScreenEndsByItselfAtTheReviewsExpiryWithoutARequest)
{
    rig.storeJoined(1, 5, std::chrono::seconds(90));
    ASSERT_TRUE(rig.screen.open(qm::Routes::reviewSession));
    ASSERT_TRUE(waitForQuestion(1));
    rig.screen.service().clearRequests();
    rig.clock.advance(std::chrono::seconds(91));
    ASSERT_TRUE(rig.screen.waitFor("review-ended"));
    EXPECT_FALSE(rig.session()->question.peek().has_value());
    EXPECT_TRUE(rig.screen.service().requests().empty());
}

TEST_F(ReviewSessionScreen, LeavingAsksFirstAndGoesEvenWhenTheRecordCannotBeRemoved)
{
    *rig.leaveAnswer = false;
    openAt(1);
    ASSERT_TRUE(waitForQuestion(1));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-leave")));
    rig.screen.settle();
    EXPECT_EQ(rig.currentPath(), qm::Routes::reviewSession);
    EXPECT_TRUE(rig.review->device().has_value());

    *rig.leaveAnswer = true;
    // The box's folder turns into a plain file: nothing can be written there any more.
    const QString where = rig.folder.path();
    ASSERT_TRUE(QDir(where).removeRecursively());
    QFile blocker(where);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-leave")));
    EXPECT_TRUE(rig.waitForPath(qm::Routes::login));
    QFile::remove(where);
}

TEST_F(ReviewSessionScreen, LeavingASignedInDeviceGoesHome)
{
    *rig.signedIn = true;
    openAt(1);
    ASSERT_TRUE(waitForQuestion(1));
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-leave")));
    ASSERT_TRUE(rig.waitForPath(qm::Routes::homeFeed));
    EXPECT_FALSE(rig.review->device().has_value());
}

TEST_F(ReviewSessionScreen, WithoutAJoinedReviewThePageGoesToTheCodePage)
{
    ASSERT_TRUE(rig.screen.open(qm::Routes::reviewSession));
    EXPECT_TRUE(rig.waitForPath(qm::Routes::review));
}

TEST_F(ReviewSessionScreen, AQuestionsFigureIsDrawnAgainOnEveryRedrawFromOneDownload)
{
    openAt(5);
    ASSERT_TRUE(waitForQuestion(5));
    ASSERT_TRUE(leafDrawn());
    // A change of theme draws the question again with new figures: the memory serves them.
    rig.screen.shot(QStringLiteral("review/projector-figure-redrawn-dark-1920x1080"),
                                   {.brightness = qm::Brightness::dark, .size = QSize(1920, 1080)});
    EXPECT_TRUE(leafDrawn()) << "after a redraw";
    // Away and back.
    rig.session()->previous();
    ASSERT_TRUE(waitForQuestion(4));
    rig.session()->next();
    ASSERT_TRUE(waitForQuestion(5));
    EXPECT_TRUE(leafDrawn()) << "after coming back";
    // The answer shown keeps the figure on screen.
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-show-answer")));
    ASSERT_TRUE(rig.screen.waitFor("review-lists"));
    EXPECT_TRUE(leafDrawn()) << "after the reveal";
    EXPECT_EQ(rig.screen.service().requestsTo("GET", kLeafFile).size(), 1u);
}

TEST_F(ReviewSessionScreen, TheListsStandBesideTheQuestionFrom960AndTheBarAndFooterNarrowBelow720)
{
    openAt(1);
    ASSERT_TRUE(waitForQuestion(1));
    auto* view = rig.screen.find<qm::ReviewSessionView>(QStringLiteral("review-session-view"));
    ASSERT_NE(view, nullptr);
    // Nothing revealed yet: the hint and "Show the answer" never hold the page wide; the lines
    // wrap, the button stays whole, and below 720 the footer turns narrow.
    for (const int width : {760, 719}) {
        rig.screen.window().resize(width, 900);
        rig.screen.settle();
        rig.screen.settle();
        EXPECT_EQ(view->width(), width);
        const bool wide = width >= 720;
        EXPECT_EQ(rig.screen.find(QStringLiteral("review-footer-wide")) != nullptr, wide) << width;
        EXPECT_EQ(rig.screen.find(QStringLiteral("review-footer-narrow")) != nullptr, !wide) << width;
        auto* show = rig.screen.find<qm::QMButton>(QStringLiteral("review-show-answer"));
        ASSERT_NE(show, nullptr) << width;
        EXPECT_GE(show->width(), show->sizeHint().width()) << width;
    }
    rig.screen.window().resize(1280, 900);
    rig.screen.settle();
    ASSERT_TRUE(rig.screen.click(QStringLiteral("review-show-answer")));
    ASSERT_TRUE(rig.screen.waitFor("review-lists"));
    struct Case
    {
        int width;
        bool beside, wide;
    };
    for (const Case& c : std::vector<Case>{{1920, true, true},
                                           {960, true, true},
                                           {959, false, true},
                                           {720, false, true},
                                           {719, false, false},
                                           {600, false, false}}) {
        rig.screen.window().resize(c.width, 900);
        rig.screen.settle();
        rig.screen.settle();
        EXPECT_EQ(view->listsBeside(), c.beside) << c.width;
        auto* lists = rig.screen.find(QStringLiteral("review-lists"));
        ASSERT_NE(lists, nullptr) << c.width;
        auto* stem = rig.screen.find(QStringLiteral("review-stem-1"));
        ASSERT_NE(stem, nullptr);
        const QPoint listsAt = lists->mapTo(view, QPoint(0, 0));
        const QPoint stemAt = stem->mapTo(view, QPoint(0, 0));
        if (c.beside)
            EXPECT_GT(listsAt.x(), stemAt.x() + stem->width() - 1) << c.width;
        else
            EXPECT_GT(listsAt.y(), stemAt.y()) << c.width;
        EXPECT_EQ(rig.screen.find(QStringLiteral("review-footer-wide")) != nullptr, c.wide) << c.width;
        EXPECT_EQ(rig.screen.find(QStringLiteral("review-sat")) != nullptr, c.wide) << c.width;
    }
}

TEST_F(ReviewSessionScreen, ShotsOfTheProjectorAsAClassSeesIt)
{
    const QSize projector(1920, 1080);
    for (const auto brightness : {qm::Brightness::light, qm::Brightness::dark}) {
        const QString theme =
            brightness == qm::Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
        rig.screen.service().clearRequests();
        openAt(4);
        ASSERT_TRUE(waitForQuestion(4));
        rig.screen.settle();
        rig.screen.shot(QStringLiteral("review/projector-question-passage-") + theme +
                                       QStringLiteral("-1920x1080"),
                                                      {.brightness = brightness, .size = projector});
        rig.session()->load(1);
        ASSERT_TRUE(waitForQuestion(1));
        tap("C");
        ASSERT_TRUE(rig.screen.waitUntil([&] { return markOf("C") == ReviewOptionMark::wrong; }));
        ASSERT_TRUE(rig.screen.waitForAnimations()); // the wrong option's shake
        rig.screen.shot(QStringLiteral("review/projector-wrong-") + theme +
                                       QStringLiteral("-1920x1080"),
                                                      {.brightness = brightness, .size = projector});
        tap("A");
        ASSERT_TRUE(rig.screen.waitFor("review-lists"));
        ASSERT_TRUE(rig.screen.waitFor("review-student-s17"));
        rig.screen.click(QStringLiteral("review-student-s17"));
        rig.screen.settle();
        ASSERT_TRUE(rig.screen.waitForAnimations());
        rig.screen.shot(QStringLiteral("review/projector-lists-") + theme +
                                       QStringLiteral("-1920x1080"),
                                                      {.brightness = brightness, .size = projector});
        rig.screen.shot(QStringLiteral("review/projector-lists-") + theme +
                                       QStringLiteral("-600x900"),
                                                      {.brightness = brightness, .size = QSize(600, 900)});
        rig.session()->load(5);
        ASSERT_TRUE(waitForQuestion(5));
        ASSERT_TRUE(leafDrawn());
        rig.screen.shot(QStringLiteral("review/projector-figure-") + theme +
                                       QStringLiteral("-1920x1080"),
                                                      {.brightness = brightness, .size = projector});
        rig.session()->load(3);
        ASSERT_TRUE(waitForQuestion(3));
        ASSERT_TRUE(rig.screen.click(QStringLiteral("review-show-answer")));
        ASSERT_TRUE(rig.screen.waitFor("review-lists"));
        rig.screen.settle();
        rig.screen.shot(QStringLiteral("review/projector-open-answer-") + theme +
                                       QStringLiteral("-1920x1080"),
                                                      {.brightness = brightness, .size = projector});
        rig.screen.shot(QStringLiteral("review/projector-open-answer-") + theme +
                                       QStringLiteral("-1280x720"),
                                                      {.brightness = brightness, .size = QSize(1280, 720)});
    }
}

} // namespace

// A projector window narrowed from wide reaches the narrow layout in every state: the wide bar
// and footer never hold it at their own width.
TEST_F(ReviewSessionScreen, AWindowNarrowedFromWideTakesTheNarrowLayoutInEveryState)
{
    auto narrowed = [&](const char* state) {
        rig.screen.window().resize(1280, 720);
        rig.screen.settle();
        rig.screen.window().resize(600, 900);
        rig.screen.settle();
        EXPECT_EQ(rig.screen.window().width(), 600) << state;
        auto* view = rig.screen.find(QStringLiteral("review-session-view"));
        ASSERT_NE(view, nullptr) << state;
        EXPECT_LE(view->width(), 600) << state;
    };
    auto narrowFooter = [&](const char* state) {
        narrowed(state);
        EXPECT_TRUE(rig.screen.waitUntil([&] {
            return rig.screen.find(QStringLiteral("review-footer-narrow")) &&
                   !rig.screen.find(QStringLiteral("review-footer-wide"));
        })) << state;
    };
    openAt(1);
    ASSERT_TRUE(waitForQuestion(1));
    narrowFooter("a question");
    tap("B");
    ASSERT_TRUE(rig.screen.waitUntil([&] { return markOf("B") == ReviewOptionMark::wrong; }));
    narrowFooter("a wrong check");
    tap("A");
    ASSERT_TRUE(rig.screen.waitFor("review-lists"));
    narrowFooter("revealed");

    rig.screen.service().failNext("GET", qm::reviewtest::kQuestion,
                                  Failure::status(500, "BOOM", "Down for a moment."));
    rig.session()->retry();
    ASSERT_TRUE(rig.screen.waitUntil(
        [&] { return rig.session()->error.peek().has_value() && !rig.session()->loading.peek(); }));
    narrowFooter("a failed load");

    rig.screen.service().failAlways("GET", qm::reviewtest::kQuestion,
                                    Failure::status(404, "REVIEW_ENDED", "Ended."));
    rig.session()->retry();
    ASSERT_TRUE(rig.screen.waitFor("review-ended"));
    narrowed("ended");
    rig.screen.service().clearFailures();
}
