#pragma once
// Our inline syntaxes of question markdown, found on each block's inline text before md4c
// reads the text's inlines:
//
//   cloze gap      "**(2)** ____"  -> the highlighted gap "(2)" (only the first, only when asked)
//   display math   "$$x^2$$"       -> "math-block" with "x^2"
//   inline math    "$x$"           -> "math-inline" with "x"
//   underline      "++word++"      -> "underline" with "word"
//
//   auto pass = qm::markdownPrePass(text, /*clozeGap=*/2);
//   md_parse(pass.markdown ...);              // each element stands there as one placeholder
//   if (auto* e = pass.elementAt(ch)) ...     // character U+E000 + index of the element
//
// md4c first reads the blocks: a block's inline text is its lines without their container
// marks (a quote's "> ", a list item's indentation, a table cell's pipes), so a formula never
// holds a quote marker and a dollar pair never joins two cells; code blocks are never ours. On
// that text, at every position the syntaxes are tried in the order above; one that declines
// (blank content) leaves the character as ordinary text. A code span or a backslash escape that
// starts earlier wins, so "\$5" is text and "`$x$`" is code. The element's text is kept exactly
// as matched there (display math across the lines of a quote holds its line breaks, not the
// markers); only the blank test trims. In a table cell "\|" is a pipe of the text, so
// "$\|x\|$" is the formula "|x|". Each match's source characters (markers included) become one
// private-use character, which shields math from md4c's emphasis rules and leaves the blocks as
// they were; a private-use character of the source itself becomes a literal element, so every
// placeholder in md4c's output is ours. A match whose removal would change md4c's blocks (a
// formula that takes the backtick out of "```a `b", or joins the lines of a paragraph above a
// table's delimiter row) stays text. Text without any of the syntaxes comes out unchanged.
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

enum class MarkdownElementTag {
    mathInline, // "math-inline"
    mathBlock,  // "math-block"
    underline,  // "underline"
    clozeGap,   // "cloze-gap"
    literal,    // a private-use character of the source, given back as it was
};

QString markdownElementTagName(MarkdownElementTag tag);

struct MarkdownInlineElement
{
    MarkdownElementTag tag = MarkdownElementTag::literal;
    QString text;   // the TeX source, the underlined words or the gap label "(N)"
    QString source; // the characters of the source text it stands for

    friend bool operator==(const MarkdownInlineElement&, const MarkdownInlineElement&) = default;
};

struct MarkdownInlineMatch
{
    qsizetype length = 0;
    MarkdownInlineElement element;
};

class MarkdownInlineSyntax
{
public:
    virtual ~MarkdownInlineSyntax() = default;
    // The match starting exactly at `pos`, or none when the pattern does not match there or
    // the syntax declines.
    virtual std::optional<MarkdownInlineMatch> tryMatch(const QString& text, qsizetype pos) = 0;
};

// "$$…$$" (across lines, not across a blank line): display math.
class MathBlockSyntax final : public MarkdownInlineSyntax
{
public:
    std::optional<MarkdownInlineMatch> tryMatch(const QString& text, qsizetype pos) override;
};

// "$…$" on one line: inline math.
class MathInlineSyntax final : public MarkdownInlineSyntax
{
public:
    std::optional<MarkdownInlineMatch> tryMatch(const QString& text, qsizetype pos) override;
};

// "++…++" on one line, no blank right inside the markers: underline.
class UnderlineInlineSyntax final : public MarkdownInlineSyntax
{
public:
    std::optional<MarkdownInlineMatch> tryMatch(const QString& text, qsizetype pos) override;
};

// The label of gap N, optionally in bold markers, where at least three underscores follow. It
// matches once per text: later labels of the same gap stay text.
class ClozeGapHighlightSyntax final : public MarkdownInlineSyntax
{
public:
    explicit ClozeGapHighlightSyntax(int gap);
    std::optional<MarkdownInlineMatch> tryMatch(const QString& text, qsizetype pos) override;
    // What assistive technology says for gap N: "gap (N), this question".
    static QString spokenLabel(int gap);
    // `text` with its first highlighted label of gap N (and its bold markers) replaced by the
    // spoken label; unchanged when no label of that gap is followed by underscores.
    static QString withSpokenGap(const QString& text, int gap);
    int gap() const { return _gap; }
    bool matched() const { return _matched; }

private:
    int _gap;
    QRegularExpression _pattern;
    bool _matched = false;
};

// A new list of the three syntaxes of every text: display math, inline math, underline.
std::vector<std::unique_ptr<MarkdownInlineSyntax>> buildMarkdownV1InlineSyntaxes();

struct MarkdownPrePass
{
    static constexpr char16_t firstPlaceholder = 0xE000;
    static constexpr char16_t lastPlaceholder = 0xF8FF;

    QString markdown;                            // what md4c reads
    std::vector<MarkdownInlineElement> elements; // element i stands as U+E000 + i

    static bool isPlaceholder(QChar c)
    {
        return c.unicode() >= firstPlaceholder && c.unicode() <= lastPlaceholder;
    }
    // The element a placeholder stands for, or null.
    const MarkdownInlineElement* elementAt(QChar c) const;
    // `text` with every placeholder given back as the source characters it replaced.
    QString restored(const QString& text) const;
};

// The pass over `text`; with a gap number the cloze syntax is tried first at every position.
MarkdownPrePass markdownPrePass(const QString& text, std::optional<int> clozeGap = std::nullopt);

// The md4c flags question text is read with: the GitHub dialect, raw HTML off (and md4c's own
// math off).
unsigned markdownParserFlags();

} // namespace qm
