// The inline pre-pass: which spans become math, underline or the cloze gap, and which stay
// text for md4c.
#include "app/core/markdown/markdown_inline_syntaxes.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The pre-passed text with every placeholder written as [tag:text].
QString describe(const MarkdownPrePass& pass)
{
    QString out;
    for (const QChar c : pass.markdown) {
        if (const MarkdownInlineElement* e = pass.elementAt(c)) {
            out += QLatin1Char('[') + markdownElementTagName(e->tag) + QLatin1Char(':') + e->text +
                   QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

struct PrePassCase
{
    const char* name;
    QString input;
    std::optional<int> gap;
    QString expected;
};

class PrePassTable : public ::testing::TestWithParam<PrePassCase>
{};

TEST_P(PrePassTable, FindsTheSpansAndGivesBackTheSourceUnchanged)
{
    const PrePassCase& c = GetParam();
    const MarkdownPrePass pass = markdownPrePass(c.input, c.gap);
    EXPECT_EQ(describe(pass), c.expected);
    // Every placeholder stands for exactly the characters it replaced.
    EXPECT_EQ(pass.restored(pass.markdown), c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Syntaxes, PrePassTable,
    ::testing::Values(
        PrePassCase{
            "TwoPricesOnOneLineAreMath", "Costs $5 and $10 today", {}, "Costs [math-inline:5 and ]10 today"},
        PrePassCase{"BlankDollarPairStaysText", "$ $ then **bold**", {}, "$ $ then **bold**"},
        // The declined pair's closing dollar can open the next span.
        PrePassCase{"BlankPairThenNextPair", "a $ $ b $c$", {}, "a $ [math-inline: b ]c$"},
        PrePassCase{"AdjacentInlineMaths", "$x$$y$", {}, "[math-inline:x][math-inline:y]"},
        PrePassCase{"InnerTextKeptUntrimmed", "$ x $", {}, "[math-inline: x ]"},
        PrePassCase{"EscapedDollarIsText", "\\$5 and $6$", {}, "\\$5 and [math-inline:6]"},
        PrePassCase{"EscapedBackslashThenMath", "\\\\$x$", {}, "\\\\[math-inline:x]"},
        PrePassCase{"CodeSpanWins", "`$x$` and $y$", {}, "`$x$` and [math-inline:y]"},
        PrePassCase{"LongerCodeSpanHoldsBackticks", "``a ` $b$`` $c$", {}, "``a ` $b$`` [math-inline:c]"},
        PrePassCase{"UnclosedBacktickIsText", "`unclosed $x$", {}, "`unclosed [math-inline:x]"},
        PrePassCase{"FencedCodeWins", "```\n$x$\n```\n$y$", {}, "```\n$x$\n```\n[math-inline:y]"},
        PrePassCase{"DisplayMath", "$$\\frac{a}{b}$$", {}, "[math-block:\\frac{a}{b}]"},
        PrePassCase{"DisplayMathAcrossLines", "$$\nx = 1\n$$", {}, "[math-block:\nx = 1\n]"},
        PrePassCase{"BlankDisplayMathStaysText", "$$ $$", {}, "$$ $$"},
        PrePassCase{"DisplayMathEndsAtABlankLine", "$$a\n\nb$$", {}, "$$a\n\nb$$"},
        PrePassCase{"InlineMathStopsAtLineEnd", "$a\nb$", {}, "$a\nb$"},
        PrePassCase{"MathShieldsEmphasis", "$a*b$ and $c*d$", {}, "[math-inline:a*b] and [math-inline:c*d]"},
        PrePassCase{"MathBeforeUnderline", "$a++b++c$", {}, "[math-inline:a++b++c]"},
        PrePassCase{"Underline", "++word++ and ++ no++", {}, "[underline:word] and ++ no++"},
        PrePassCase{"BlankUnderlineStaysText", "++ ++ x", {}, "++ ++ x"},
        PrePassCase{"ClozeGapInBold", "Fill **(2)** ____ here", 2, "Fill [cloze-gap:(2)] ____ here"},
        PrePassCase{"ClozeGapOnlyOnce", "(2) ___ and (2) ___", 2, "[cloze-gap:(2)] ___ and (2) ___"},
        PrePassCase{"ClozeGapNeedsThreeUnderscores", "(2) __ only two", 2, "(2) __ only two"},
        PrePassCase{"ClozeGapEscapedUnderscores", "( 2 ) \\_\\_\\_", 2, "[cloze-gap:(2)] \\_\\_\\_"},
        PrePassCase{"ClozeGapOtherNumberStays", "(3) ___ (2) ___", 2, "(3) ___ [cloze-gap:(2)] ___"},
        PrePassCase{"NoGapAskedNoHighlight", "**(2)** ____", {}, "**(2)** ____"},
        PrePassCase{"PrivateUseCharacterIsLiteral",
                    QStringLiteral("a\uE000b"), {}, QStringLiteral("a[literal:\uE000]b")},
                    PrePassCase{"PlainTextUnchanged",
                                "# Title\n\n*a* **b** [link](http://x) 5 + 3",
                                {},
                                "# Title\n\n*a* **b** [link](http://x) 5 + 3"}),
        [](const ::testing::TestParamInfo<PrePassCase>& info) { return std::string(info.param.name); });

TEST(PrePass, ManySpansBeyondThePlaceholderRangeStayText)
{
    QString text;
    const int many = MarkdownPrePass::lastPlaceholder - MarkdownPrePass::firstPlaceholder + 10;
    for (int i = 0; i < many; ++i)
        text += QStringLiteral("$x$ ");
    const MarkdownPrePass pass = markdownPrePass(text);
    EXPECT_EQ(pass.elements.size(),
              std::size_t(MarkdownPrePass::lastPlaceholder - MarkdownPrePass::firstPlaceholder + 1));
    EXPECT_EQ(pass.restored(pass.markdown), text);
}

} // namespace
} // namespace qm
