// The compose screen over the demo: a paste's road (a saved passage's questions sent with its id
// at places 0 and 1, a skipped passage's question alone), a written question in a passage of
// three at places 3 then 4, the paste box's failures, the similar questions, the markup toolbar,
// one POST per press, and a failed save that keeps everything written.
#include "app/features/question_bank/controllers/question_compose_controller.h"
#include "app/features/question_bank/question_labels.h"
#include "question_bank_rig.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdlib>

namespace qm::test {

namespace {

const QString kCompose = QStringLiteral("/home/space/space-phy-ss2/course/course-mech/questions/new");

QString pasteWithTwoPassages()
{
    return QStringLiteral(
        "Read the passage below about a cyclist on a straight road and answer the two questions after it.\n"
        "1. How far does the cyclist go in 10 s at 5 m/s?\nA. 5 m\nB. 15 m\nC. 50 m\nD. 500 m\nAnswer: C\n"
        "Topic: kinematics \n"
        "2. What is the cyclist's average speed over the trip?\nA. 2 m/s\nB. 5 m/s\nC. 10 m/s\nD. 50 m/s\n"
        "Answer: B\nTopic: Kinematics\n"
        "3. This comprehension passage describes a lift that moves up a tall building at a steady rate.\n"
        "4. Which force balances the lift's weight?\nA. Tension\nB. Friction\nC. Drag\nD. Lift\nAnswer: A\n"
        "Topic: Forces and Newton's laws\n");
}

// Whether the widget paints some pixel close to `color` (an icon's strokes, smoothed at their
// edges, are painted in it).
bool paintsIn(QWidget* widget, const QColor& color)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (std::abs(seen.red() - color.red()) + std::abs(seen.green() - color.green()) +
                    std::abs(seen.blue() - color.blue()) <=
                36)
                return true;
        }
    return false;
}

} // namespace

class QuestionBankCompose : public QuestionBankScreens
{
protected:
    QuestionComposeController* controller()
    {
        return screen.registry().find<QuestionComposeController>().get();
    }
    bool openCompose()
    {
        if (!screen.open(kCompose)) return false;
        return screen.waitUntil([&] { return controller() && !controller()->modules.peek().empty(); }) &&
               screen.waitFor("compose-paste-open") != nullptr;
    }
    bool paste(const QString& text)
    {
        if (!screen.click("compose-paste-open")) return false;
        auto* field = screen.waitFor<QPlainTextEdit>("compose-paste-input");
        if (!field) return false;
        field->setPlainText(text);
        return screen.click("compose-paste-read");
    }
    bool pressAndWait(const QString& button, const std::function<bool()>& then)
    {
        return screen.waitForEnabled(button) && screen.click(button) && screen.waitUntil(then);
    }
};

