// The question block parser: a table of pasted texts and the questions, passages and failures
// read from them, plus the whole-paste rules (passage keys and orders, totality).
#include "app/features/question_bank/question_block_parser.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using qm::ParsedQuestion;
using qm::QuestionBlockParser;

struct Expected
{
    QString stem;
    std::vector<QString> options;
    std::optional<int> answer;
    std::optional<QString> topic;
};

struct Case
{
    const char* name;
    QString text;
    std::vector<Expected> questions;
    std::vector<QString> failureReasons;
};

const QString kNone = QuestionBlockParser::noOptions;
const QString kNotFour = QuestionBlockParser::notFourOptions;

std::vector<QString> abcd() { return {"3", "4", "5", "6"}; }

QString longText(const QString& word)
{
    return QStringLiteral("Read the ") + word +
        QStringLiteral(" below carefully and answer the questions that follow it about the harvest.");
}

std::vector<Case> cases()
{
    const QString hint = QStringLiteral("1. What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\nAnswer: B");
    return {
        {"empty", QString(), {}, {}},
        {"blank", QStringLiteral("  \n\t \n "), {}, {}},
         {"the paste hint", hint, {{"What is 2+2?", abcd(), 1, {}}}, {}},
         {"crlf line ends", QString(hint).replace("\n", "\r\n"), {{"What is 2+2?", abcd(), 1, {}}}, {}},
         {"lower-case answer line",
          QStringLiteral("1. What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\nanswer: c"),
                         {{"What is 2+2?", abcd(), 2, {}}}, {}},
          {"Ans with a dash",
           QStringLiteral("What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\nAns - D"), {{"What is 2+2?", abcd(), 3, {}}},
                          {}},
           {"Correct answer =",
            QStringLiteral("What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\nCorrect answer = A"),
                           {{"What is 2+2?", abcd(), 0, {}}}, {}},
            {"Correct option:",
             QStringLiteral("What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\nCorrect option: B"),
                            {{"What is 2+2?", abcd(), 1, {}}}, {}},
             {"a letter starting a word is no answer",
              QStringLiteral("What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\nAnswer: Because"),
                             {{"What is 2+2?", {"3", "4", "5", "6\nAnswer: Because"}, {}, {}}}, {}},
              {"label forms",
               QStringLiteral("What is 2+2?\n(A) 3\nB) 4\nC - 5\nD. 6"), {{"What is 2+2?", abcd(), {}, {}}},
                              {}},
               {"lower-case letters are no labels",
                QStringLiteral("What is 2+2?\na. 3\nb. 4\nc. 5\nd. 6"), {}, {kNone}},
                {"labels out of order",
                 QStringLiteral("What is 2+2?\nA. 3\nB. 4\nD. 5\nC. 6"), {}, {kNotFour}},
                 {"an empty option", QStringLiteral("What is 2+2?\nA. 3\nB.\nC. 5\nD. 6"), {}, {kNotFour}},
                  {"an empty stem", QStringLiteral("A. 3\nB. 4\nC. 5\nD. 6"), {}, {kNotFour}},
                   {"a stem holding labelled lines",
                    QStringLiteral("Which is right?\nA. first claim\nB. second claim\n"
                                                         "A. 3\nB. 4\nC. 5\nD. 6"),
                                   {{"Which is right?\nA. first claim\nB. second claim", abcd(), {}, {}}},
                                   {}},
                    {"topic line",
                     QStringLiteral("2) What is 2+2?\nTopic: Arithmetic \nA. 3\nB. 4\nC. 5\nD. 6"),
                                    {{"What is 2+2?", abcd(), {}, QStringLiteral("Arithmetic")}}, {}},
                     {"short passage-like text fails", QStringLiteral("This passage is short."), {}, {kNone}},
                      {"long text without a passage word fails",
                       longText(QStringLiteral("story")), {}, {kNone}},
                       {"two numbered questions without a blank line",
                        QStringLiteral("1. What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\n2. What is 1+2?\nA. 3\nB. 4\nC. 5\nD. 6"),
                                       {{"What is 2+2?", abcd(), {}, {}}, {"What is 1+2?", abcd(), {}, {}}},
                                       {}},
                        {"a block of nonsense between questions",
                         QStringLiteral("What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\n\nhello there\n\nWhat is 1+2?\nA. 3\nB. 4\nC. 5\nD. 6"),
                                        {{"What is 2+2?", abcd(), {}, {}}, {"What is 1+2?", abcd(), {}, {}}},
                                        {kNone}},
                       };
}

