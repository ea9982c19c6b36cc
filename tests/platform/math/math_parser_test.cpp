// The language: sources to box structure, letters to mathematical characters, the spacing of
// atom classes, and refusal of malformed input (never a crash, a throw or a hang).
#include "math_box_describe.h"
#include "platform/math/math_formula.h"
#include "platform/math/math_parser.h"
#include "qt_printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

namespace qm::math {
namespace {

using testing::describe;

struct StructureCase
{
    const char* tex;
    MathStyle style;
    const char* expected;
};

constexpr MathStyle T = MathStyle::Text;
constexpr MathStyle D = MathStyle::Display;

TEST(MathParserTest, BuildsTheBoxStructureOfEachConstruct)
{
    const StructureCase cases[] = {
        // Atoms and groups
        {"a+b", T, "Row(Char Char Char)"},
        {"{a}", T, "Row(Char)"},
        {"{ab}c", T, "Row(Row(Char Char) Char)"},
        // Fractions, with single-token arguments too
        {"\\frac{a}{b}", T, "Row(Fraction(num:Char den:Char))"},
        {"\\frac12", T, "Row(Fraction(num:Char den:Char))"},
        {"\\frac{a+b}{\\frac{c}{d}}", D,
         "Row(Fraction(num:Row(Char Char Char) den:Fraction(num:Char den:Char)))"},
        {"\\dfrac\\alpha\\beta", T, "Row(Fraction(num:Char den:Char))"},
        // Scripts, in either order, nested, on groups, chemistry
        {"x^2", T, "Row(Scripts(nuc:Char sup:Char))"},
        {"x_i^2", T, "Row(Scripts(nuc:Char sup:Char sub:Char))"},
        {"x^2_i", T, "Row(Scripts(nuc:Char sup:Char sub:Char))"},
        {"x^{y^{z}}", T, "Row(Scripts(nuc:Char sup:Scripts(nuc:Char sup:Char)))"},
        {"{(a+b)}^2", T, "Row(Scripts(nuc:Row(Char Char Char Char Char) sup:Char))"},
        {"^2x", T, "Row(Scripts(nuc:Row() sup:Char) Char)"},
        {"H_2O", T, "Row(Scripts(nuc:Char sub:Char) Char)"},
        {"SO_4^{2-}", T, "Row(Char Scripts(nuc:Char sup:Row(Char Char) sub:Char))"},
        {"f'(x)", T, "Row(Row(Char Char) Char Char Char)"},
        {"f''^2", T, "Row(Scripts(nuc:Row(Char Char) sup:Char))"},
        {"10^\\circ", T, "Row(Char Scripts(nuc:Char sup:Char))"},
        // Roots
        {"\\sqrt{x}", T, "Row(Radical(rad:Char))"},
        {"\\sqrt[3]{x+1}", T, "Row(Radical(rad:Row(Char Char Char) deg:Char))"},
        {"\\sqrt{\\sqrt{x}}", T, "Row(Radical(rad:Radical(rad:Char)))"},
        // Big operators: limits in display, scripts beside in text, integrals beside always
        {"\\sum_{i=1}^{n} i", D, "Row(BigOp[limits](nuc:Char over:Char under:Row(Char Char Char)) Char)"},
        {"\\sum_{i=1}^{n} i", T, "Row(BigOp(nuc:Char sup:Char sub:Row(Char Char Char)) Char)"},
        {"\\sum\\limits_{i} a", T, "Row(BigOp[limits](nuc:Char under:Char) Char)"},
        {"\\sum\\nolimits_{i} a", D, "Row(BigOp(nuc:Char sub:Char) Char)"},
        {"\\int_0^1 f", D, "Row(BigOp(nuc:Char sup:Char sub:Char) Char)"},
        {"\\int\\limits_0^1", D, "Row(BigOp[limits](nuc:Char over:Char under:Char))"},
        {"\\lim_{x\\to 0}", D, "Row(BigOp[limits](nuc:Text under:Row(Char Char Char)))"},
        {"\\sin x", T, "Row(BigOp(nuc:Text) Char)"},
        {"\\sin^2 x", D, "Row(BigOp(nuc:Text sup:Char) Char)"},
        {"\\operatorname{sgn} x", T, "Row(BigOp(nuc:Text) Char)"},
        {"\\operatorname*{argmax}_x", D, "Row(BigOp[limits](nuc:Text under:Char))"},
        // Delimiters
        {"\\left(x\\right)", T, "Row(Delimited(open:Delimiter'(' body:Row(Char) close:Delimiter')'))"},
        {"\\left\\{x\\middle|y\\right.", T,
         "Row(Delimited(open:Delimiter'{' body:Row(Char) mid:Delimiter'|' body:Row(Char) "
         "close:Delimiter'.'))"},
        {"\\left\\langle u\\right\\rangle", T,
         "Row(Delimited(open:Delimiter'⟨' body:Row(Char) close:Delimiter'⟩'))"},
        {"\\bigl( x \\bigr)", T, "Row(Delimiter'(' Char Delimiter')')"},
        {"\\binom{n}{k}", T,
         "Row(Delimited(open:Delimiter'(' body:Fraction(num:Char den:Char) close:Delimiter')'))"},
        // Environments
        {"\\begin{matrix}a&b\\\\c&d\\end{matrix}", T,
         "Row(Matrix[2x2](Row(Char) Row(Char) Row(Char) Row(Char)))"},
        {"\\begin{pmatrix}1&2\\\\3&4\\\\\\end{pmatrix}", T,
         "Row(Delimited(open:Delimiter'(' body:Matrix[2x2](Row(Char) Row(Char) Row(Char) Row(Char)) "
         "close:Delimiter')'))"},
        {"\\begin{bmatrix}1&2&3\\end{bmatrix}", T,
         "Row(Delimited(open:Delimiter'[' body:Matrix[1x3](Row(Char) Row(Char) Row(Char)) "
         "close:Delimiter']'))"},
        {"\\begin{vmatrix}a\\\\b&c\\end{vmatrix}", T,
         "Row(Delimited(open:Delimiter'|' body:Matrix[2x2](Row(Char) Row() Row(Char) Row(Char)) "
         "close:Delimiter'|'))"},
        {"\\begin{cases}1&x>0\\\\0&x\\le 0\\end{cases}", T,
         "Row(Delimited(open:Delimiter'{' body:Matrix[2x2](Row(Char) Row(Char Char Char) Row(Char) Row(Char "
         "Char Char)) "
         "close:Delimiter'.'))"},
        {"\\begin{aligned}a&=b\\\\&=c\\end{aligned}", D,
         "Row(Matrix[2x2](Row(Char) Row(Char Char) Row() Row(Char Char)))"},
        // Spaces, text, accents
        {"a\\,b\\quad c~d", T, "Row(Char Space Char Space Char Space Char)"},
        {"\\text{if } x", T, "Row(Text Char)"},
        {"\\text{a \\textbf{b}}", T, "Row(Row(Text Text))"},
        {"\\hat{x}", T, "Row(Accent(base:Char mark:Char))"},
        {"\\overline{AB}", T, "Row(Accent(base:Row(Char Char)))"},
        {"\\overrightarrow{AB}", T, "Row(Accent(base:Row(Char Char) mark:Char))"},
        {"\\mathbb{R}^n", T, "Row(Scripts(nuc:Char sup:Char))"},
        // Colour: a switch colours the rest of its group, \textcolor its argument
        {"a \\color{red} b c", T, "Row(Char Color(body:Row(Char Char)))"},
        {"{\\color{red} b} c", T, "Row(Color(body:Char) Char)"},
        {"\\textcolor{#0a0}{x}+y", T, "Row(Color(body:Char) Char Char)"},
        // Extensible arrows, frames and strikes
        {"A \\xrightarrow[below]{above} B", T,
         "Row(Char Arrow(base:Delimiter'→' over:Row(Char Char Char Char Char) under:Row(Char Char Char Char "
         "Char)) "
         "Char)"},
        {"\\xleftarrow{}", T, "Row(Arrow(base:Delimiter'←'))"},
        {"\\boxed{x}", T, "Row(Enclose(body:Char mark:Enclose()))"},
        {"\\cancel{x}", T, "Row(Enclose(body:Char mark:Enclose()))"},
        {"\\colorbox{yellow}{hi}", T, "Row(Enclose(body:Text mark:Enclose()))"},
        // Stacks: \substack, infix fractions, \genfrac
        {"\\substack{a\\\\b}", T, "Row(Matrix[2x1](Row(Char) Row(Char)))"},
        {"{a \\atop b}", T, "Row(Fraction(num:Char den:Char))"},
        {"a+b \\over c", T, "Row(Fraction(num:Row(Char Char Char) den:Char))"},
        {"{n \\choose k}", T,
         "Row(Delimited(open:Delimiter'(' body:Fraction(num:Char den:Char) close:Delimiter')'))"},
        {"\\genfrac{[}{]}{0pt}{}{a}{b}", T,
         "Row(Delimited(open:Delimiter'[' body:Fraction(num:Char den:Char) close:Delimiter']'))"},
        // Labels of braces stand above and below them
        {"\\overbrace{a+b}^{n}", T, "Row(Scripts(nuc:Accent(base:Row(Char Char Char) mark:Char) over:Char))"},
        {"\\underbrace{a+b}_{n}", T,
         "Row(Scripts(nuc:Accent(base:Row(Char Char Char) mark:Char) under:Char))"},
        // Arrays with rules, top-level lines, macros
        {"\\begin{array}{c|c} a & b \\\\ \\hline c & d \\end{array}", T,
         "Row(Matrix[2x2](Row(Char) Row(Char) Row(Char) Row(Char)))"},
        {"a \\\\ b", T, "Row(Matrix[2x1](Row(Char) Row(Char)))"},
        {"\\def\\sq#1{#1^2} \\sq{x}", T, "Row(Scripts(nuc:Char sup:Char))"},
        {"\\newcommand{\\pair}[2][0]{(#1,#2)} \\pair{y}", T, "Row(Char Char Char Char Char)"},
        {"\\bra{\\psi}", T, "Row(Row(Char Char Char))"},
        // Math inside text, \mathop with limits, accents of text
        {"\\text{area $x^2$ here}", T, "Row(Row(Text Scripts(nuc:Char sup:Char) Text))"},
        {"\\text{so \\(y\\)}", T, "Row(Row(Text Char))"},
        {"\\mathop{\\mathrm{lim}}_{x}", D, "Row(Scripts(nuc:Row(Char Char Char) under:Char))"},
        {"\\mathop{\\mathrm{lim}}\\nolimits_{x}", D, "Row(Scripts(nuc:Row(Char Char Char) sub:Char))"},
        {"\\text{caf\\'e}", T, "Row(Text)"},
        {"\\begin{matrix} a \\\\[6pt] b \\end{matrix}", T, "Row(Matrix[2x1](Row(Char) Row(Char)))"},
    };
    for (const StructureCase& c : cases) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(c.tex), c.style, 16);
        ASSERT_TRUE(f.ok()) << c.tex << ": " << f.error().toStdString();
        EXPECT_EQ(describe(*f.root()), QString::fromUtf8(c.expected)) << c.tex;
    }
}