TEST_F(QuestionBankCompose, APasteSavesItsPassageAndAttachesTheQuestionsInOrder)
{
    ASSERT_TRUE(openCompose());
    ASSERT_TRUE(paste(pasteWithTwoPassages()));
    auto* c = controller();
    ASSERT_TRUE(screen.waitFor("compose-queue"));
    EXPECT_EQ(screen.text("compose-queue-label"), QStringLiteral("Reviewing 1 of 5"));
    ASSERT_TRUE(screen.waitFor("compose-save-passage"));
    EXPECT_EQ(screen.text("compose-blocker"),
              QStringLiteral("This is a passage, not a question — save it as a passage."));
    bankShots("compose-review-passage");

    ASSERT_TRUE(pressAndWait("compose-save-passage",
                             [&] { return c->queueIndex.peek() == 1 && c->moduleId.peek().has_value(); }));
    // The topic line in lower case with a trailing space found its module.
    EXPECT_EQ(c->moduleId.peek(), QStringLiteral("topic-motion"));
    ASSERT_TRUE(screen.waitFor("compose-queue-attached"));
    // Its link mark in the green of its line.
    auto* link = screen.find("compose-queue-attached-icon");
    ASSERT_TRUE(link);
    EXPECT_TRUE(paintsIn(link, questionGreen(activeTheme())));
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.text("compose-passage-position") == QStringLiteral("Question 1 of this passage");
    }));
    bankShots("compose-review-attached");
    ASSERT_TRUE(pressAndWait("compose-save", [&] { return c->queueIndex.peek() == 2; }));
    ASSERT_TRUE(pressAndWait("compose-save", [&] { return c->queueIndex.peek() == 3; }));
    // The second passage is skipped: its question says so and saves on its own.
    ASSERT_TRUE(pressAndWait("compose-queue-skip", [&] { return screen.find("compose-queue-skipped") != nullptr; }));
    bankShots("compose-review-skipped-passage");
    ASSERT_TRUE(screen.waitUntil([&] { return c->moduleId.peek() == QStringLiteral("topic-forces"); }));
    ASSERT_TRUE(pressAndWait("compose-save", [&] { return c->queueIndex.peek() == -1; }));
    ASSERT_TRUE(screen.waitFor("compose-paste-open")); // a fresh, closed box

    const auto passages = bodiesTo("POST", "/api/v1/stimuli");
    ASSERT_EQ(passages.size(), 1u);
    EXPECT_TRUE(passages[0].value("content").toString().startsWith(QStringLiteral("Read the passage below")));
    const auto questions = bodiesTo("POST", "/api/v1/questions");
    ASSERT_EQ(questions.size(), 3u);
    const QString sent0 = questions[0].value("stimulusId").toString();
    EXPECT_TRUE(sent0.startsWith(QStringLiteral("stim-new-")));
    EXPECT_EQ(questions[1].value("stimulusId").toString(), sent0);
    EXPECT_EQ(questions[0].value("stimulusPosition").toInt(-1), 0);
    EXPECT_EQ(questions[1].value("stimulusPosition").toInt(-1), 1);
    EXPECT_EQ(questions[0].value("stem").toString(),
              QStringLiteral("How far does the cyclist go in 10 s at 5 m/s?"));
    const auto options = questions[0].value("options").toArray();
    ASSERT_EQ(options.size(), 4);
    EXPECT_TRUE(options[2].toObject().value("correct").toBool());
    EXPECT_FALSE(options[0].toObject().value("correct").toBool());
    EXPECT_FALSE(questions[0].contains("explanation"));
    EXPECT_FALSE(questions[0].value("proposeToLibrary").toBool()); // not a library course
    EXPECT_FALSE(questions[0].contains("difficulty"));
    EXPECT_FALSE(questions[2].contains("stimulusId"));
    EXPECT_FALSE(questions[2].contains("stimulusPosition"));
    EXPECT_EQ(questions[2].value("moduleId").toString(), QStringLiteral("topic-forces"));
    EXPECT_FALSE(questions[2].contains("subtopicId"));
}

