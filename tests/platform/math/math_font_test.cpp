// The MATH table reader against values of TeX Gyre DejaVu Math (read independently from the
// font file), and its refusal of data that is no math font.
#include "platform/math/math_font.h"
#include "qt_printers.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qm::math {
namespace {

const MathFont& font()
{
    const MathFont* f = MathFont::shared();
    if (!f) throw std::runtime_error("the math font (fonts-texgyre-math) is not installed");
    return *f;
}

TEST(MathFontTest, ReadsTheHeadAndTheConstants)
{
    const MathFont& f = font();
    EXPECT_EQ(f.unitsPerEm(), 1000);
    const MathConstants& c = f.constants();
    struct Case
    {
        const char* name;
        int actual;
        int expected;
    };
    const Case cases[] = {
        {"ScriptPercentScaleDown", c.scriptPercentScaleDown, 80},
        {"ScriptScriptPercentScaleDown", c.scriptScriptPercentScaleDown, 65},
        {"DelimitedSubFormulaMinHeight", c.delimitedSubFormulaMinHeight, 1333},
        {"DisplayOperatorMinHeight", c.displayOperatorMinHeight, 1333},
        {"MathLeading", c.mathLeading, 120},
        {"AxisHeight", c.axisHeight, 275},
        {"AccentBaseHeight", c.accentBaseHeight, 539},
        {"SubscriptShiftDown", c.subscriptShiftDown, 277},
        {"SuperscriptShiftUp", c.superscriptShiftUp, 381},
        {"SuperscriptShiftUpCramped", c.superscriptShiftUpCramped, 312},
        {"SubSuperscriptGapMin", c.subSuperscriptGapMin, 120},
        {"SpaceAfterScript", c.spaceAfterScript, 40},
        {"LowerLimitBaselineDropMin", c.lowerLimitBaselineDropMin, 511},
        {"FractionNumeratorDisplayStyleShiftUp", c.fractionNumeratorDisplayStyleShiftUp, 635},
        {"FractionRuleThickness", c.fractionRuleThickness, 64},
        {"FractionDenomDisplayStyleGapMin", c.fractionDenomDisplayStyleGapMin, 120},
        {"SkewedFractionHorizontalGap", c.skewedFractionHorizontalGap, 300},
        {"OverbarRuleThickness", c.overbarRuleThickness, 52},
        {"RadicalExtraAscender", c.radicalExtraAscender, 96},
        {"RadicalKernAfterDegree", c.radicalKernAfterDegree, -526},
        {"RadicalDegreeBottomRaisePercent", c.radicalDegreeBottomRaisePercent, 55},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.actual, k.expected) << k.name;
}

TEST(MathFontTest, ReadsGlyphInfoAndVariants)
{
    const MathFont& f = font();
    const quint32 integral = f.glyphFor(U'\u222B');
    ASSERT_NE(integral, 0u);
    EXPECT_EQ(f.italicsCorrection(integral), 153);
    EXPECT_EQ(f.italicsCorrection(f.glyphFor(U'+')), 0);

    // Vertical sizes of the integral grow, start with the glyph itself, and one reaches the
    // display operator height; its assembly has an extender between two ends.
    const auto sizes = f.variants(integral, MathFont::Axis::Vertical);
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_EQ(sizes.front().glyph, integral);
    for (size_t i = 1; i < sizes.size(); ++i)
        EXPECT_GT(sizes[i].advance, sizes[i - 1].advance);
    EXPECT_GE(sizes.back().advance, f.constants().displayOperatorMinHeight);
    const auto assembly = f.assembly(integral, MathFont::Axis::Vertical);
    ASSERT_TRUE(assembly.has_value());
    ASSERT_EQ(assembly->parts.size(), 3u);
    EXPECT_FALSE(assembly->parts[0].extender);
    EXPECT_TRUE(assembly->parts[1].extender);
    EXPECT_FALSE(assembly->parts[2].extender);

    // The circumflex stretches sideways only; the arrow has horizontal sizes.
    const quint32 hat = f.glyphFor(U'\u0302');
    EXPECT_TRUE(f.variants(hat, MathFont::Axis::Vertical).empty());
    EXPECT_GE(f.variants(hat, MathFont::Axis::Horizontal).size(), 3u);
    EXPECT_TRUE(f.topAccentAttachment(hat).has_value());
    EXPECT_FALSE(f.variants(f.glyphFor(U'\u2192'), MathFont::Axis::Horizontal).empty());
    EXPECT_EQ(f.minConnectorOverlap(), 40);
}

TEST(MathFontTest, MapsCharactersOutsideTheBasicPlane)
{
    const MathFont& f = font();
    EXPECT_NE(f.glyphFor(U'\U0001D44E'), 0u); // mathematical italic small a
    EXPECT_NE(f.glyphFor(U'\U0001D539'), 0u); // double-struck capital B
    EXPECT_NE(f.glyphFor(U'\U0001D44E'), f.glyphFor(U'a'));
    EXPECT_EQ(f.glyphFor(U'\U0010FFFD'), 0u);
}

TEST(MathFontTest, RefusesDataThatIsNoMathFont)
{
    const QByteArray inputs[] = {QByteArray(), QByteArray("OTTO"), QByteArray(4096, '\xff'),
                                 QByteArray("\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12)};
    for (const QByteArray& data : inputs) {
        QString error;
        EXPECT_EQ(MathFont::fromData(data, &error), nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
    // A font without a MATH table (a monospaced text face) is refused with that reason.
    QFile serif(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    if (serif.open(QIODevice::ReadOnly)) {
        QString error;
        EXPECT_EQ(MathFont::fromData(serif.readAll(), &error), nullptr);
        EXPECT_EQ(error, QStringLiteral("The font has no MATH table"));
    }
}

TEST(MathFontTest, SearchPathPutsTheOverrideFirst)
{
    qputenv("QM_MATH_FONT", "/opt/fonts/custom-math.otf");
    const QStringList paths = MathFont::searchPath();
    qunsetenv("QM_MATH_FONT");
    ASSERT_FALSE(paths.isEmpty());
    EXPECT_EQ(paths.front(), QStringLiteral("/opt/fonts/custom-math.otf"));
    EXPECT_TRUE(paths.contains(
        QStringLiteral("/usr/share/texmf/fonts/opentype/public/tex-gyre-math/texgyredejavu-math.otf")));
}

} // namespace
} // namespace qm::math
