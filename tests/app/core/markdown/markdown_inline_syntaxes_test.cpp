// The inline pre-pass: which spans become math, underline or the cloze gap, and which stay
// text for md4c.
#include "app/core/markdown/markdown_inline_syntaxes.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <md4c.h>

#include <ostream>
#include <random>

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

void PrintTo(const PrePassCase& c, std::ostream* os) { *os << c.name; }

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

// The same syntaxes on a block's inline text: quote markers, list indentation and table cells
// are taken out before matching, and what each placeholder stands for (markers included) is
// given back whole.
INSTANTIATE_TEST_SUITE_P(
    InBlocks, PrePassTable,
    ::testing::Values(
        PrePassCase{"DisplayMathInAQuoteHoldsNoMarkers",
                    "> $$\n> E = mc^2\n> $$\n> follows.",
                    {},
                    "> [math-block:\nE = mc^2\n]\n> follows."},
        PrePassCase{"DisplayMathInAQuoteWithLazyLines", "> $$\nE\n$$", {}, "> [math-block:\nE\n]"},
        PrePassCase{"DisplayMathInANestedQuote", ">> $$\n> > x\n>>$$", {}, ">> [math-block:\nx\n]"},
        PrePassCase{"DisplayMathInAListItemHoldsNoIndent",
                    "- $$\n   \\int_0^1 x^2\\,dx\n   $$",
                    {},
                    "- [math-block:\n\\int_0^1 x^2\\,dx\n]"},
        PrePassCase{
            "DisplayMathInAQuoteInAListItem", "1. > $$\n   > x\n   > $$", {}, "1. > [math-block:\nx\n]"},
        PrePassCase{"DisplayMathAcrossWindowsLineEnds", "> $$\r\n> x\r\n> $$", {}, "> [math-block:\nx\n]"},
        PrePassCase{"PricesInTwoCellsStayText",
                    "| Small | Large |\n|---|---|\n| $2 | $3 |",
                    {},
                    "| Small | Large |\n|---|---|\n| $2 | $3 |"},
        PrePassCase{"MathInACell", "| a | $x$ |\n|---|---|", {}, "| a | [math-inline:x] |\n|---|---|"},
        PrePassCase{"EscapedPipeInACellIsAPipeOfTheFormula",
                    "| $\\|x\\|$ |\n|---|",
                    {},
                    "| [math-inline:|x|] |\n|---|"},
        PrePassCase{
            "PricesThatPairInAListItemAreMath", "1. Costs $5 and $10", {}, "1. Costs [math-inline:5 and ]10"},
        PrePassCase{"NoDisplayMathAcrossTwoListItems", "- $$a\n- b$$", {}, "- $$a\n- b$$"},
        PrePassCase{"NoDisplayMathAcrossAQuoteAndAHeading", "> $$a\n# b$$", {}, "> $$a\n# b$$"},
        PrePassCase{"FenceInAQuoteKeepsItsDollars",
                    "> ```\n> $x$\n> ```\n> $y$",
                    {},
                    "> ```\n> $x$\n> ```\n> [math-inline:y]"},
        PrePassCase{"IndentedCodeKeepsItsDollars", "    $x$\n\n$y$", {}, "    $x$\n\n[math-inline:y]"},
        PrePassCase{"CodeSpanInAListItem", "- ` $x$ ` and $y$", {}, "- ` $x$ ` and [math-inline:y]"},
        PrePassCase{
            "CodeSpanInACell", "| `$x$` | $y$ |\n|---|---|", {}, "| `$x$` | [math-inline:y] |\n|---|---|"},
        PrePassCase{"StrikeThroughAroundMath", "~~$x = 3$~~", {}, "~~[math-inline:x = 3]~~"},
        PrePassCase{
            "MathInAHeadingBeforeItsClosingHashes", "## Area $A$ ##", {}, "## Area [math-inline:A] ##"},
        PrePassCase{"UnderlineInAQuoteAndACell",
                    "> ++word++\n\n| ++a++ | b |\n|---|---|",
                    {},
                    "> [underline:word]\n\n| [underline:a] | b |\n|---|---|"},
        PrePassCase{"ClozeGapInAListItem", "1. **(2)** ____ here", 2, "1. [cloze-gap:(2)] ____ here"},
        PrePassCase{"ClozeGapInACell", "| (2) ___ |\n|---|", 2, "| [cloze-gap:(2)] ___ |\n|---|"},
        PrePassCase{"ClozeGapOnlyOnceAcrossBlocks", "> (2) ___\n\n- (2) ___", 2,
                    "> [cloze-gap:(2)] ___\n\n- (2) ___"},
        // A match that would change md4c's blocks stays text: without the backtick the line
        // opens a fence, joined into one line the paragraph heads a table, without the blank the
        // paragraph is a link definition.
        PrePassCase{"NoMathThatOpensAFence", "```a $x`$ b", {}, "```a $x`$ b"},
        PrePassCase{"NoMathThatMakesATableHeader", "$$a\nb$$\n|---|", {}, "$$a\nb$$\n|---|"},
        PrePassCase{"NoMathThatMakesALinkDefinition", "[a]: $x y$", {}, "[a]: $x y$"},
        PrePassCase{"MathAcrossLinesBesideATable",
                    "$$a\nb$$\n\n| $c$ |\n|---|",
                    {},
                    "[math-block:a\nb]\n\n| [math-inline:c] |\n|---|"},
        // Characters of more than one byte before a match keep it at its place.
        PrePassCase{"MathAfterWideCharactersInAQuote",
                    QString::fromUtf16(u"> \u00e9 \U0001D465 $$\n> y\n> $$"),
                    {},
                    QString::fromUtf16(u"> \u00e9 \U0001D465 [math-block:\ny\n]")},
        PrePassCase{"PrivateUseCharacterInCodeIsLiteral",
                    QString::fromUtf16(u"`a\uE000b` $x$"),
                    {},
                    QString::fromUtf16(u"`a[literal:\uE000]b` [math-inline:x]")}),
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

// md4c's block events for a text.
QStringList md4cBlockEvents(const QString& text)
{
    QStringList events;
    const QByteArray utf8 = text.toUtf8();
    MD_PARSER parser{};
    parser.flags = markdownParserFlags();
    parser.enter_block = [](MD_BLOCKTYPE type, void*, void* self) {
        static_cast<QStringList*>(self)->append(QStringLiteral("+%1").arg(int(type)));
        return 0;
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
        static_cast<QStringList*>(self)->append(QStringLiteral("-%1").arg(int(type)));
        return 0;
    };
    parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; };
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &events);
    return events;
}

