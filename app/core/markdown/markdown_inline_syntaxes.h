#pragma once
// Our inline syntaxes of question markdown, found in one left-to-right pass before md4c reads
// the text:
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
// At every position the syntaxes are tried in that order; one that declines (blank content)
// leaves the character as ordinary text. A code span, a fenced code block or a backslash escape
// that starts earlier wins, so "\$5" is text and "`$x$`" is code. The element's text is kept
// exactly as matched; only the blank test trims. Replacing matches by single private-use
// characters shields math from md4c's emphasis rules; a private-use character of the source
// itself becomes a literal element, so every placeholder in md4c's output is ours. Text without
// any of the syntaxes comes out unchanged.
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

} // namespace qm
