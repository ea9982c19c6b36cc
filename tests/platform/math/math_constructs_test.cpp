// Geometry of the constructs school papers lean on beyond the basics: labels of braces centred
// on the brace, array rules between the right columns and rows, extensible arrows under and
// over their text, frames and strikes around their body, stacked scripts, and colour that
// paints only its own part.
#include "platform/math/math_font.h"
#include "platform/math/math_formula.h"
#include "qt_printers.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace qm::math::constructs {
namespace {

constexpr qreal kPx = 20;
constexpr qreal kTolerance = 1e-6;

using Kind = MathBox::Kind;
using Role = MathBox::Role;

qreal axisAt(qreal px)
{
    const MathFont* f = MathFont::shared();
    return f->constants().axisHeight * px / f->unitsPerEm();
}

// Every box of a tree with its origin relative to the formula's origin.
struct Placed
{
    const MathBox* box;
    QPointF at;
    QRectF ink() const { return box->ink.translated(at); }
    QRectF rect() const { return box->rect().translated(at); }
};

std::vector<Placed> flatten(const MathBox& root)
{
    std::vector<Placed> out;
    std::function<void(const MathBox&, QPointF)> walk = [&](const MathBox& b, QPointF at) {
        out.push_back({&b, at});
        for (const MathBox& c : b.children)
            walk(c, at + c.pos);
    };
    walk(root, root.pos);
    return out;
}

Placed find(const MathFormula& f, const std::function<bool(const MathBox&)>& which)
{
    EXPECT_TRUE(f.ok()) << f.source().toStdString() << ": " << f.error().toStdString();
    if (!f.root()) return {nullptr, {}};
    for (const Placed& p : flatten(*f.root()))
        if (which(*p.box)) return p;
    ADD_FAILURE() << "no such box in " << f.source().toStdString();
    return {nullptr, {}};
}

Placed findKind(const MathFormula& f, Kind kind)
{
    return find(f, [&](const MathBox& b) { return b.kind == kind; });
}

Placed childOf(const Placed& parent, Role role)
{
    const MathBox* c = parent.box ? parent.box->child(role) : nullptr;
    EXPECT_NE(c, nullptr);
    if (!c) return {nullptr, {}};
    return {c, parent.at + c->pos};
}

TEST(MathConstructsTest, BraceLabelsAreCentredOnTheBrace)
{
    struct Case
    {
        const char* tex;
        bool over;
    };
    // Narrow and wide labels, a slanted letter under the brace, both braces, both styles.
    const Case cases[] = {
        {"\\overbrace{a+b+c}^{3}", true},
        {"\\overbrace{f}^{\\text{a label much wider than the brace}}", true},
        {"\\underbrace{x_1 + x_2 + \\cdots + x_n}_{n\\text{ terms}}", false},
        {"\\underbrace{V}_{\\text{volume of the cone}}", false},
    };
    for (const Case& c : cases) {
        for (const MathStyle style : {MathStyle::Text, MathStyle::Display}) {
            const MathFormula f = MathFormula::layout(QString::fromUtf8(c.tex), style, kPx);
            const Placed stack = find(f, [](const MathBox& b) {
                return b.kind == Kind::Scripts && (b.child(Role::Upper) || b.child(Role::Lower));
            });
            ASSERT_TRUE(stack.box) << c.tex;
            const Placed accent = childOf(stack, Role::Nucleus);
            ASSERT_TRUE(accent.box);
            const Placed brace = childOf(accent, Role::Mark);
            const Placed label = childOf(stack, c.over ? Role::Upper : Role::Lower);
            ASSERT_TRUE(brace.box && label.box) << c.tex;
            EXPECT_NEAR(label.at.x() + label.box->width / 2, brace.ink().center().x(), 1e-3) << c.tex;
            // The label stands clear of the brace, on its side.
            if (c.over)
                EXPECT_LT(label.ink().bottom(), brace.ink().top()) << c.tex;
            else
                EXPECT_GT(label.ink().top(), brace.ink().bottom()) << c.tex;
            // The box holds both.
            const QRectF box = stack.rect();
            EXPECT_LE(box.left(), label.rect().left() + 1e-6) << c.tex;
            EXPECT_GE(box.right(), label.rect().right() - 1e-6) << c.tex;
        }
    }
}

TEST(MathConstructsTest, ArrayRulesStandBetweenTheRightColumnsAndRows)
{
    struct Case
    {
        const char* spec;
        // For each rule, the column it stands before (the column count: after the last).
        std::vector<int> before;
        bool dashed;
    };
    const Case cases[] = {
        {"c|cc", {1}, false},
        {"|c|c|c|", {0, 1, 2, 3}, false},
        {"cc||c", {2, 2}, false},
        {"r:l c", {1}, true},
    };
    for (const Case& c : cases) {
        const QString tex =
            QStringLiteral("\\begin{array}{%1} 1 & 22 & 333 \\\\ \\hline 4 & 5 & 6 \\end{array}") .arg(
                QLatin1String(c.spec));
        const MathFormula f = MathFormula::layout(tex, MathStyle::Text, kPx);
        const Placed m = findKind(f, Kind::Matrix);
        ASSERT_TRUE(m.box) << c.spec;
        ASSERT_EQ(m.box->columns, 3) << c.spec;
        const auto cell = [&](int r, int col) {
            const MathBox& b = m.box->children[r * 3 + col];
            return Placed{&b, m.at + b.pos};
        };
        // Vertical rules: as tall as the array; horizontal ones: as wide.
        std::vector<QRectF> vertical, horizontal;
        for (const QRectF& r : m.box->rules) {
            const QRectF abs = r.translated(m.at);
            (r.height() > r.width() ? vertical : horizontal).push_back(abs);
        }
        // Dashed rules come in pieces: one x per rule.
        std::vector<qreal> xs;
        for (const QRectF& r : vertical)
            if (xs.empty() || std::abs(xs.back() - r.left()) > 1e-6) xs.push_back(r.left());
        ASSERT_EQ(xs.size(), c.before.size()) << c.spec;
        for (size_t i = 0; i < xs.size(); ++i) {
            const int col = c.before[i];
            for (int r = 0; r < 2; ++r) {
                if (col > 0) {
                    EXPECT_GT(xs[i], cell(r, col - 1).rect().right()) << c.spec << " rule " << i;
                }
                if (col < 3) {
                    EXPECT_LT(xs[i], cell(r, col).rect().left()) << c.spec << " rule " << i;
                }
            }
        }
        const qreal height = m.box->ascent + m.box->descent;
        qreal covered = 0;
        for (const QRectF& r : vertical)
            if (std::abs(r.left() - xs.front()) < 1e-6) covered += r.height();
        if (c.dashed) {
            EXPECT_GT(vertical.size(), xs.size()) << c.spec;
            EXPECT_LT(covered, height) << c.spec;
        } else {
            EXPECT_NEAR(covered, height, 1e-3) << c.spec;
        }
        // \hline: one rule across the whole array between the two rows' ink.
        ASSERT_EQ(horizontal.size(), 1u) << c.spec;
        const QRectF hline = horizontal.front();
        EXPECT_NEAR(hline.width(), m.box->width, 1e-3) << c.spec;
        for (int col = 0; col < 3; ++col) {
            EXPECT_GT(hline.top(), cell(0, col).ink().bottom()) << c.spec;
            EXPECT_LT(hline.bottom(), cell(1, col).ink().top()) << c.spec;
        }
    }
    // Rules above the first row and below the last stay inside the array's box, which is still
    // centred on the axis.
    const MathFormula f = MathFormula::layout(QStringLiteral("\\begin{array}{|c|} \\hline x \\\\ \\hline y \\\\ \\hline \\end{array}"), MathStyle::Text, kPx);
    const Placed m = findKind(f, Kind::Matrix);
    ASSERT_TRUE(m.box);
    std::vector<qreal> tops;
    for (const QRectF& r : m.box->rules)
        if (r.width() > r.height()) tops.push_back(r.top());
    ASSERT_EQ(tops.size(), 3u);
    std::sort(tops.begin(), tops.end());
    EXPECT_NEAR(tops.front(), -m.box->ascent, 1e-6);
    EXPECT_NEAR(tops.back() + 0.04 * kPx, m.box->descent, 1e-6);
    EXPECT_NEAR((m.box->ascent - m.box->descent) / 2, axisAt(kPx), 1e-6);
}

TEST(MathConstructsTest, ExtensibleArrowsReachUnderAndOverTheirText)
{
    const char* cases[] = {
        "A \\xrightarrow[\\text{heat}]{\\text{concentrated } H_2SO_4} B",
        "x \\xleftarrow{n \\to \\infty} y",
        "a \\xRightarrow[\\text{under only, but long}]{} b",
        "a \\xlongequal{\\text{def}} b",
        "a \\xrightleftharpoons[k_2]{k_1} b",
    };
    for (const char* tex : cases) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Display, kPx);
        const Placed arrow = findKind(f, Kind::Arrow);
        ASSERT_TRUE(arrow.box) << tex;
        EXPECT_EQ(arrow.box->atom, MathAtom::Rel) << tex;
        const Placed shaft = childOf(arrow, Role::Base);
        ASSERT_TRUE(shaft.box);
        const QRectF ink = shaft.ink();
        for (const Role role : {Role::Upper, Role::Lower}) {
            const MathBox* raw = arrow.box->child(role);
            if (!raw) continue;
            const Placed label{raw, arrow.at + raw->pos};
            // The arrow is at least as long as its text and centred under or over it.
            EXPECT_GE(ink.width(), label.ink().width()) << tex;
            EXPECT_NEAR(label.at.x() + raw->width / 2, ink.center().x(), 0.05 * kPx) << tex;
            if (role == Role::Upper)
                EXPECT_LT(label.ink().bottom(), ink.top()) << tex;
            else
                EXPECT_GT(label.ink().top(), ink.bottom()) << tex;
            EXPECT_LT(raw->size, kPx) << tex; // script size
        }
    }
    // Without text the arrow keeps a usable length; it is centred on the axis like a relation.
    const MathFormula bare = MathFormula::layout(QStringLiteral("a \\xrightarrow{} b"), MathStyle::Text, kPx);
    const Placed arrow = findKind(bare, Kind::Arrow);
    ASSERT_TRUE(arrow.box);
    const QRectF ink = childOf(arrow, Role::Base).ink();
    EXPECT_GE(ink.width(), 1.4 * kPx);
    EXPECT_NEAR(-ink.center().y(), axisAt(kPx), 0.05 * kPx);
}

