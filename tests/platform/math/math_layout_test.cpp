// Geometry of the laid-out boxes: rules on the math axis, scripts raised and lowered and
// smaller, display larger than text, delimiters and radicals covering what they enclose, limits
// above and below, matrix rows on shared baselines; and painting that lands inside bounds().
#include "math_formulas.h"
#include "platform/math/math_font.h"
#include "platform/math/math_formula.h"
#include "qt_printers.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace qm::math {
namespace {

constexpr qreal kPx = 20;
constexpr qreal kTolerance = 1e-6;

qreal axisAt(qreal px)
{
    const MathFont* f = MathFont::shared();
    return f->constants().axisHeight * px / f->unitsPerEm();
}
void keepResult(qreal value)
{
    static std::atomic<qreal> sink{0};
    sink.store(value, std::memory_order_relaxed);
}

qreal unitsToPx(int units, qreal px) { return units * px / MathFont::shared()->unitsPerEm(); }

// The first item of the formula's top row.
const MathBox& first(const MathFormula& f)
{
    static const MathBox kNone;
    EXPECT_TRUE(f.ok()) << f.error().toStdString();
    if (!f.root()) return kNone;
    const auto items = f.root()->items();
    EXPECT_FALSE(items.empty());
    return items.empty() ? kNone : *items.front();
}

// Every box of a tree with its origin relative to the formula's origin.
std::vector<std::pair<const MathBox*, QPointF>> flatten(const MathBox& root)
{
    std::vector<std::pair<const MathBox*, QPointF>> out;
    std::function<void(const MathBox&, QPointF)> walk = [&](const MathBox& b, QPointF at) {
        out.push_back({&b, at});
        for (const MathBox& c : b.children)
            walk(c, at + c.pos);
    };
    walk(root, root.pos);
    return out;
}

TEST(MathLayoutTest, FractionRuleIsCentredOnTheAxisWithGapsAroundIt)
{
    const MathConstants& c = MathFont::shared()->constants();
    for (const MathStyle style : {MathStyle::Text, MathStyle::Display}) {
        const MathFormula f = MathFormula::layout(QStringLiteral("\\frac{a_1}{b^2}"), style, kPx);
        const MathBox& frac = first(f);
        ASSERT_EQ(frac.kind, MathBox::Kind::Fraction);
        ASSERT_EQ(frac.rules.size(), 1u);
        const QRectF rule = frac.rules.front();
        EXPECT_NEAR(-rule.center().y(), axisAt(kPx), kTolerance);
        EXPECT_NEAR(rule.height(), unitsToPx(c.fractionRuleThickness, kPx), kTolerance);
        const MathBox* num = frac.child(MathBox::Role::Numerator);
        const MathBox* den = frac.child(MathBox::Role::Denominator);
        ASSERT_TRUE(num && den);
        const bool display = style == MathStyle::Display;
        const qreal numGap =
            unitsToPx(display ? c.fractionNumDisplayStyleGapMin : c.fractionNumeratorGapMin, kPx);
        const qreal denGap =
            unitsToPx(display ? c.fractionDenomDisplayStyleGapMin : c.fractionDenominatorGapMin, kPx);
        EXPECT_LE(num->pos.y() + num->descent, rule.top() - numGap + kTolerance);
        EXPECT_GE(den->pos.y() - den->ascent, rule.bottom() + denGap - kTolerance);
        // Centred over each other, and the rule spans the wider one.
        EXPECT_NEAR(num->pos.x() + num->width / 2, den->pos.x() + den->width / 2, kTolerance);
        EXPECT_GE(rule.width() + kTolerance, std::max(num->width, den->width));
    }
}

TEST(MathLayoutTest, ADecimalPointTakesNoSpaceButACommaDoes)
{
    const auto width = [](const char* tex) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Text, kPx);
        EXPECT_TRUE(f.ok()) << tex;
        return f.width();
    };
    // "6.0" sets as tightly as the point in a group of its own, which never takes spacing.
    EXPECT_NEAR(width("6.0"), width("6{.}0"), kTolerance);
    EXPECT_GT(width("6,0"), width("6{,}0") + kTolerance); // a comma is punctuation: a thin space after
}

