// Formulas as one line of plain text: what list previews and screen readers get instead of the
// source.
#include "platform/math/math_plain_text.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace qm::math {
namespace {

TEST(MathPlainTextTest, WritesEachConstructAsText)
{
    const std::pair<const char*, const char*> cases[] = {
        // Letters lose their italic; relations and operators are spaced, a leading sign is not
        {"F = ma", "F = ma"},
        {"a+b-c", "a + b − c"},
        {"-x", "−x"},
        {"\\alpha+\\beta", "α + β"},
        {"2\\,\\text{kg}\\times 3\\,\\text{m/s}^2", "2 kg × 3 m/s²"},
        // Fractions: parenthesised parts only when a part is more than one term
        {"\\frac{1}{2}", "1/2"},
        {"\\frac{a+b}{2}", "(a + b)/2"},
        {"\\frac{mv^2}{r}", "mv²/r"},
        {"\\dfrac{\\frac{a}{b}}{c}", "(a/b)/c"},
        // Scripts: raised and lowered characters, else the marks
        {"x^{n+1}", "xⁿ⁺¹"},
        {"v_0 + a t", "v₀ + at"},
        {"x_{i,j}", "x_(i, j)"},
        {"e^{-kt}", "e^(−kt)"},
        {"90^\\circ", "90°"},
        {"f'(x)", "f′(x)"},
        {"\\sum_{i=1}^{n} i", "∑ᵢ₌₁ⁿi"},
        // Roots, operator names, delimiters, accents
        {"\\sqrt{x+1}", "√(x + 1)"},
        {"\\sqrt[3]{8}", "³√8"},
        {"\\sin x + \\cos(y)", "sin x + cos(y)"},
        {"\\left( \\frac{1}{2} \\right)", "(1/2)"},
        {"\\vec{v}", "v⃗"},
        {"\\binom{n}{k}", "(n k)"},
        {"\\begin{pmatrix}1&2\\\\3&4\\end{pmatrix}", "(1, 2; 3, 4)"},
        {"a\\phantom{bbb}c", "ac"},
        {"\\mathbb{R}", "ℝ"},
        {"\\mathbf{F}", "F"},
    };
    for (const auto& [tex, expected] : cases)
        EXPECT_EQ(plainTextOf(QString::fromUtf8(tex)), QString::fromUtf8(expected)) << tex;
}

TEST(MathPlainTextTest, ASourceThatDoesNotParseGivesNone)
{
    for (const char* tex : {"\\frac{1}{", "x^^2", "\\nosuchcommand"})
        EXPECT_EQ(plainTextOf(QString::fromUtf8(tex)), std::nullopt) << tex;
}

} // namespace
} // namespace qm::math