TEST_F(QuestionBankCompose, AWrittenQuestionFollowsTheQuestionsAlreadyInItsPassage)
{
    ASSERT_TRUE(openCompose());
    auto* c = controller();
    ASSERT_TRUE(screen.waitUntil([&] { return c->passages.peek().size() >= 2; }));
    c->launch(c->choosePassage(QStringLiteral("stim-ramp")));
    ASSERT_TRUE(screen.waitFor("compose-passage-fold"));
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.text("compose-passage-position") == QStringLiteral("Question 4 of this passage");
    }));
    auto write = [&](const QString& stem) {
        c->selectTarget(ComposeTarget::stem);
        c->setCurrentText(stem);
        for (int i = 0; i < 4; ++i) {
            c->selectTarget(ComposeTarget(int(ComposeTarget::optionA) + i));
            c->setCurrentText(QStringLiteral("%1 N").arg((i + 1) * 100));
        }
        c->selectTarget(ComposeTarget::explanation);
        c->setCurrentText(QStringLiteral("   "));
        c->markCorrect(1);
        c->launch(c->selectModule(QStringLiteral("topic-forces")));
    };
    write(QStringLiteral("What force pushes the crate up the ramp?"));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->blocker.peek(); }));
    bankShots("compose-writing-in-passage");
    const auto before = screen.service().requestsTo("POST", "/api/v1/questions").size();
    // Two presses while the first is being sent make one request.
    c->launch(c->save());
    c->launch(c->save());
    ASSERT_TRUE(screen.waitUntil([&] { return !c->saving.peek() && c->stem.peek().isEmpty(); }));
    write(QStringLiteral("What is the crate's weight on the ramp?"));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->blocker.peek(); }));
    c->launch(c->save());
    ASSERT_TRUE(screen.waitUntil([&] { return !c->saving.peek() && c->stem.peek().isEmpty(); }));
    const auto questions = bodiesTo("POST", "/api/v1/questions");
    ASSERT_EQ(questions.size(), before + 2);
    EXPECT_EQ(questions[before].value("stimulusId").toString(), QStringLiteral("stim-ramp"));
    EXPECT_EQ(questions[before].value("stimulusPosition").toInt(-1), 3);
    EXPECT_EQ(questions[before + 1].value("stimulusPosition").toInt(-1), 4);
    EXPECT_FALSE(questions[before].contains("explanation")); // only spaces
}

TEST_F(QuestionBankCompose, APasteOfFailuresOnlyKeepsTheBoxOpenWithTheReasons)
{
    ASSERT_TRUE(openCompose());
    const QString longBlock = QStringLiteral("word\tword\n") + QString(100, u'z');
    ASSERT_TRUE(paste(QStringLiteral("What is 2+2?\nA. 3\nB. 4\nD. 5\nC. 6\n\n") + longBlock));
    ASSERT_TRUE(screen.waitFor("compose-failures"));
    EXPECT_EQ(noticeText(),
              QStringLiteral("None of that could be read as a question. See what failed below."));
    EXPECT_TRUE(screen.find("compose-paste-card"));
    EXPECT_EQ(screen.text("compose-failures-title"), QStringLiteral("Could not read 2:"));
    EXPECT_EQ(screen.text("compose-failure-0"),
              QStringLiteral("• What is 2+2? A. 3 B. 4 D. 5 C. 6  (found some options but not four (A-D))"));
    EXPECT_EQ(screen.text("compose-failure-1"),
              QStringLiteral("• word word ") + QString(80, u'z') +
                             QStringLiteral("…  (no A. B. C. D. options found)"));
    // The notice stands clear of the boxes one writes in, once the failures have taken their
    // room, in a wide and a narrow window.
    const auto clearOfTheBoxes = [&] {
        QWidget* notice = screen.navigator().overlays()->noticeWidget();
        if (!notice || !notice->isVisible()) return false;
        const QRect shown(notice->mapTo(&screen.window(), QPoint()), notice->size());
        for (const char* box : {"compose-editor", "compose-paste-input"}) {
            const QWidget* w = screen.find(QString::fromLatin1(box));
            if (!w) return false;
            const QRect placed(w->mapTo(&screen.window(), QPoint()), w->size());
            if (shown.intersects(placed.intersected(screen.window().rect()))) return false;
        }
        return true;
    };
    for (QSize size : {ScreenHarness::kWideSize, ScreenHarness::kNarrowSize}) {
        screen.window().resize(size);
        EXPECT_TRUE(screen.waitUntil(clearOfTheBoxes)) << size.width();
    }
    screen.window().resize(ScreenHarness::kWideSize);
    bankShots("compose-paste-failures");
}