TEST(MathConstructsTest, FramesAndStrikesCoverTheirBody)
{
    // \boxed and \fbox: four rules around the body's box with room inside.
    for (const char* tex : {"\\boxed{x^2 + 1}", "\\fbox{answer}", "\\fcolorbox{red}{yellow}{ok}"}) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Text, kPx);
        const Placed frame = findKind(f, Kind::Enclose);
        ASSERT_TRUE(frame.box) << tex;
        const Placed body = childOf(frame, Role::Body);
        const Placed mark = childOf(frame, Role::Mark);
        ASSERT_EQ(mark.box->rules.size(), 4u) << tex;
        QRectF around;
        for (const QRectF& r : mark.box->rules)
            around = around.united(r.translated(mark.at));
        EXPECT_LT(around.left(), body.ink().left()) << tex;
        EXPECT_GT(around.right(), body.ink().right()) << tex;
        EXPECT_LT(around.top(), body.ink().top()) << tex;
        EXPECT_GT(around.bottom(), body.ink().bottom()) << tex;
        EXPECT_NEAR(around.width(), frame.box->width, 1e-6) << tex;
        EXPECT_NEAR(around.height(), frame.box->ascent + frame.box->descent, 1e-6) << tex;
    }
    // \cancel rises from the bottom left to the top right, \bcancel falls, \xcancel does both;
    // the strokes span the body.
    struct Strike
    {
        const char* tex;
        int rising, falling;
    };
    for (const Strike& c : {Strike{"\\cancel{2x}", 1, 0}, Strike{"\\bcancel{2x}", 0, 1},
                            Strike{"\\xcancel{2x}", 1, 1}, Strike{"\\cancel{x}", 1, 0}}) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(c.tex), MathStyle::Text, kPx);
        const Placed strike = findKind(f, Kind::Enclose);
        ASSERT_TRUE(strike.box) << c.tex;
        const Placed body = childOf(strike, Role::Body);
        const Placed mark = childOf(strike, Role::Mark);
        int rising = 0, falling = 0;
        for (const QLineF& l : mark.box->strokes) {
            const QLineF abs = l.translated(mark.at);
            const QPointF left = abs.p1().x() < abs.p2().x() ? abs.p1() : abs.p2();
            const QPointF right = abs.p1().x() < abs.p2().x() ? abs.p2() : abs.p1();
            (right.y() < left.y() ? rising : falling) += 1;
            EXPECT_LE(left.x(), body.rect().left() + 1e-6) << c.tex;
            EXPECT_GE(right.x(), body.rect().right() - 1e-6) << c.tex;
            EXPECT_LE(std::min(left.y(), right.y()), body.ink().top()) << c.tex;
            EXPECT_GE(std::max(left.y(), right.y()), body.ink().bottom()) << c.tex;
        }
        EXPECT_EQ(rising, c.rising) << c.tex;
        EXPECT_EQ(falling, c.falling) << c.tex;
        EXPECT_GT(mark.box->strokeWidth, 0) << c.tex;
    }
    // \sout: one rule through the middle, on the axis, as long as the body.
    const MathFormula f = MathFormula::layout(QStringLiteral("\\sout{a+b}"), MathStyle::Text, kPx);
    const Placed strike = findKind(f, Kind::Enclose);
    ASSERT_TRUE(strike.box);
    const Placed mark = childOf(strike, Role::Mark);
    ASSERT_EQ(mark.box->rules.size(), 1u);
    const QRectF rule = mark.box->rules.front().translated(mark.at);
    EXPECT_NEAR(-rule.center().y(), axisAt(kPx), 1e-6);
    EXPECT_NEAR(rule.width(), childOf(strike, Role::Body).box->width, 1e-6);
}