TEST(QuestionBankParser, ReadsEachCaseOfTheTable)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto result = QuestionBlockParser::parse(c.text);
        ASSERT_EQ(result.questions.size(), c.questions.size());
        for (std::size_t i = 0; i < c.questions.size(); ++i) {
            const ParsedQuestion& got = result.questions[i];
            EXPECT_EQ(got.stem, c.questions[i].stem);
            EXPECT_EQ(got.options, c.questions[i].options);
            EXPECT_EQ(got.answerIndex, c.questions[i].answer);
            EXPECT_EQ(got.topic, c.questions[i].topic);
            EXPECT_FALSE(got.isPassage);
        }
        ASSERT_EQ(result.failures.size(), c.failureReasons.size());
        for (std::size_t i = 0; i < c.failureReasons.size(); ++i)
            EXPECT_EQ(result.failures[i].reason, c.failureReasons[i]);
    }
}

TEST(QuestionBankParser, AFailureKeepsItsBlockAsCut)
{
    const auto result = QuestionBlockParser::parse(QStringLiteral("Say hello\nAnswer: B\n\n"));
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].block, QStringLiteral("Say hello\nAnswer: B"));
}

TEST(QuestionBankParser, PassagesLinkTheQuestionsAfterThemInOrder)
{
    const QString passage = longText(QStringLiteral("passage"));
    const QString question = QStringLiteral("%1. What is %1+1?\nA. 1\nB. 2\nC. 3\nD. 4\n");
    const QString text =
        question.arg(1) +
        QStringLiteral("\n") + QStringLiteral("2. ") + passage +
                                   QStringLiteral("\nAnswer: A\nTopic: Farming\n") + question.arg(3) + question.arg(4) +
                                       QStringLiteral("5. ") +
                                                      longText(QStringLiteral("comprehension text")) +
                                                               QStringLiteral("\n") + question.arg(6);
    const auto result = QuestionBlockParser::parse(text);
    ASSERT_EQ(result.questions.size(), 6u);
    EXPECT_FALSE(result.questions[0].passageKey);
    EXPECT_EQ(result.questions[0].passageOrder, 0);
    const ParsedQuestion& first = result.questions[1];
    EXPECT_TRUE(first.isPassage);
    EXPECT_EQ(first.stem, passage); // its number gone, its answer line dropped
    EXPECT_EQ(first.topic, QStringLiteral("Farming"));
    EXPECT_FALSE(first.answerIndex);
    EXPECT_TRUE(first.options.empty());
    EXPECT_EQ(result.questions[2].passageKey, first.passageKey);
    EXPECT_EQ(result.questions[2].passageOrder, 0);
    EXPECT_EQ(result.questions[3].passageKey, first.passageKey);
    EXPECT_EQ(result.questions[3].passageOrder, 1);
    EXPECT_TRUE(result.questions[4].isPassage);
    EXPECT_NE(result.questions[4].passageKey, first.passageKey);
    EXPECT_EQ(result.questions[5].passageKey, result.questions[4].passageKey);
    EXPECT_EQ(result.questions[5].passageOrder, 0);
}

TEST(QuestionBankParser, AnIntroductionAboveQuestionOneIsItsOwnBlock)
{
    const QString text =
        longText(QStringLiteral("cloze")) +
                 QStringLiteral("\n1. Fill gap one.\nA. a\nB. b\nC. c\nD. d\n2. Fill gap two.\nA. a\nB. "
                                        "b\nC. c\nD. d");
    const auto result = QuestionBlockParser::parse(text);
    ASSERT_EQ(result.questions.size(), 3u);
    EXPECT_TRUE(result.questions[0].isPassage);
    EXPECT_EQ(result.questions[1].passageOrder, 0);
    EXPECT_EQ(result.questions[2].passageOrder, 1);
}

TEST(QuestionBankParser, SamePassageTextGivesTheSameKeyAndEightyCharactersIsEnough)
{
    const QString eighty = QStringLiteral("passage ") + QString(72, u'x');
    ASSERT_EQ(eighty.size(), 80);
    const auto twice = QuestionBlockParser::parse(eighty + QStringLiteral("\n\n") + eighty);
    ASSERT_EQ(twice.questions.size(), 2u);
    EXPECT_EQ(twice.questions[0].passageKey, twice.questions[1].passageKey);
    const auto short79 = QuestionBlockParser::parse(eighty.left(79));
    EXPECT_TRUE(short79.questions.empty());
    EXPECT_EQ(short79.failures.size(), 1u);
}