TEST(MathParserTest, MapsLettersToTheirMathematicalCharacters)
{
    struct Case
    {
        const char* tex;
        const char* drawn; // the characters of the Char boxes, in order
    };
    const Case cases[] = {
        {"x", "𝑥"},
        {"h", "ℎ"},
        {"2", "2"},
        {"\\alpha\\Gamma", "𝛼Γ"},
        {"\\epsilon\\varepsilon\\phi\\varphi", "𝜖𝜀𝜙𝜑"},
        {"\\mathrm{d}x", "d𝑥"},
        {"\\mathbf{v1}", "𝐯𝟏"},
        {"\\mathit{B}", "𝐵"},
        {"\\mathsf{T}", "𝖳"},
        {"\\mathbb{NZQRC}", "ℕℤℚℝℂ"},
        {"\\mathcal{L}", "ℒ"},
        {"a-b", "𝑎−𝑏"},
        {"\\le\\ge\\ne\\neq\\approx\\equiv\\propto\\infty", "≤≥≠≠≈≡∝∞"},
        {"\\times\\div\\pm\\mp\\cdot", "×÷±∓⋅"},
        {"\\in\\notin\\subset\\subseteq\\cup\\cap\\emptyset", "∈∉⊂⊆∪∩∅"},
        {"\\forall\\exists\\neg\\land\\lor", "∀∃¬∧∨"},
        {"\\to\\Rightarrow\\Leftrightarrow\\mapsto\\rightleftharpoons", "→⇒⇔↦⇌"},
        {"\\partial\\nabla\\angle\\triangle\\perp\\parallel\\degree", "∂∇∠△⟂∥°"},
        {"\\%\\$\\{\\}", "%${}"},
        {"\\not=\\not\\in", "≠∉"},
    };
    for (const Case& c : cases) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(c.tex), MathStyle::Text, 16);
        ASSERT_TRUE(f.ok()) << c.tex << ": " << f.error().toStdString();
        QString drawn;
        std::function<void(const MathBox&)> walk = [&](const MathBox& b) {
            if (b.kind == MathBox::Kind::Char) drawn += b.text;
            for (const MathBox& child : b.children)
                walk(child);
        };
        walk(*f.root());
        EXPECT_EQ(drawn, QString::fromUtf8(c.drawn)) << c.tex;
    }
}