TEST(MathConstructsTest, StackedScriptsAreCentredRowsAtScriptSize)
{
    const MathFormula f = MathFormula::layout(
        QStringLiteral("\\sum_{\\substack{0 < i < m \\\\ j = 1}} a_{ij}"), MathStyle::Display, kPx);
    const Placed op = find(f, [](const MathBox& b) { return b.kind == Kind::BigOp && b.limits; });
    ASSERT_TRUE(op.box);
    const Placed lower = childOf(op, Role::Lower);
    ASSERT_TRUE(lower.box);
    ASSERT_EQ(lower.box->kind, Kind::Matrix);
    ASSERT_EQ(lower.box->rows, 2);
    const MathBox& top = lower.box->children[0];
    const MathBox& bottom = lower.box->children[1];
    EXPECT_NEAR(top.pos.x() + top.width / 2, bottom.pos.x() + bottom.width / 2, 1e-6);
    EXPECT_LT(top.pos.y() + top.ink.bottom(), bottom.pos.y() + bottom.ink.top());
    EXPECT_LT(top.size, kPx);
    EXPECT_EQ(top.size, bottom.size);
    // The whole stack sits below the operator.
    EXPECT_GT(lower.ink().top(), childOf(op, Role::Nucleus).ink().bottom());

    // \atop stacks without a rule, \over and \choose take the whole group on each side.
    const MathFormula atop = MathFormula::layout(QStringLiteral("{n \\atop k}"), MathStyle::Display, kPx);
    const Placed stack = findKind(atop, Kind::Fraction);
    ASSERT_TRUE(stack.box);
    EXPECT_TRUE(stack.box->rules.empty());
    EXPECT_LT(childOf(stack, Role::Numerator).ink().bottom(), childOf(stack, Role::Denominator).ink().top());
    const MathFormula over =
        MathFormula::layout(QStringLiteral("{a + b \\over c + d}"), MathStyle::Text, kPx);
    const Placed fraction = findKind(over, Kind::Fraction);
    ASSERT_TRUE(fraction.box);
    EXPECT_EQ(fraction.box->rules.size(), 1u);
    EXPECT_EQ(childOf(fraction, Role::Numerator).box->items().size(), 3u);
    EXPECT_EQ(childOf(fraction, Role::Denominator).box->items().size(), 3u);
}

