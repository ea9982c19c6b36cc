// The player's wording as plain functions: the countdown's label and warning look, the titles,
// the hand-in question, option letters and texts, section headers and passage headings and
// markers.
#include "app/features/player/question/player_texts.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using qm::PlayerTexts;

TEST(PlayerTextsTest, TheCountdownReadsWholeSecondsAndWarnsInTheLastMinute)
{
    struct Case
    {
        std::optional<std::chrono::milliseconds> left;
        QString label;
        bool warning;
    };
    const Case cases[] = {
        {std::nullopt, "Untimed", false},
        {61s, "01:01", false},
        {60s, "01:00", true},
        {60s + 999ms, "01:00", true}, // whole seconds: 60.999 s is still 60
        {0s, "00:00", true},
        {4min + 59s, "04:59", false},
        {1h + 5min + 9s, "1:05:09", false},
        {3h + 5min + 9s, "3:05:09", false},
        {59min + 59s, "59:59", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerTexts::timerLabel(c.left), c.label);
        EXPECT_EQ(PlayerTexts::timerWarning(c.left), c.warning) << c.label.toStdString();
    }
    EXPECT_EQ(PlayerTexts::timerSpoken(61s), "Time remaining 01:01");
}

TEST(PlayerTextsTest, TheHandInQuestionNamesWhatIsLeft)
{
    struct Case
    {
        int unanswered, flagged;
        QString text;
    };
    const Case cases[] = {
        {3, 1, "You have 3 unanswered questions and 1 flagged for review. Submit anyway?"},
        {1, 0, "You have 1 unanswered question. Submit anyway?"},
        {0, 2, "You have 2 flagged for review. Submit anyway?"},
        {0, 0, "You have answered all questions. Submit now?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerTexts::submitQuestion(c.unanswered, c.flagged), c.text);
}

TEST(PlayerTextsTest, TitlesOfTheTwoLayouts)
{
    EXPECT_EQ(PlayerTexts::answeredTitle(2, 5), "2 of 5 answered");
    EXPECT_EQ(PlayerTexts::positionTitle(0, 5), "Question 1 of 5");
}

TEST(PlayerTextsTest, OptionLettersAndTexts)
{
    EXPECT_EQ(PlayerTexts::optionLetter(0), "A");
    EXPECT_EQ(PlayerTexts::optionLetter(25), "Z");
    EXPECT_EQ(PlayerTexts::optionLetter(26), "AA"); // past "Z" the letters double up
    EXPECT_EQ(PlayerTexts::optionLetter(27), "AB");
    qm::api::AttemptQuestionDtoOptionsInner option;
    EXPECT_EQ(PlayerTexts::optionText(option), "");
    option.label = QStringLiteral("True");
    EXPECT_EQ(PlayerTexts::optionText(option), "True");
    option.body = QStringLiteral("");
    EXPECT_EQ(PlayerTexts::optionText(option), "True"); // an empty body gives way to the label
    option.body = QStringLiteral("It is $x^2$");
    EXPECT_EQ(PlayerTexts::optionText(option), "It is $x^2$");
}

TEST(PlayerTextsTest, SectionHeaders)
{
    qm::api::TestSectionDto section;
    EXPECT_EQ(PlayerTexts::sectionTitle(section), QString::fromUtf8("SECTION A \u2014 "));
    EXPECT_EQ(PlayerTexts::sectionSubLine(section), QString::fromUtf8("Question 1 \u00B7 1 mark each"));
    EXPECT_FALSE(PlayerTexts::sectionIsShort(section)); // no counts: not short

    section.position = 2;
    section.name = QStringLiteral("Reading");
    section.firstPosition = 4;
    section.lastPosition = 9;
    section.marksPerQuestion = 2;
    section.requested = 10;
    section.supplied = 6;
    EXPECT_EQ(PlayerTexts::sectionTitle(section), QString::fromUtf8("SECTION C \u2014 Reading"));
    EXPECT_EQ(PlayerTexts::sectionSubLine(section),
              QString::fromUtf8("Questions 5\u201310 \u00B7 2 marks each"));
    EXPECT_TRUE(PlayerTexts::sectionIsShort(section));
    section.supplied = 10;
    EXPECT_FALSE(PlayerTexts::sectionIsShort(section));
}

TEST(PlayerTextsTest, PassageHeadingsAndMarkers)
{
    const std::optional<QString> none;
    EXPECT_EQ(PlayerTexts::passageHeading(none, QString::fromUtf8("Questions 3\u20137"), 5),
              QString::fromUtf8("Passage \u00B7 Questions 3\u20137"));
    EXPECT_EQ(PlayerTexts::passageHeading(QStringLiteral("Volcanoes"), none, 1),
                                          QString::fromUtf8("Volcanoes \u00B7 1 question"));
    EXPECT_EQ(PlayerTexts::passageHeading(QStringLiteral("Volcanoes"), none, 3),
                                          QString::fromUtf8("Volcanoes \u00B7 3 questions"));
    EXPECT_EQ(PlayerTexts::passageHeading(QStringLiteral(""), none, 0), "Passage");

    EXPECT_EQ(PlayerTexts::passageMarker(4, 4, QStringLiteral("Volcanoes")), "Question 4 is about Volcanoes");
    EXPECT_EQ(PlayerTexts::passageMarker(3, 5, none),
              QString::fromUtf8("Questions 3\u20135 are about the passage"));
}

} // namespace