// The glue between atoms, in mu, left to right at the top level.
std::vector<int> glueInMu(const MathFormula& f)
{
    std::vector<int> out;
    for (const MathBox& c : f.root()->children)
        if (c.kind == MathBox::Kind::Space && c.text.isEmpty())
            out.push_back(int(std::lround(c.width * 18 / c.size)));
    return out;
}

TEST(MathParserTest, SpacesAtomsByTheirClasses)
{
    struct Case
    {
        const char* tex;
        std::vector<int> mu;
    };
    const Case cases[] = {
        {"a+b", {4, 4}},          // binary: medium
        {"a=b", {5, 5}},          // relation: thick
        {"-a", {}},               // a leading minus is ordinary
        {"a=-b", {5, 5}},         // a binary after a relation is ordinary
        {"a+", {}},               // ... and so is a trailing one
        {"(-a)", {}},             // ... and one after an opening
        {"a,b", {3}},             // punctuation: thin after
        {"\\sin x", {3}},         // operator then ordinary: thin
        {"f(x)", {}},             // an operator name is not involved: no glue
        {"a\\ldots b", {3, 3}},   // inner
        {"x \\in A", {5, 5}},     // relations from commands
        {"a \\cdot b", {4, 4}},   // binaries from commands
        {"\\frac12 + 1", {4, 4}}, // a fraction is inner
    };
    for (const Case& c : cases) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(c.tex), MathStyle::Text, 18);
        ASSERT_TRUE(f.ok()) << c.tex;
        EXPECT_EQ(glueInMu(f), c.mu) << c.tex;
    }
    // Binary and relation spaces are left out in scripts.
    const MathFormula scripted = MathFormula::layout(QStringLiteral("x^{a+b=c}"), MathStyle::Text, 18);
    const MathBox* sup = scripted.root()->children.front().child(MathBox::Role::Superscript);
    ASSERT_NE(sup, nullptr);
    for (const MathBox& c : sup->children)
        EXPECT_NE(c.kind, MathBox::Kind::Space);
}