TEST(MathConstructsTest, TextAccentsComposeAndRowGapsAddTheirSpace)
{
    struct Case
    {
        const char* tex;
        const char* text;
    };
    for (const Case& c : {Case{"\\text{caf\\'e}", "caf\u00E9"}, Case{"\\text{G\\\"odel}", "G\u00F6del"},
                          Case{"\\text{\\c{c}a}", "\u00E7a"}, Case{"\\text{\\v{s}}", "\u0161"}}) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(c.tex), MathStyle::Text, kPx);
        const Placed text = findKind(f, Kind::Text);
        ASSERT_TRUE(text.box) << c.tex;
        EXPECT_EQ(text.box->text, QString::fromUtf8(c.text)) << c.tex;
    }
    // \\[6pt] puts 0.6 em more between the two rows' baselines.
    const auto pitch = [](const char* tex) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), MathStyle::Text, kPx);
        const Placed m = findKind(f, Kind::Matrix);
        return m.box ? m.box->children[1].pos.y() - m.box->children[0].pos.y() : 0.0;
    };
    EXPECT_NEAR(pitch("\\begin{matrix} a \\\\[6pt] b \\end{matrix}") -
                    pitch("\\begin{matrix} a \\\\ b \\end{matrix}"),
                0.6 * kPx, 1e-6);
}

