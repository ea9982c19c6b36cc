// The text rules of the markdown view: prose wrapped in math, the plain-text form, figure ids
// of image addresses and the size ending of an address.
#include "app/core/markdown/markdown_document.h"
#include "app/core/markdown/markdown_v1_view.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(UnwrapProseMaths, TurnsTextCommandsIntoMarkdown)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"A $\\textbf{bold}$ word", "A **bold** word"},
        {"A $\\textit{slanted}$ and $\\emph{stressed}$ word", "A *slanted* and *stressed* word"},
        {"$ \\text { plain words } $ end", "plain words end"},
        {"$\\textrm{roman}$ $\\textnormal{normal}$", "roman normal"},
        // Only a space in braces: left for the math renderer.
        {"$\\text{ }$", "$\\text{ }$"},
        // More than one command, or math around it: not prose.
        {"$\\text{a} + 1$", "$\\text{a} + 1$"},
        {"$x^{\\text{cm}}$", "$x^{\\text{cm}}$"},
        // Display math is never prose.
        {"$$\\text{shown}$$", "$$\\text{shown}$$"},
        {"no commands $x$", "no commands $x$"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MarkdownV1View::unwrapProseMaths(in), out) << in.toStdString();
}

TEST(StripToPlainText, KeepsWordsAndWritesFormulasAsText)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"Find $x^2$ when **x** is *two*", "Find x² when x is two"},
        {"See ![graph](asset:0b7e6a10-1f2c-4c39-9d1e-2a1b3c4d5e6f) and\n\n$$\\frac{1}{2}$$",
         "See and 1/2"},
        {"A $2\\,\\text{kg}$ mass at $3\\,\\text{m/s}^2$.", "A 2 kg mass at 3 m/s²."},
        // The prose's markers never reach into a formula; one that does not parse stays source.
        {"**Bold** $x_{i,j}$ and $\\frac{1}{$", "Bold x_(i, j) and \\frac{1}{"},
        {"# Heading\n> quoted `code` ++under++", "Heading quoted code under"},
        {"  spaced \n\t out  ", "spaced out"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MarkdownV1View::stripToPlainText(in), out) << in.toStdString();
}

// Shown, a gap to fill in stays a gap ("___"); spoken, it goes with the other markers. A line of
// underscores alone is a rule and goes either way.
TEST(StripToPlainText, KeepsABlankToFillInWhenAsked)
{
    struct Case
    {
        QString in, shown, spoken;
    };
    const std::vector<Case> cases{
        {"the cell's energy comes from the ___.", "the cell's energy comes from the ___.",
         "the cell's energy comes from the ."},
        {"_____ is the powerhouse", "___ is the powerhouse", "is the powerhouse"},
        {"Above\n___\nbelow __bold__", "Above below bold", "Above below bold"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkdownV1View::stripToPlainText(c.in, true), c.shown) << c.in.toStdString();
        EXPECT_EQ(MarkdownV1View::stripToPlainText(c.in), c.spoken) << c.in.toStdString();
    }
}

TEST(AssetIdOf, OnlyAssetAddressesWrittenInTheTextAreFigures)
{
    const QString upper = QStringLiteral("0B7E6A10-1F2C-4C39-9D1E-2A1B3C4D5E6F");
    const QString lower = upper.toLower();
    struct Case
    {
        QString address;
        QString source;
        std::optional<QString> id;
    };
    const std::vector<Case> cases{
        {"asset:" + lower, "![f](asset:" + lower + ")", lower},
        {"asset:" + upper, "![f](asset:" + upper + ")", lower},
        {"asset://" + lower, "![f](asset://" + lower + ")", std::nullopt},
        {"asset:" + lower + "?x=1", "![f](asset:" + lower + "?x=1)", std::nullopt},
        {"asset:not-a-uuid", "![f](asset:not-a-uuid)", std::nullopt},
        {"https://example.com/" + lower, "![f](https://example.com/" + lower + ")", std::nullopt},
        // The id must be written in the text as it stands, not as the start of a longer one.
        {"asset:" + lower, "![f](asset:" + lower + "0)", std::nullopt},
        {"asset:" + lower, "no reference here", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkdownV1View::assetIdOf(c.address, c.source), c.id) << c.address.toStdString();
    }
}

TEST(ImageAddress, SizeEndingGivesWidthAndHeight)
{
    const auto sized = MarkdownImageAddress::parse(QStringLiteral("asset:abc#320x200"));
    EXPECT_EQ(sized.address, QStringLiteral("asset:abc"));
    EXPECT_EQ(sized.width, 320);
    EXPECT_EQ(sized.height, 200);
    const auto plain = MarkdownImageAddress::parse(QStringLiteral("https://x/y.png#top"));
    EXPECT_EQ(plain.address, QStringLiteral("https://x/y.png#top"));
    EXPECT_FALSE(plain.width);
}

TEST(InlineObjectGeometry, PutsTheContentBaselineOnTheLineBaseline)
{
    // The text layout places a centred object (h + halfX) / 2 above the baseline.
    for (const auto& [ascent, descent, halfX] :
         std::vector<std::tuple<qreal, qreal, qreal>>{{10, 3, 4}, {20, 12, 4}, {5, 9, 4}, {8, 0, 5}}) {
        const auto g = InlineObjectGeometry::forContent(30, ascent, descent, halfX);
        const qreal above = (g.height + halfX) / 2;
        const qreal below = (g.height - halfX) / 2;
        EXPECT_DOUBLE_EQ(g.baseline, above);
        EXPECT_GE(above + 1e-9, ascent);
        EXPECT_GE(below + 1e-9, descent);
    }
}

} // namespace
} // namespace qm
