// The two layouts on the real player page: section headers (once in the scrolling list, over
// every question one at a time, the short-section warning), the passage panel (none for an
// empty passage, the cloze range in its heading, folding that lasts, the gap brought into
// sight), the passage markers, and the questions on screen reported as the list scrolls.
// Shots of each layout with a passage, a cloze question, a figure and math under shots/player/.
#include "player_screen_rig.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/features/player/question/passage_card.h"
#include "app/features/player/question/question_card.h"
#include "app/features/player/question/question_layouts.h"
#include "mascot/reduced_motion.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace qm::playerview {
namespace {

int visibleCount(QWidget* page, const QString& name)
{
    int count = 0;
    if (!page) return 0;
    for (QWidget* w : page->findChildren<QWidget*>(name))
        if (w->isVisible()) ++count;
    return count;
}

class QuestionLayoutsTest : public PlayerScreen
{
public:
    // A two-line passage in `layout`: the passage area is as tall as its text, not the limit.
    void expectShortPassageFits(PlayerLayout layout, const QString& id)
    {
        const QString two =
            QStringLiteral("Lava is molten rock that reaches the surface.\n\nIt cools into basalt.");
        serve(id, QJsonArray{inPassage(choiceQuestion("v1", 0), "s-short", "Volcanoes", two),
                             inPassage(choiceQuestion("v2", 1), "s-short", "Volcanoes", two)});
        qm::dbtest::finish(preferences->setLayout(layout));
        ASSERT_TRUE(openPlayer(id));
        auto* scroll = screen.waitFor<PassageScroll>(QStringLiteral("passage-scroll"));
        ASSERT_TRUE(scroll);
        auto* panel = screen.find<PassagePanel>(PassagePanel::key);
        ASSERT_TRUE(panel);
        screen.settle();
        const int text = scroll->view()->height();
        ASSERT_GT(text, 0);
        // Laid out to the text: no room left empty below it, and nothing to scroll.
        EXPECT_TRUE(screen.waitUntil([&] { return scroll->viewport()->height() <= text + 2; }))
            << "viewport " << scroll->viewport()->height() << " text " << text;
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        EXPECT_LT(scroll->height(), PassagePanel::bodyLimitFor(panel->limit()));
        screen.shotSet(QStringLiteral("player/passage-short-") + id);
    }

protected:
    void SetUp() override
    {
        PlayerScreen::SetUp();
        setPlatformReducedMotion(true);
    }
    void TearDown() override
    {
        setPlatformReducedMotion(std::nullopt);
        PlayerScreen::TearDown();
    }
};

TEST_F(QuestionLayoutsTest, SectionHeadersOnceWhenScrollingAndOverEveryQuestionOneAtATime)
{
    QJsonArray sections = showcaseSections();
    QJsonObject third = section(2, QStringLiteral("Extra"), 5, 5);
    third.remove("lastPosition"); // covers nothing
    sections.append(third);
    QJsonArray questions = showcaseQuestions();
    questions.append(choiceQuestion(QStringLiteral("x1"), 5));
    serve(QStringLiteral("sec"), questions, sections);
    ASSERT_TRUE(openPlayer(QStringLiteral("sec")));
    ASSERT_TRUE(screen.waitFor("continuous-questions"));
    auto* reading = screen.find<SectionHeader>(QStringLiteral("section-header-1"));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->title(), QString::fromUtf8("SECTION B \u2014 Reading"));
    EXPECT_EQ(reading->subLine(), QString::fromUtf8("Questions 3\u20135 \u00B7 1 mark each"));
    EXPECT_TRUE(reading->showsWarning());
    auto* maths = screen.find<SectionHeader>(QStringLiteral("section-header-0"));
    ASSERT_TRUE(maths);
    EXPECT_FALSE(maths->showsWarning()); // no counts given
    // The page opens on the first question with its section's heading whole in sight.
    screen.settle();
    auto* layout = screen.find<ContinuousQuestionsLayout>(QStringLiteral("continuous-questions"));
    ASSERT_TRUE(layout);
    EXPECT_GE(maths->mapTo(layout->scrollArea()->viewport(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(visibleCount(screen.page(), "section-header-1"), 1);
    // A section without a last position still starts where it starts, titled with its letter.
    auto* extra = screen.find<SectionHeader>(QStringLiteral("section-header-2"));
    ASSERT_TRUE(extra);
    EXPECT_TRUE(extra->title().startsWith("SECTION C"));

    qm::dbtest::finish(preferences->setLayout(PlayerLayout::oneAtATime));
    controller("sec")->setLayout(PlayerLayout::oneAtATime);
    screen.settle();
    controller("sec")->goTo(3);
    screen.settle();
    EXPECT_TRUE(screen.find("section-header-1"));
    controller("sec")->goTo(4);
    screen.settle();
    EXPECT_TRUE(screen.find("section-header-1"));
    controller("sec")->goTo(5); // covered by no section: no header
    screen.settle();
    EXPECT_FALSE(screen.find("section-header-2"));
    EXPECT_FALSE(screen.find("section-header-1"));
}

TEST_F(QuestionLayoutsTest, ThePassagePanelShowsTheCurrentPassage)
{
    QJsonArray questions{
        choiceQuestion("a", 0), inPassage(choiceQuestion("b", 1), "s-empty", "Nothing", QString()),
        inPassage(choiceQuestion("c", 2), "s-one", "Volcanoes", "Lava is molten rock."),
        inPassage(choiceQuestion("d", 3), "s-cloze", QString(), "It was (1) ___ and (2) ___.", 1),
        inPassage(choiceQuestion("e", 4), "s-cloze", QString(), "It was (1) ___ and (2) ___.", 2)};
    serve(QStringLiteral("pas"), questions);
    qm::dbtest::finish(preferences->setLayout(PlayerLayout::oneAtATime));
    ASSERT_TRUE(openPlayer(QStringLiteral("pas")));
    auto c = controller("pas");
    ASSERT_TRUE(screen.waitFor("single-question"));
    EXPECT_FALSE(screen.find(PassagePanel::key)); // a stand-alone question

    c->goTo(1);
    screen.settle();
    EXPECT_FALSE(screen.find(PassagePanel::key)); // an empty passage shows no panel

    c->goTo(2);
    screen.settle();
    auto* card = screen.find<PassageCard>(QStringLiteral("passage-card"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->heading(), QString::fromUtf8("Volcanoes \u00B7 1 question"));
    EXPECT_EQ(card->header()->accessibleName(), "Hide Volcanoes");

    c->goTo(3);
    screen.settle();
    EXPECT_EQ(card->heading(), QString::fromUtf8("Passage \u00B7 Questions 4\u20135"));
    EXPECT_TRUE(card->expanded()); // never folded: open
    ASSERT_TRUE(screen.click("passage-header"));
    EXPECT_FALSE(card->expanded());
    EXPECT_EQ(card->header()->accessibleName(), "Show Passage");
    EXPECT_FALSE(screen.find("passage-scroll"));
    c->goTo(4);
    screen.settle();
    EXPECT_FALSE(card->expanded()); // folded stays folded within the passage
    ASSERT_TRUE(screen.press("passage-header", Qt::Key_Space));
    EXPECT_TRUE(card->expanded());
    EXPECT_EQ(card->scroll()->view()->clozeGap(), 2);
}

TEST_F(QuestionLayoutsTest, AShortPassageTakesItsOwnHeightOneAtATime)
{
    expectShortPassageFits(PlayerLayout::oneAtATime, QStringLiteral("short1"));
}

TEST_F(QuestionLayoutsTest, AShortPassageTakesItsOwnHeightInTheScrollingList)
{
    expectShortPassageFits(PlayerLayout::continuous, QStringLiteral("short2"));
}

TEST_F(QuestionLayoutsTest, TheHighlightedGapIsBroughtToThirtyPercentOfThePassageArea)
{
    QString text;
    for (int gap = 1; gap <= 6; ++gap)
        text += QStringLiteral("A long paragraph of reading that runs over several lines so that the passage needs "
                               "its own scroll area to be read, with more words after the words. Here comes (%1) ___ "
                               "in the middle of it all, and then the text goes on for a good while longer.\n\n")
                .arg(gap);
    QJsonArray questions;
    for (int i = 0; i < 6; ++i)
        questions.append(inPassage(choiceQuestion(QStringLiteral("g%1").arg(i + 1), i), "s-long", "Long read",
                                                  text, i + 1));
    serve(QStringLiteral("gap"), questions);
    qm::dbtest::finish(preferences->setLayout(PlayerLayout::oneAtATime));
    ASSERT_TRUE(openPlayer(QStringLiteral("gap")));
    auto* scroll = screen.waitFor<PassageScroll>(QStringLiteral("passage-scroll"));
    ASSERT_TRUE(scroll);
    controller("gap")->goTo(5);
    screen.settle();
    ASSERT_TRUE(screen.waitUntil([&] { return scroll->verticalScrollBar()->value() > 0; }));
    const std::optional<int> target = scroll->gapTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), *target);
    // The gap sits at 30 % of the area (unless the end of the text stops the scroll).
    const QRect gap = scroll->view()->gapRect(PassageScroll::gapKey);
    const int gapInArea = scroll->view()->mapTo(scroll->viewport(), gap.topLeft()).y();
    if (*target < scroll->verticalScrollBar()->maximum()) {
        EXPECT_NEAR(gapInArea, scroll->viewport()->height() * PassageScroll::gapAt, 2);
    }
    // The page's own scroll did not move.
    auto* questionsScroll = screen.find<QScrollArea>(QStringLiteral("questions-scroll"));
    ASSERT_TRUE(questionsScroll);
    EXPECT_EQ(questionsScroll->verticalScrollBar()->value(), 0);
}

TEST_F(QuestionLayoutsTest, MarkersAndTheVisiblePassageInTheScrollingList)
{
    QJsonArray questions;
    for (int i = 0; i < 3; ++i)
        questions.append(inPassage(choiceQuestion(QStringLiteral("p%1").arg(i + 1), i), "s-first",
                                                  "First story", "Once upon a time."));
    for (int i = 3; i < 9; ++i)
        questions.append(choiceQuestion(QStringLiteral("q%1").arg(i + 1), i));
    questions.append(inPassage(choiceQuestion("z", 9), "s-second", QString(), "The second text."));
    serve(QStringLiteral("mark"), questions);
    ASSERT_TRUE(openPlayer(QStringLiteral("mark")));
    auto c = controller("mark");
    ASSERT_TRUE(screen.waitFor("passage-marker-0"));
    auto* first = screen.find<PassageMarker>(QStringLiteral("passage-marker-0"));
    EXPECT_EQ(first->text(), QString::fromUtf8("Questions 1\u20133 are about First story"));
    EXPECT_FALSE(screen.find("passage-marker-1"));
    auto* second = screen.find<PassageMarker>(QStringLiteral("passage-marker-9"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(), "Question 10 is about the passage");

    ASSERT_TRUE(screen.waitUntil([&] { return c->visiblePassageId.peek() == QStringLiteral("s-first"); }));
    auto* scroll = screen.find<QScrollArea>(QStringLiteral("questions-scroll"));
    ASSERT_TRUE(scroll);
    // The cards below the first screen come while the page is idle.
    auto* layout = screen.find<ContinuousQuestionsLayout>(QStringLiteral("continuous-questions"));
    ASSERT_TRUE(layout);
    ASSERT_TRUE(screen.waitUntil([&] { return layout->builtCount() == int(layout->cards().size()); }));
    // The middle: no question with a passage in sight.
    const auto cards = c->questionKeys();
    QWidget* sixth = scroll->widget()->findChild<QWidget*>(cards[5]);
    ASSERT_TRUE(sixth);
    scroll->verticalScrollBar()->setValue(sixth->mapTo(scroll->widget(), QPoint(0, 0)).y());
    screen.settle();
    bool anyPassage = false;
    for (int index : {0, 1, 2, 9}) {
        QWidget* card = scroll->widget()->findChild<QWidget*>(cards[std::size_t(index)]);
        const int y = card->mapTo(scroll->viewport(), QPoint(0, 0)).y();
        if (y < scroll->viewport()->height() && y + card->height() > 0) anyPassage = true;
    }
    if (!anyPassage) {
        EXPECT_EQ(c->visiblePassageId.peek(), std::nullopt);
    }
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ASSERT_TRUE(screen.waitUntil([&] { return c->visiblePassageId.peek() == QStringLiteral("s-second"); }));
    // "Show passage" opens the first story again, wherever the list stands.
    scroll->verticalScrollBar()->setValue(0);
    screen.settle();
    ASSERT_TRUE(screen.click("show-passage-0"));
    EXPECT_EQ(c->shownPassageId.peek(), QStringLiteral("s-first"));
}

TEST_F(QuestionLayoutsTest, AQuestionJumpedToNeverLiesUnderTheNextOnesPassage)
{
    // A plain question, then a group about a long passage, then plain ones again.
    QString story;
    for (int i = 0; i < 30; ++i)
        story += QStringLiteral("The river rose all night and the village watched the banks. ");
    QJsonArray questions{choiceQuestion("plain", 0, QStringLiteral("Which of these is a mammal?"))};
    for (int i = 1; i < 4; ++i)
        questions.append(
            inPassage(choiceQuestion(QStringLiteral("r%1").arg(i), i), "s-river", "The flood", story));
    for (int i = 4; i < 9; ++i)
        questions.append(choiceQuestion(QStringLiteral("after%1").arg(i), i));
    serve(QStringLiteral("jump"), questions);
    ASSERT_TRUE(openPlayer(QStringLiteral("jump")));
    auto c = controller("jump");
    auto* layout = screen.find<ContinuousQuestionsLayout>(QStringLiteral("continuous-questions"));
    ASSERT_TRUE(layout);
    auto* panel = layout->findChild<PassagePanel*>(PassagePanel::key); // shown or not
    ASSERT_TRUE(panel);
    QScrollBar* bar = layout->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(screen.waitUntil([&] { return layout->builtCount() == int(layout->cards().size()); }));
    // The student scrolls down, then jumps back to the first question from the strip.
    bar->setValue(bar->maximum());
    screen.settle();
    c->goTo(0);
    screen.settle();
    const auto inSight = layout->visibleQuestions();
    ASSERT_NE(std::find(inSight.begin(), inSight.end(), 1),
              inSight.end()); // the passage's first is in sight too
    QuestionCard* card = layout->cards()[0];
    ASSERT_TRUE(card);
    const int stemTop = card->stem()->mapTo(layout, QPoint(0, 0)).y();
    const int panelBottom = panel->isVisible() ? panel->geometry().bottom() : -1;
    EXPECT_GT(stemTop, panelBottom) << "the passage panel covers the stem";
    EXPECT_EQ(c->visiblePassageId.peek(), std::nullopt);
    screen.shotSet(QStringLiteral("player/jump-before-a-passage"));

    // A jump into the group: its passage shows, and the question stands below it.
    c->goTo(2);
    screen.settle();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_GT(layout->cards()[2]->stem()->mapTo(layout, QPoint(0, 0)).y(), panel->geometry().bottom());

    // Once the student scrolls, the questions in sight decide the passage again.
    c->goTo(0);
    screen.settle();
    bar->setValue(bar->value() + 1);
    ASSERT_TRUE(screen.waitUntil([&] { return c->visiblePassageId.peek() == QStringLiteral("s-river"); }));
}

TEST_F(QuestionLayoutsTest, CardsBeyondSightComeLaterAndAFarJumpBuildsItsCardWhereItStays)
{
    constexpr int count = 120;
    QJsonArray questions;
    for (int i = 0; i < count; ++i)
        questions.append(choiceQuestion(QStringLiteral("n%1").arg(i), i, QStringLiteral("Question %1: which of these holds, and why?").arg(i + 1)));
    serve(QStringLiteral("long"), questions);
    ASSERT_TRUE(openPlayer(QStringLiteral("long")));
    screen.settle(); // the page's own first scroll to the current question
    auto c = controller("long");
    auto* layout = screen.find<ContinuousQuestionsLayout>(QStringLiteral("continuous-questions"));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->cards().size(), std::size_t(count));
    // The first screen is there with the page; the end of the list is not built yet.
    EXPECT_TRUE(layout->cards()[0]);
    EXPECT_TRUE(layout->cards()[1]);
    EXPECT_LT(layout->builtCount(), count);
    EXPECT_FALSE(layout->cards()[count - 1]);

    // A jump far ahead builds that card at once and brings it into sight.
    constexpr int far = 100;
    auto* scroll = layout->scrollArea();
    EXPECT_FALSE(layout->cards()[far]);
    c->goTo(far);
    ASSERT_TRUE(layout->cards()[far]);
    screen.settle();
    QuestionCard* card = layout->cards()[far];
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), c->questionKeys()[far]);
    const auto shownAt = [&] { return card->mapTo(scroll->viewport(), QPoint(0, 0)).y(); };
    const int top = shownAt();
    EXPECT_GE(top, 0);
    EXPECT_LT(top, scroll->viewport()->height() / 2);
    const auto shown = layout->visibleQuestions();
    EXPECT_NE(std::find(shown.begin(), shown.end(), far), shown.end());
    EXPECT_TRUE(screen.find(QStringLiteral("option-n100-A")));

