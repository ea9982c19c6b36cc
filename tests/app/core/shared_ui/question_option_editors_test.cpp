// The option editors of a multiple-choice question on their own: every row lettered, choosing the
// correct option marks it alone, two options cannot lose one, a removed correct option passes its
// mark on, and a fixed set of options keeps its rows and the letters the question gives them.
#include "app/core/shared_ui/question_option_editors.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qm::test {

namespace {

std::vector<EditableQuestionOption> optionsMarked(std::initializer_list<bool> correct)
{
    std::vector<EditableQuestionOption> options;
    int n = 0;
    for (bool c : correct) {
        options.push_back({QStringLiteral("o%1").arg(n), QStringLiteral("Option text %1").arg(n), c});
        ++n;
    }
    return options;
}

QMCheckRow* radioOf(QWidget& editors, int i)
{
    return editors.findChild<QMCheckRow*>(QStringLiteral("option-correct-%1").arg(i));
}

QAbstractButton* removeButton(QWidget& editors, int i)
{
    return editors.findChild<QAbstractButton*>(QStringLiteral("option-remove-%1").arg(i));
}

// What the rows show now: each radio's words and whether it is chosen.
std::vector<std::pair<QString, bool>> radios(QWidget& editors)
{
    std::vector<std::pair<QString, bool>> out;
    for (int i = 0; QMCheckRow* radio = radioOf(editors, i); ++i) {
        out.emplace_back(radio->titleLabel()->text(), radio->isChecked());
    }
    return out;
}

// A rebuild runs after the click that asked for it; the old rows go with the deferred deletes.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(QuestionOptionEditorsTest, RowsAreLetteredAndChoosingOneMarksItAlone)
{
    QuestionOptionEditors editors(optionsMarked({true, false, false}));
    int changes = 0;
    editors.onChanged = [&] { ++changes; };
    using Shown = std::vector<std::pair<QString, bool>>;
    EXPECT_EQ(radios(editors), (Shown{{QStringLiteral("A · correct"), true},
                                      {QStringLiteral("B"), false},
                                      {QStringLiteral("C"), false}}));
    // The option fields start on one line, whichever radio is the longer.
    EXPECT_EQ(radioOf(editors, 0)->width(), radioOf(editors, 1)->width());

    radioOf(editors, 2)->click();
    settle();
    EXPECT_EQ(radios(editors), (Shown{{QStringLiteral("A"), false},
                                      {QStringLiteral("B"), false},
                                      {QStringLiteral("C · correct"), true}}));
    std::vector<bool> marks;
    for (const auto& option : editors.options()) {
        marks.push_back(option.correct);
    }
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changes, 1);

    // Typing reaches the option; what is sent is trimmed and placed, never labelled.
    auto* text = editors.findChild<QLineEdit*>(QStringLiteral("option-text-1"));
    ASSERT_TRUE(text);
    text->setText(QStringLiteral("  Mitochondria  "));
    EXPECT_EQ(editors.options()[1].text, QStringLiteral("  Mitochondria  "));
    EXPECT_EQ(changes, 2);
    const auto sent = optionRequestsOf(editors.options());
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].body, QStringLiteral("Mitochondria"));
    EXPECT_EQ(sent[1].id, QStringLiteral("o1"));
    EXPECT_EQ(sent[1].position, 1);
    EXPECT_EQ(sent[2].isCorrect, true);
    EXPECT_FALSE(sent[0].label);

    // An added option is empty, not correct, new to the server, and takes the next letter.
    editors.findChild<QAbstractButton*>(QStringLiteral("option-add"))->click();
    settle();
    ASSERT_EQ(editors.options().size(), 4u);
    EXPECT_EQ(editors.options().back(), (EditableQuestionOption{std::nullopt, QString(), false}));
    EXPECT_EQ(radios(editors).back(), (std::pair<QString, bool>{QStringLiteral("D"), false}));
    EXPECT_FALSE(optionRequestsOf(editors.options()).back().id);
}

