#pragma once
// QuestionBlockParser: cuts a pasted block of multiple-choice questions (typed or copied from a
// paper) into questions and reading passages, with the pieces it could not read and why. A pure
// function of its text: no state between calls, nothing sent, nothing saved.
//
//   const qm::ParseResult read = qm::QuestionBlockParser::parse(pasted);
//   for (const qm::ParsedQuestion& q : read.questions) ...   // passages included, in order
//   for (const qm::ParseFailure& f : read.failures) ...      // f.reason is one of the two below
//
// A question is "1. stem" (or "Q1:", "Question 2 -") followed by options labelled A to D on their
// own lines ("A.", "(B)", "C)", "D -"), with optional "Answer: B" and "Topic: Motion" lines. Two
// or more numbered headings cut the text at the headings; otherwise blank lines cut it. A block
// of 80 characters or more without option labels that speaks of a passage, comprehension,
// register, cloze or reading text is a passage; the questions after it belong to it, in order,
// until the next passage. Any text is read without failing: invalid UTF-16 is read as U+FFFD.
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace qm {

struct ParsedQuestion
{
    QString stem;                   // without its number; for a passage, the passage text
    std::vector<QString> options;   // A, B, C, D; empty for a passage
    std::optional<int> answerIndex; // 0 to 3; never for a passage
    std::optional<QString> topic;   // the "Topic:" line, trimmed
    bool isPassage = false;
    std::optional<QString> passageKey; // a passage's own key, or that of the passage above
    int passageOrder = 0;              // place among the questions since that passage, from 0

    bool operator==(const ParsedQuestion&) const = default;
};

struct ParseFailure
{
    QString block;  // as it was cut, answer and topic lines still in it
    QString reason; // noOptions or notFourOptions

    bool operator==(const ParseFailure&) const = default;
};

struct ParseResult
{
    std::vector<ParsedQuestion> questions;
    std::vector<ParseFailure> failures;

    bool operator==(const ParseResult&) const = default;
};

class QuestionBlockParser
{
public:
    static inline const QString noOptions = QStringLiteral("no A. B. C. D. options found");
    static inline const QString notFourOptions = QStringLiteral("found some options but not four (A-D)");

    static ParseResult parse(const QString& text);

    // The pieces of parse, open for their tests.
    static std::vector<QString> chunk(const QString& text);
    struct Read
    {
        QString stem;
        std::vector<QString> options;
    };
    static std::optional<Read> parseOne(const QString& body);
    static QString stripLeadingNumber(const QString& text);

    // How one line reads (a line holds no "\n"; a lone "\r" is part of it). Each is the exact
    // reading of its pattern, done by hand on the line's characters:
    //   heading      ^[ \t]*(?:\d+[ \t]*[\.\)\-]|Q(?:uestion)?[ \t]*\d*[ \t]*[:\.\-])[ \t]*   (any case)
    //   option label ^[ \t]*\(?([A-D])\)?[ \t]*[\.\)\-][ \t]*                            (capitals only)
    //   topic        ^[ \t]*topic[ \t]*[:=\-][ \t]*(.+)$                                   (any case)
    //   answer       ^[ \t]*(?:answer|ans|correct[ \t]*answer|correct[ \t]*option)[ \t]*[:=\-][ \t]*([A-D])\b.*$
    //                                                                                      (any case)
    //   number       ^[ \t]*(?:Q(?:uestion)?[ \t]*)?(\d+)[ \t]*[\.\)\-:][ \t]*   at the start of a text (any case)
    // "Any case" is that of the patterns' matcher: ASCII letters either way, and the long s for s.
    static bool isHeadingLine(QStringView line);
    struct LineLabel
    {
        QChar letter;
        qsizetype end; // where the label, with the blanks after its mark, ends
    };
    static std::optional<LineLabel> optionLabelOf(QStringView line);
    static std::optional<QStringView> topicOf(QStringView line);
    static std::optional<QChar> answerOf(QStringView line);
    static qsizetype leadingNumberLength(QStringView text); // 0 when there is none
};

} // namespace qm