TEST(QuestionBankParser, AnyTextParsesTheSameTwiceWithoutFailing)
{
    QRandomGenerator random(4242);
    const QString pieces[] = {"1. ",
                              "A. ",
                              "B) ",
                              "(C) ",
                              "D - ",
                              "Answer: B",
                              "Topic: x",
                              "\n",
                              "\n\n",
                              " ",
                              "passage ",
                              "Q: ",
                              QString(QChar(0)),
                              QString(QChar(0xD800)),
                              QString(QChar(0xDC00)),
                              "é",
                              "$x$"};
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int n = random.bounded(1, 60);
        for (int i = 0; i < n; ++i)
            text += pieces[random.bounded(int(std::size(pieces)))];
        const auto first = QuestionBlockParser::parse(text);
        EXPECT_EQ(first, QuestionBlockParser::parse(text));
        for (const auto& q : first.questions) {
            EXPECT_TRUE(q.isPassage || q.options.size() == 4u);
            if (q.answerIndex) {
                EXPECT_TRUE(*q.answerIndex >= 0 && *q.answerIndex <= 3);
            }
        }
    }
    // A megabyte of numbered questions reads in one pass.
    QString big;
    for (int i = 1; big.size() < 1 << 20; ++i)
        big += QStringLiteral("%1. Question %1?\nA. a\nB. b\nC. c\nD. d\n").arg(i);
    EXPECT_GT(QuestionBlockParser::parse(big).questions.size(), 10000u);
}

// The parser reads lines by hand; each reading must be exactly that of its pattern, matched on
// the whole line, for lines made of the characters and words that decide the patterns (blanks,
// digits, marks, the label letters in both cases, the words in any case, the long s, a lone
// "\r", a letter that is no ASCII word character, "_").
TEST(QuestionBankParser, LineReadingsAreThoseOfThePatterns)
{
    using Re = QRegularExpression;
    const Re heading(QStringLiteral(R"(^[ \t]*(?:\d+[ \t]*[\.\)\-]|Q(?:uestion)?[ \t]*\d*[ \t]*[:\.\-])[ \t]*)"),
                     Re::CaseInsensitiveOption);
    const Re label(QStringLiteral(R"(^[ \t]*\(?([A-D])\)?[ \t]*[\.\)\-][ \t]*)"));
    const Re topic(QStringLiteral(R"(^[ \t]*topic[ \t]*[:=\-][ \t]*(.+)$)"), Re::CaseInsensitiveOption);
    const Re answer(
        QStringLiteral(
            R"(^[ \t]*(?:answer|ans|correct[ \t]*answer|correct[ \t]*option)[ \t]*[:=\-][ \t]*([A-D])\b.*$)"),
        Re::CaseInsensitiveOption);
    const Re number(QStringLiteral(R"(^[ \t]*(?:Q(?:uestion)?[ \t]*)?(\d+)[ \t]*[\.\)\-:][ \t]*)"),
                    Re::CaseInsensitiveOption);
    const QString pieces[] = {" ", "\t", "1", "42", ".", ")", "(", "-", ":", "=", "A", "B", "C", "D", "a", "d",
                              "E", "Q", "q", "uestion", "UESTION", "ue\u017Ftion", "topic", "TOPIC", "answer",
                              "Ans", "an\u017F", "correct", "Correct ", "option", ": B", "=c", "- D", "\r", "\u00e9", "_",
                              "x", "w"};
    QRandomGenerator random(2024);
    for (int round = 0; round < 100000; ++round) {
        QString line;
        const int n = random.bounded(1, 9);
        for (int i = 0; i < n; ++i)
            line += pieces[random.bounded(int(std::size(pieces)))];
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(QuestionBlockParser::isHeadingLine(line), heading.match(line).hasMatch());
        const auto l = label.match(line);
        const auto readLabel = QuestionBlockParser::optionLabelOf(line);
        ASSERT_EQ(readLabel.has_value(), l.hasMatch());
        if (readLabel) {
            EXPECT_EQ(readLabel->letter, l.capturedView(1).at(0));
            EXPECT_EQ(readLabel->end, l.capturedEnd(0));
        }
        const auto t = topic.match(line);
        const auto readTopic = QuestionBlockParser::topicOf(line);
        ASSERT_EQ(readTopic.has_value(), t.hasMatch());
        if (readTopic) {
            EXPECT_EQ(readTopic->toString(), t.captured(1));
        }
        const auto a = answer.match(line);
        const auto readAnswer = QuestionBlockParser::answerOf(line);
        ASSERT_EQ(readAnswer.has_value(), a.hasMatch());
        if (readAnswer) {
            EXPECT_EQ(*readAnswer, a.capturedView(1).at(0));
        }
        const auto m = number.match(line);
        EXPECT_EQ(QuestionBlockParser::leadingNumberLength(line), m.hasMatch() ? m.capturedEnd(0) : 0);
    }
}

} // namespace