// Text made of quotes, list items, table rows, fences and math across their lines: whatever the
// syntaxes take, md4c sees the same blocks, and every placeholder gives back its characters.
TEST(PrePass, RandomBlocksKeepTheirShape)
{
    const std::vector<QString> pieces{"> ",  "- ",    "1. ",  "   ",      "| ",     " | ",        "|---|---|",
                                      "```", "    ",  "# ",   "\n",       "\n",     "\n\n",       "$",
                                      "$$",  "++",    "(2)",  "___",      "**",     "`",          "~~",
                                      "\\",  "\\|",   "x",    "E = mc^2", " ",      "\r\n",       "* ",
                                      "+ ",  "[a]: ", "<",    "\t",       "===",    "---",        "~~~",
                                      "1) ", "![",    "](u)", "&amp;",    "\\$",    "[",          "]",
                                      ":",   "|",     "#",    "\r",       "\u00e9", "\U0001D465", "\uE000",
                                      "2. ", "-|-",   ":-:"};
    std::mt19937 random(20260611);
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int i = 0; i < 5000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += pieces[std::size_t(pick(random))];
        const MarkdownPrePass pass = markdownPrePass(text, 2);
        ASSERT_EQ(pass.restored(pass.markdown), text) << text.toStdString();
        ASSERT_EQ(md4cBlockEvents(pass.markdown), md4cBlockEvents(text)) << text.toStdString();
    }
}

} // namespace
} // namespace qm