TEST_F(QuestionBankCompose, ToolbarSimilarQuestionsAndTheAnswerPicker)
{
    ASSERT_TRUE(openCompose());
    auto* c = controller();
    auto* editor = screen.find<QPlainTextEdit>("compose-editor");
    ASSERT_TRUE(editor);
    ASSERT_TRUE(screen.type("compose-editor", QStringLiteral("Average speed is ")));
    ASSERT_TRUE(screen.click("compose-insert-Maths"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return editor->toPlainText() == QStringLiteral("Average speed is $x$"); }));
    EXPECT_EQ(editor->textCursor().position(), int(QStringLiteral("Average speed is $x").size()));
    // Leaving the question field asks for similar questions.
    ASSERT_TRUE(screen.click("compose-part-A"));
    ASSERT_TRUE(screen.waitFor("compose-similar"));
    // The card's lines follow the answer a turn after the card shows.
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.text("compose-similar-title") == QStringLiteral("This looks like one already here");
    }));
    // Its copy mark in the amber of its heading.
    auto* copy = screen.waitFor("compose-similar-icon");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(paintsIn(copy, questionAmber(activeTheme())));
    EXPECT_EQ(c->target.peek(), ComposeTarget::optionA);
    EXPECT_EQ(screen.text("compose-blocker"), QStringLiteral("Fill in all four options."));
    EXPECT_EQ(screen.text("compose-answer-rule"),
              QStringLiteral("Exactly one. The server refuses a question with none or several."));
    EXPECT_FALSE(screen.find("compose-save")->isEnabled());
    EXPECT_FALSE(screen.find("compose-library")); // not a library course
    bankShots("compose-writing");
}

TEST_F(QuestionBankCompose, MarksAndEmptyOptionsReadInTheirOwnColours)
{
    ASSERT_TRUE(openCompose());
    auto* c = controller();
    // The correct-answer rows: an empty option's " — empty" in the secondary text colour.
    const auto titleOf = [&](int i) {
        auto* row = screen.find(QStringLiteral("compose-correct-%1").arg(i));
        return row ? row->findChild<QMLabel*>() : nullptr;
    };
    const QColor secondary = QMTagColorsOf::secondaryText(activeTheme());
    ASSERT_TRUE(titleOf(0));
    EXPECT_EQ(titleOf(0)->text(), QStringLiteral("A — empty"));
    EXPECT_EQ(titleOf(0)->currentStyle().color, secondary);
    c->selectTarget(ComposeTarget::optionA);
    c->setCurrentText(QStringLiteral("Newton's first law"));
    ASSERT_TRUE(screen.waitUntil([&] { return titleOf(0)->text().startsWith(QStringLiteral("A.  ")); }));
    EXPECT_NE(titleOf(0)->currentStyle().color, secondary);
    EXPECT_EQ(titleOf(1)->currentStyle().color, secondary);
}

TEST_F(QuestionBankCompose, AFailedSaveKeepsWhatWasWrittenAndShowsTheError)
{
    ASSERT_TRUE(openCompose());
    auto* c = controller();
    c->setCurrentText(QStringLiteral("Which law explains inertia?"));
    for (int i = 0; i < 4; ++i) {
        c->selectTarget(ComposeTarget(int(ComposeTarget::optionA) + i));
        c->setCurrentText(QStringLiteral("Law %1").arg(i + 1));
    }
    c->markCorrect(0);
    c->launch(c->selectModule(QStringLiteral("topic-forces")));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->subtopics.peek().empty(); }));
    screen.service().failNext("POST", "/api/v1/questions", Failure::status(500, "BOOM", "The bank is down."));
    ASSERT_TRUE(screen.click("compose-save"));
    ASSERT_TRUE(screen.waitFor("compose-error"));
    EXPECT_EQ(c->stem.peek(), QStringLiteral("Which law explains inertia?"));
    EXPECT_EQ(c->correctIndex.peek(), 0);
    EXPECT_EQ(c->moduleId.peek(), QStringLiteral("topic-forces"));
    EXPECT_TRUE(screen.find("compose-save")->isEnabled());
}

} // namespace qm::test