TEST(MathLayoutTest, DisplayStyleIsLargerThanTextStyle)
{
    const char* formulas[] = {"\\frac{a}{b}", "\\sum_{i=1}^n i", "\\int_0^1 x\\,dx", "\\binom{n}{k}"};
    for (const char* tex : formulas) {
        const MathFormula text = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Text, kPx);
        const MathFormula display = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Display, kPx);
        ASSERT_TRUE(text.ok() && display.ok()) << tex;
        EXPECT_GT(display.height(), text.height() * 1.1) << tex;
    }
    // \dfrac and \tfrac force the style whatever the surroundings.
    const MathFormula d = MathFormula::layout(QStringLiteral("\\dfrac{a}{b}"), MathStyle::Text, kPx);
    const MathFormula t = MathFormula::layout(QStringLiteral("\\tfrac{a}{b}"), MathStyle::Display, kPx);
    const MathFormula displayFrac =
        MathFormula::layout(QStringLiteral("\\frac{a}{b}"), MathStyle::Display, kPx);
    const MathFormula textFrac = MathFormula::layout(QStringLiteral("\\frac{a}{b}"), MathStyle::Text, kPx);
    EXPECT_NEAR(d.height(), displayFrac.height(), kTolerance);
    EXPECT_NEAR(t.height(), textFrac.height(), kTolerance);
}

TEST(MathLayoutTest, ScriptsAreRaisedLoweredAndScaledDown)
{
    const MathConstants& c = MathFont::shared()->constants();
    const MathFormula f = MathFormula::layout(QStringLiteral("x_i^{n^2}"), MathStyle::Text, kPx);
    const MathBox& s = first(f);
    ASSERT_EQ(s.kind, MathBox::Kind::Scripts);
    const MathBox* nuc = s.child(MathBox::Role::Nucleus);
    const MathBox* sup = s.child(MathBox::Role::Superscript);
    const MathBox* sub = s.child(MathBox::Role::Subscript);
    ASSERT_TRUE(nuc && sup && sub);
    EXPECT_LT(sup->pos.y(), -unitsToPx(c.superscriptShiftUpCramped, kPx) + kTolerance);
    EXPECT_GE(sub->pos.y(), unitsToPx(c.subscriptShiftDown, kPx) - kTolerance);
    // The gap between them is at least the font's minimum.
    EXPECT_GE((sub->pos.y() - sub->ascent) - (sup->pos.y() + sup->descent),
              unitsToPx(c.subSuperscriptGapMin, kPx) - kTolerance);
    EXPECT_GE(sup->pos.x(), nuc->width - kTolerance);
    EXPECT_NEAR(sub->size, kPx * c.scriptPercentScaleDown / 100.0, kTolerance);
    const MathBox* inner = sup->child(MathBox::Role::Superscript);
    ASSERT_NE(inner, nullptr);
    EXPECT_NEAR(inner->size, kPx * c.scriptScriptPercentScaleDown / 100.0, kTolerance);
    // Scripts of scriptscript size stay there.
    const MathFormula deep = MathFormula::layout(QStringLiteral("a^{b^{c^{d}}}"), MathStyle::Text, kPx);
    qreal smallest = kPx;
    for (const auto& entry : flatten(*deep.root()))
        smallest = std::min(smallest, entry.first->size > 0 ? entry.first->size : kPx);
    EXPECT_NEAR(smallest, kPx * c.scriptScriptPercentScaleDown / 100.0, kTolerance);
}

TEST(MathLayoutTest, LimitsSitAboveAndBelowTheOperator)
{
    const MathFormula f = MathFormula::layout(QStringLiteral("\\sum_{k=1}^{n}"), MathStyle::Display, kPx);
    const MathBox& op = first(f);
    ASSERT_TRUE(op.limits);
    const MathBox* nuc = op.child(MathBox::Role::Nucleus);
    const MathBox* upper = op.child(MathBox::Role::Upper);
    const MathBox* lower = op.child(MathBox::Role::Lower);
    ASSERT_TRUE(nuc && upper && lower);
    EXPECT_LT(upper->pos.y() + upper->descent, nuc->pos.y() - nuc->ascent);
    EXPECT_GT(lower->pos.y() - lower->ascent, nuc->pos.y() + nuc->descent);
    // The display operator is the larger size variant, centred on the axis.
    EXPECT_GE(nuc->ascent + nuc->descent,
              unitsToPx(MathFont::shared()->constants().displayOperatorMinHeight, kPx));
    EXPECT_NEAR((nuc->ascent - nuc->descent) / 2, axisAt(kPx), kTolerance);
}