    // The rest is built while idle; what grows above the view does not move the card, at any turn
    // of the loop (a frame could show it there).
    int furthest = 0;
    ASSERT_TRUE(screen.waitUntil(
        [&] {
            furthest = std::max(furthest, std::abs(shownAt() - top));
            return layout->builtCount() == count;
        },
        20000));
    EXPECT_LE(furthest, 2);
    screen.settle();
    EXPECT_NEAR(shownAt(), top, 2);
    // Every card is a real one now, in order, each with its own key.
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(layout->cards()[std::size_t(i)]);
        EXPECT_EQ(layout->cards()[std::size_t(i)]->index(), i);
    }
    // Scrolling back to the top finds the first question where it began.
    c->goTo(0);
    screen.settle();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
}

TEST_F(QuestionLayoutsTest, ShotsOfBothLayouts)
{
    setPlatformReducedMotion(true);
    serve(QStringLiteral("show"), showcaseQuestions(), showcaseSections());
    ASSERT_TRUE(openPlayer(QStringLiteral("show")));
    auto c = controller("show");
    ASSERT_TRUE(screen.waitFor("continuous-questions"));
    ASSERT_TRUE(screen.click("option-m1-B"));
    screen.settle();
    screen.shotSet("player/layout-continuous-math");
    c->goTo(3);
    screen.settle();
    screen.shotSet("player/layout-continuous-passage");

    c->setLayout(PlayerLayout::oneAtATime);
    screen.settle();
    c->goTo(1);
    screen.settle();
    screen.shotSet("player/layout-single-figure");
    c->goTo(2);
    screen.settle();
    screen.shotSet("player/layout-single-cloze");
    c->toggleFlag(QStringLiteral("r2"));
    c->goTo(3);
    screen.settle();
    screen.shotSet("player/layout-single-cloze-typed");
}

} // namespace
} // namespace qm::playerview