TEST(MathParserTest, RefusesMalformedInputWithAShortMessage)
{
    struct Case
    {
        const char* tex;
        const char* message;
    };
    const Case cases[] = {
        {"\\frac{a}", "Missing argument for \\frac"},
        {"\\sqrt", "Missing argument for \\sqrt"},
        {"x^", "Missing argument after ^"},
        {"x_}", "Missing argument after _"},
        {"{a", "Missing }"},
        {"a}", "Unexpected }"},
        {"x^1^2", "Double superscript"},
        {"x_1_2", "Double subscript"},
        {"x^2'", "Double superscript"},
        {"\\foo", "Unknown command \\foo"},
        {"\\text{\\foo}", "Unknown command \\foo in text"},
        {"a & b", "& outside an environment"},
        {"a \\hline b", "\\hline belongs at the start of a row of an array"},
        {"\\color{notacolour} x", "Unknown colour notacolour"},
        {"\\textcolor{red}", "Missing argument for \\textcolor"},
        {"\\begin{array}{cx} a \\end{array}", "Unknown column type x in array"},
        {"a \\over b \\over c", "Only one infix fraction fits in a group"},
        {"\\def\\a{\\a}\\a", "The formula's macros expand too far"},
        {"\\def\\a{x\\a\\a}\\a", "The formula's macros expand too far"},
        {"\\newcommand{x}{y}", "\\newcommand needs a command to define"},
        {"\\kern 3 apples", "Bad size for \\kern"},
        {"\\xrightarrow[a{x}", "Missing ] after \\xrightarrow["},
        {"\\substack{a \\\\ b", "Missing } after \\substack"},
        {"\\begin{array}{c} a \\\\[4zz] b \\end{array}", "Bad size after \\\\"},
        {"\\left( x", "Missing \\right"},
        {"x \\right)", "\\right without \\left"},
        {"x \\middle|", "\\middle without \\left"},
        {"\\left x \\right)", "Bad delimiter after \\left"},
        {"\\left(", "Missing \\right"},
        {"\\left", "Missing delimiter after \\left"},
        {"\\begin{foo}a\\end{foo}", "Unknown environment foo"},
        {"\\begin{matrix} a", "Missing \\end{matrix}"},
        {"\\begin{matrix} a \\end{pmatrix}", "\\begin{matrix} ended by \\end{pmatrix}"},
        {"\\end{matrix}", "\\end without \\begin"},
        {"\\sqrt[3{x}", "Missing ] after \\sqrt["},
        {"\\text{abc", "Missing } after \\text"},
        {"\\limits", "\\limits must follow an operator"},
        {"x\\nolimits", "\\nolimits must follow an operator"},
        {"\\not\\alpha", "\\not cannot negate what follows it"},
        {"x\\", "A lone backslash ends the formula"},
    };
    for (const Case& c : cases) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(c.tex), MathStyle::Text, 16);
        EXPECT_FALSE(f.ok()) << c.tex;
        EXPECT_EQ(f.error(), QString::fromUtf8(c.message)) << c.tex;
        EXPECT_EQ(f.root(), nullptr);
        EXPECT_EQ(f.width(), 0);
        EXPECT_EQ(f.height(), 0);
    }
}