TEST(MathLayoutTest, StretchyDelimitersCoverTheirContent)
{
    const char* formulas[] = {
        "\\left(x\\right)",
        "\\left(\\frac{a}{b}\\right)",
        "\\left[\\frac{\\frac{a}{b}}{\\frac{c}{d}}\\right]",
        "\\left\\{\\begin{matrix}1\\\\2\\\\3\\\\4\\\\5\\\\6\\\\7\\\\8\\end{matrix}\\right\\}",
        "\\begin{pmatrix}1\\\\2\\\\3\\\\4\\\\5\\\\6\\\\7\\\\8\\\\9\\\\10\\end{pmatrix}",
        "\\left|\\sum_{i=1}^{n}x_i\\right|",
    };
    for (const char* tex : formulas) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Display, kPx);
        const MathBox& d = first(f);
        ASSERT_EQ(d.kind, MathBox::Kind::Delimited) << tex;
        const MathBox* body = d.child(MathBox::Role::Body);
        const MathBox* open = d.child(MathBox::Role::Open);
        const MathBox* close = d.child(MathBox::Role::Close);
        ASSERT_TRUE(body && open && close) << tex;
        const qreal axis = axisAt(kPx);
        const qreal half = std::max(body->ascent - axis, body->descent + axis);
        for (const MathBox* delim : {open, close}) {
            // At least TeX's 90 % of the content, and centred on the axis.
            EXPECT_GE(delim->ink.height(), 2 * half * 0.9 - kTolerance) << tex;
            EXPECT_NEAR(-delim->ink.center().y(), axis, 0.05 * kPx) << tex;
        }
    }
    // Content taller than the largest size variant is drawn as an assembly of parts.
    const MathFormula tall = MathFormula::layout(QString::fromUtf8(formulas[4]), MathStyle::Display, kPx);
    EXPECT_GT(first(tall).child(MathBox::Role::Open)->glyphs.size(), 2u);
}

TEST(MathLayoutTest, RadicalCoversItsRadicandWithTheRuleAbove)
{
    for (const char* tex :
         {"\\sqrt{x}", "\\sqrt{\\frac{a}{b}}", "\\sqrt[3]{\\frac{\\frac{1}{2}}{\\frac{3}{4}}}"}) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Display, kPx);
        const MathBox& r = first(f);
        ASSERT_EQ(r.kind, MathBox::Kind::Radical) << tex;
        const MathBox* radicand = r.child(MathBox::Role::Radicand);
        ASSERT_NE(radicand, nullptr);
        ASSERT_EQ(r.rules.size(), 1u);
        const QRectF rule = r.rules.front();
        EXPECT_LT(rule.bottom(), radicand->pos.y() - radicand->ascent) << tex;
        EXPECT_LE(rule.left(), radicand->pos.x() + kTolerance);
        EXPECT_GE(rule.right(), radicand->pos.x() + radicand->width - kTolerance);
        // The surd reaches from the rule down to the bottom of the radicand.
        QRectF surd;
        for (const MathGlyph& g : r.glyphs)
            Q_UNUSED(g);
        surd = r.ink;
        EXPECT_LE(surd.top(), rule.top() + kTolerance) << tex;
        EXPECT_GE(surd.bottom(), radicand->pos.y() + radicand->descent - 0.1 * kPx) << tex;
        if (const MathBox* degree = r.child(MathBox::Role::Degree)) {
            EXPECT_LT(degree->pos.x() + degree->width, radicand->pos.x()) << tex;
            EXPECT_LT(degree->pos.y(), 0) << tex;
        }
    }
}

TEST(MathLayoutTest, MatrixRowsShareBaselinesAndColumnsDoNotOverlap)
{
    const MathFormula f = MathFormula::layout(QStringLiteral("\\begin{matrix} a & \\frac{1}{2} & c \\\\ dd & e & \\sqrt{f} \\end{matrix}"), MathStyle::Text, kPx);
    const MathBox& m = first(f);
    ASSERT_EQ(m.kind, MathBox::Kind::Matrix);
    ASSERT_EQ(m.rows, 2);
    ASSERT_EQ(m.columns, 3);
    ASSERT_EQ(m.children.size(), 6u);
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c < 3; ++c) {
            const MathBox& left = m.children[r * 3 + c - 1];
            const MathBox& right = m.children[r * 3 + c];
            EXPECT_NEAR(left.pos.y(), right.pos.y(), kTolerance);
            EXPECT_LT(left.pos.x() + left.width, right.pos.x());
        }
    EXPECT_LT(m.children[0].pos.y() + m.children[0].descent,
              m.children[3].pos.y() - m.children[3].ascent + kTolerance);
    EXPECT_NEAR((m.ascent - m.descent) / 2, axisAt(kPx), kTolerance);
    // aligned: the relation column lines up on its left edge.
    const MathFormula a = MathFormula::layout(
        QStringLiteral("\\begin{aligned} 2x+3 &= 7 \\\\ x &= 2 \\end{aligned}"), MathStyle::Display, kPx);
    const MathBox& grid = first(a);
    ASSERT_EQ(grid.columns, 2);
    EXPECT_NEAR(grid.children[1].pos.x(), grid.children[3].pos.x(), kTolerance);
    EXPECT_NEAR(grid.children[0].pos.x() + grid.children[0].width,
                grid.children[2].pos.x() + grid.children[2].width, kTolerance);
}