enum class Hue { Neutral, Red, Green, Blue, Other };

Hue hueOf(QColor p)
{
    const int r = p.red(), g = p.green(), b = p.blue();
    if (std::max({r, g, b}) - std::min({r, g, b}) < 30) return Hue::Neutral;
    if (r - std::max(g, b) > 60) return Hue::Red;
    if (g - std::max(r, b) > 60) return Hue::Green;
    if (b - std::max(r, g) > 60) return Hue::Blue;
    return Hue::Other;
}

// The share of the inked pixels in a column range that have a hue (antialiased edges of black
// ink are grey, so black counts as neutral).
double shareOf(const QImage& image, int x0, int x1, Hue hue)
{
    int hits = 0, inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.red() + p.green() + p.blue() > 700) continue;
            ++inked;
            if (hueOf(p) == hue) ++hits;
        }
    return inked ? double(hits) / inked : 0;
}

TEST(MathConstructsTest, ColourPaintsOnlyItsOwnPart)
{
    struct Case
    {
        const char* tex;
        Hue left, middle, right; // the colours of the three letters
    };
    const Hue black = Hue::Neutral, red = Hue::Red, blue = Hue::Blue;
    const Case cases[] = {
        {"a\\textcolor{#ff0000}{m}z", black, red, black},
        {"a{\\color{blue} m}z", black, blue, black},
        {"a\\color{red}mz", black, red, red},
        {"\\textcolor{blue}{a\\textcolor{red}{m}z}", blue, red, blue},
    };
    for (const Case& c : cases) {
        const MathFormula f = MathFormula::layout(QString::fromUtf8(c.tex), MathStyle::Text, 48);
        ASSERT_TRUE(f.ok()) << c.tex << f.error().toStdString();
        QImage image(int(f.width()) + 20, int(f.height()) + 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            f.paint(&p, QPointF(10, 10 + f.ascent()), Qt::black);
        }
        // The three letters' columns, from the laid-out characters.
        std::vector<std::pair<int, int>> spans;
        for (const Placed& p : flatten(*f.root()))
            if (p.box->kind == Kind::Char)
                spans.push_back({int(10 + p.ink().left()) + 1, int(10 + p.ink().right()) - 1});
        ASSERT_EQ(spans.size(), 3u) << c.tex;
        const Hue want[3] = {c.left, c.middle, c.right};
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(shareOf(image, spans[i].first, spans[i].second, want[i]), 0.8)
                << c.tex << " letter " << i;
    }
    // A colour box fills behind its text; the text stays in the surrounding colour.
    const MathFormula box =
        MathFormula::layout(QStringLiteral("\\colorbox{#00ff00}{mm}"), MathStyle::Text, 48);
    ASSERT_TRUE(box.ok());
    QImage image(int(box.width()) + 20, int(box.height()) + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        box.paint(&p, QPointF(10, 10 + box.ascent()), Qt::black);
    }
    EXPECT_EQ(image.pixelColor(12, 12), QColor(0, 0xFF, 0));
    EXPECT_GT(shareOf(image, 0, image.width(), Hue::Neutral), 0.05);
    EXPECT_GT(shareOf(image, 0, image.width(), Hue::Green), 0.5);
    // Light ink of a dark theme turns dark on a pale box, so the text still reads.
    const MathFormula pale =
        MathFormula::layout(QStringLiteral("\\colorbox{#ffe08a}{mm}"), MathStyle::Text, 48);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        pale.paint(&p, QPointF(10, 10 + pale.ascent()), Qt::white);
    }
    int dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor px = image.pixelColor(x, y);
            dark += px.red() + px.green() + px.blue() < 120 && x > 14 && y > 14 && x < image.width() - 14 &&
                    y < image.height() - 14;
            light += px == Qt::white;
        }
    EXPECT_GT(dark, 50);
    EXPECT_EQ(light, 0);
}

} // namespace
} // namespace qm::math::constructs