TEST(MathParserTest, LimitsTheNestingDepth)
{
    const auto nested = [](const char* open, const char* close, int depth) -> QString {
        return QString::fromLatin1(open).repeated(depth) + QLatin1Char('x') +
               QString::fromLatin1(close).repeated(depth);
    };
    struct Case
    {
        const char* open;
        const char* close;
    };
    const Case shapes[] = {{"{", "}"},
                           {"x^{", "}"},
                           {"\\sqrt{", "}"},
                           {"\\frac{1}{", "}"},
                           {"\\left(", "\\right)"},
                           {"\\begin{matrix}", "\\end{matrix}"},
                           {"\\hat{", "}"}};
    for (const Case& s : shapes) {
        const MathFormula shallow = MathFormula::layout(nested(s.open, s.close, 8), MathStyle::Display, 16);
        EXPECT_TRUE(shallow.ok()) << s.open << ": " << shallow.error().toStdString();
        const MathFormula deep = MathFormula::layout(nested(s.open, s.close, 500), MathStyle::Display, 16);
        EXPECT_FALSE(deep.ok()) << s.open;
        EXPECT_EQ(deep.error(), QStringLiteral("The formula is nested too deeply")) << s.open;
    }
    const MathFormula tooLong =
        MathFormula::layout(QStringLiteral("x+").repeated(20000), MathStyle::Text, 16);
    EXPECT_EQ(tooLong.error(), QStringLiteral("The formula is too long"));
}