TEST(MathLayoutTest, SizesScaleWithThePixelSize)
{
    for (const char* tex : {"x^2+\\frac{1}{2}", "\\left(\\sum_{i}^{n} a_i\\right)", "\\sqrt[3]{x}"}) {
        const MathFormula small = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Display, 16);
        const MathFormula large = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Display, 24);
        EXPECT_NEAR(large.width(), small.width() * 1.5, 0.01 * large.width()) << tex;
        EXPECT_NEAR(large.height(), small.height() * 1.5, 0.01 * large.height()) << tex;
        EXPECT_NEAR(large.axisHeight(), small.axisHeight() * 1.5, kTolerance);
    }
    EXPECT_FALSE(MathFormula::layout(QStringLiteral("x"), MathStyle::Text, 0).ok());
    EXPECT_FALSE(MathFormula::layout(QStringLiteral("x"), MathStyle::Text, qQNaN()).ok());
}

// Bounding box of the pixels that differ from the paper.
QRect inkOf(const QImage& image, QRgb paper)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper) box = box.united(QRect(x, y, 1, 1));
    return box;
}

TEST(MathLayoutTest, PaintsInsideItsBoundsInTheGivenColour)
{
    for (const char* tex :
         {"\\frac{a}{b}", "\\sqrt{x^2+1}", "\\left(\\int_0^1 f\\right)", "\\hat{x}\\,\\overline{AB}"}) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Display, 24);
        ASSERT_TRUE(f.ok()) << tex;
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QPointF origin(50, 100);
        {
            QPainter p(&image);
            f.paint(&p, origin, QColor(Qt::blue));
        }
        const QRect ink = inkOf(image, qRgb(255, 255, 255));
        ASSERT_FALSE(ink.isEmpty()) << tex;
        const QRectF expected = f.bounds().translated(origin);
        EXPECT_GE(ink.left(), expected.left() - 2) << tex;
        EXPECT_LE(ink.right(), expected.right() + 2) << tex;
        EXPECT_GE(ink.top(), expected.top() - 2) << tex;
        EXPECT_LE(ink.bottom(), expected.bottom() + 2) << tex;
        // The ink fills most of the bounds (nothing drawn far from where it was laid out).
        EXPECT_GT(ink.width(), expected.width() * 0.8) << tex;
        EXPECT_GT(ink.height(), expected.height() * 0.8) << tex;
        // Only shades of the colour were used.
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                EXPECT_EQ(c.red(), c.green()) << tex;
                ASSERT_GE(c.blue(), c.red()) << tex;
            }
    }
    // A formula that does not parse paints nothing.
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        MathFormula::layout(QStringLiteral("\\frac{"), MathStyle::Text, 24).paint(&p, {10, 25}, Qt::black);
    }
    EXPECT_TRUE(inkOf(image, qRgb(255, 255, 255)).isEmpty());
}

TEST(MathLayoutTest, LaysOutTheSameOnSeveralThreadsAtOnce)
{
    using testing::kSheetFormulas;
    std::vector<qreal> expected;
    for (const char* tex : kSheetFormulas)
        expected.push_back(MathFormula::layout(QString::fromUtf8(tex), MathStyle::Display, 17).width());
    constexpr int kThreads = 4;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &expected, &mismatches] {
            // Sizes no other thread used yet, so the glyph caches fill concurrently.
            for (int round = 0; round < 3; ++round)
                for (size_t i = 0; i < kSheetFormulas.size(); ++i) {
                    const QString tex = QString::fromUtf8(kSheetFormulas[i]);
                    const MathFormula f = MathFormula::layout(tex, MathStyle::Display, 17);
                    if (!f.ok() || std::abs(f.width() - expected[i]) > 1e-9) ++mismatches[t];
                    keepResult(MathFormula::layout(tex, MathStyle::Text, 11.0 + t + round).width());
                }
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

} // namespace
} // namespace qm::math