TEST(QuestionOptionEditorsTest, TwoOptionsCannotLoseOneAndTheCorrectMarkSurvivesARemoval)
{
    // Two options: neither can go, and both say why; a third makes every one removable.
    QuestionOptionEditors two(optionsMarked({true, false}));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(removeButton(two, i));
        EXPECT_FALSE(removeButton(two, i)->isEnabled());
        EXPECT_EQ(removeButton(two, i)->toolTip(), QStringLiteral("An MCQ needs at least two options"));
    }
    two.findChild<QAbstractButton*>(QStringLiteral("option-add"))->click();
    settle();
    ASSERT_EQ(two.options().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(removeButton(two, i));
        EXPECT_TRUE(removeButton(two, i)->isEnabled());
        EXPECT_EQ(removeButton(two, i)->toolTip(), QStringLiteral("Remove option"));
    }
    // Removing a row through its button: the letters close up behind it.
    removeButton(two, 0)->click();
    settle();
    ASSERT_EQ(two.options().size(), 2u);
    EXPECT_EQ(two.options()[0].id, QStringLiteral("o1"));
    EXPECT_EQ(radios(two), (std::vector<std::pair<QString, bool>>{{QStringLiteral("A · correct"), true},
                                                                   {QStringLiteral("B"), false}}));

    // Removing: the correct one passes its mark to the option now first; another leaves it.
    struct Case
    {
        const char* what;
        std::vector<EditableQuestionOption> options;
        std::size_t removed;
        std::vector<bool> correctAfter;
    };
    const std::vector<Case> cases{
        {"the correct middle one", optionsMarked({false, true, false}), 1, {true, false}},
        {"the correct first one", optionsMarked({true, false, false}), 0, {true, false}},
        {"one that is not correct", optionsMarked({false, false, true}), 0, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto options = c.options;
        removeEditableOption(options, c.removed);
        std::vector<bool> after;
        for (const auto& o : options) {
            after.push_back(o.correct);
        }
        EXPECT_EQ(after, c.correctAfter);
    }
}

TEST(QuestionOptionEditorsTest, SeveralCorrectOptionsShowTheFirstChosenAndNoneShowsNone)
{
    QuestionOptionEditors several(optionsMarked({false, true, true}));
    EXPECT_EQ(radios(several), (std::vector<std::pair<QString, bool>>{{QStringLiteral("A"), false},
                                                                       {QStringLiteral("B · correct"), true},
                                                                       {QStringLiteral("C"), false}}));
    QuestionOptionEditors none(optionsMarked({false, false}));
    EXPECT_EQ(radios(none), (std::vector<std::pair<QString, bool>>{{QStringLiteral("A"), false},
                                                                    {QStringLiteral("B"), false}}));
}

TEST(QuestionOptionEditorsTest, AFixedSetKeepsItsRowsAndTheQuestionsLetters)
{
    QuestionOptionEditors::Shape shape{.rows = QuestionOptionEditors::Rows::fixed,
                                       .letters = {QStringLiteral("P"), std::nullopt, QStringLiteral(" ")}};
    QuestionOptionEditors editors(optionsMarked({false, false, false}), shape);
    EXPECT_FALSE(editors.findChild<QAbstractButton*>(QStringLiteral("option-add")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(removeButton(editors, i));
    }
    // A letter the question gives is kept; one it does not give (or a blank one) follows the place.
    EXPECT_EQ(radios(editors), (std::vector<std::pair<QString, bool>>{{QStringLiteral("P"), false},
                                                                       {QStringLiteral("B"), false},
                                                                       {QStringLiteral("C"), false}}));
    radioOf(editors, 1)->click();
    settle();
    EXPECT_EQ(radios(editors)[1], (std::pair<QString, bool>{QStringLiteral("B · correct"), true}));
    EXPECT_EQ(editors.options().size(), 3u);
}

} // namespace qm::test