TEST(MathParserTest, GarbageNeverCrashesOrHangs)
{
    const char* garbage[] = {
        "}{",
        "^^^",
        "_",
        "\\\\\\",
        "&&&",
        "\\left",
        "\\right",
        "\\begin",
        "\\begin{",
        "\\begin{}",
        "\\frac",
        "$",
        "\\sqrt[",
        "]]]",
        "{{{{",
        "\\left(\\right",
        "\\middle|",
        "\\text",
        "\\operatorname",
        "''''''",
        "x'''''",
        "\\big",
        "\\bigl(",
        "\\begin{array}{",
        "\\begin{array}{cc} a & b \\\\",
        "\\frac{}{}",
        "\\sqrt[]{}",
        "{}^{}_{}",
        "\\left.\\right.",
        "\\begin{matrix}\\end{matrix}",
        "\\begin{matrix}&&&\\\\\\\\\\end{matrix}",
        "%",
        "\\%%",
        "\\text{}",
        "\\hat{}",
        "\\overrightarrow{}",
        "\\binom{}{}",
        "\\sum^{}_{}",
        "x^{_{^{_{}}}}",
        "\\mathbb{}",
        "\\mathbb{\\frac12}",
        "\\not",
        "\\not=",
        "\\limits\\limits",
        "\u0000",
        "\uFFFF",
        "\U0001F600^2",
        "\\text{\U0001F600 ж}",
        "\\left\\{\\middle\\|\\middle/\\right\\}",
        "\\\\[2pt]",
        "\\begin{cases}\\end{cases}",
        "\\begin{aligned}&\\end{aligned}",
        "\\Bigg(\\Bigg)",
        "\\displaystyle",
        "\\scriptstyle x^2",
        "\\displaystyle\\sum_1^2\\textstyle\\sum_1^2",
    };
    for (const char* tex : garbage) {
        for (const MathStyle style : {MathStyle::Text, MathStyle::Display}) {
            const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), style, 16);
            EXPECT_TRUE(f.ok() || !f.error().isEmpty()) << tex;
            EXPECT_TRUE(std::isfinite(f.width()) && std::isfinite(f.height())) << tex;
        }
    }
    // Random strings over the characters that mean something to the parser.
    const QString alphabet = QStringLiteral("{}^_&\\'~%[]()|.,=+-xy12 ");
    const QStringList words = {QStringLiteral("\\frac"),         QStringLiteral("\\sqrt"),
                                                                                QStringLiteral("\\left"),         QStringLiteral("\\right"),
                                                                                                                                 QStringLiteral("\\middle"),       QStringLiteral("\\begin{pmatrix}"),
                                                                                                                                                                                  QStringLiteral("\\end{pmatrix}"), QStringLiteral("\\\\"),
                                                                                                                                                                                                                                   QStringLiteral("\\sum"),          QStringLiteral("\\limits"),
                                                                                                                                                                                                                                                                                    QStringLiteral("\\text{"),        QStringLiteral("\\hat"),
                                                                                                                                                                                                                                                                                                                                     QStringLiteral("\\big"),          QStringLiteral("\\binom"),
                                                                                                                                                                                                                                                                                                                                                                                      QStringLiteral("\\not")};
    QRandomGenerator random(20261217);
    for (int i = 0; i < 3000; ++i) {
        QString tex;
        const int length = random.bounded(1, 40);
        for (int k = 0; k < length; ++k) {
            if (random.bounded(4) == 0)
                tex += words[random.bounded(int(words.size()))];
            else
                tex += alphabet[random.bounded(int(alphabet.size()))];
        }
        const MathFormula f = MathFormula::layout(tex, i % 2 ? MathStyle::Display : MathStyle::Text, 16);
        ASSERT_TRUE(f.ok() || !f.error().isEmpty()) << tex.toStdString();
        ASSERT_TRUE(std::isfinite(f.width()) && std::isfinite(f.ascent()) && std::isfinite(f.descent()))
            << tex.toStdString();
    }
}

} // namespace
} // namespace qm::math
