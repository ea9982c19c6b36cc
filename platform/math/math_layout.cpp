#include "platform/math/math_layout.h"

#include "platform/math/math_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm::math {

namespace {

using Kind = MathBox::Kind;
using Role = MathBox::Role;
using Level = MathStyleLevel;
using Style = MathLayouter::Style;

// TeX's spacing between atom classes, in mu: 0 none, 1 thin (3 mu), 2 medium (4 mu), 3 thick
// (5 mu); negative entries apply only in display and text styles. Rows: left atom; columns:
// right atom, both in the order Ord Op Bin Rel Open Close Punct Inner.
constexpr int kSpacing[8][8] = {
    {0, 1, -2, -3, 0, 0, 0, -1},     // Ord
    {1, 1, 0, -3, 0, 0, 0, -1},      // Op
    {-2, -2, 0, 0, -2, 0, 0, -2},    // Bin
    {-3, -3, 0, 0, -3, 0, 0, -3},    // Rel
    {0, 0, 0, 0, 0, 0, 0, 0},        // Open
    {0, 1, -2, -3, 0, 0, 0, -1},     // Close
    {-1, -1, 0, -1, -1, -1, -1, -1}, // Punct
    {-1, 1, -2, -3, -1, 0, -1, -1},  // Inner
};
constexpr qreal kSpaceMu[4] = {0, 3, 4, 5};
constexpr qreal kMuPerEm = 18;
constexpr qreal kPmodTextMu = 8;
// TeX's \nulldelimiterspace (1.2 pt of a 10 pt font) around fractions and empty delimiters.
constexpr qreal kNullDelimiterEm = 0.12;
// \left...\right: the delimiter covers 90.1 % of the content, and falls short by at most
// half an em.
constexpr qreal kDelimiterFactor = 0.901;
constexpr qreal kDelimiterShortfallEm = 0.5;
// \big, \Big, \bigg, \Bigg as heights in em.
constexpr qreal kBigSizesEm[4] = {1.2, 1.8, 2.4, 3.0};
// \binom's brackets in display and text style (TeX's delim1 and delim2).
constexpr qreal kStackDelimiterDisplayEm = 2.39;
constexpr qreal kStackDelimiterTextEm = 1.01;
// Environments: the strut of each row (of a 1.2 em baseline skip), the gaps between columns,
// and the smallest gap between the ink of two rows.
constexpr qreal kBaselineSkipEm = 1.2;
constexpr qreal kStrutAscentPart = 0.7;
constexpr qreal kStrutDescentPart = 0.3;
constexpr qreal kCasesStretch = 1.2;
constexpr qreal kAlignedRowGapEm = 0.3;
constexpr qreal kMinRowGapEm = 0.15;
constexpr qreal kMatrixColumnGapEm = 1.0;
constexpr qreal kAlignedPairGapEm = 2.0;
constexpr qreal kSmallMatrixColumnGapEm = 0.5;
// Arrays: the space on each side of a column, the rules' thickness and the space between two
// rules side by side (TeX's \arraycolsep, \arrayrulewidth, \doublerulesep), and dashes.
constexpr qreal kArrayColumnSepEm = 0.5;
constexpr qreal kArrayRuleEm = 0.04;
constexpr qreal kDoubleRuleSepEm = 0.2;
constexpr qreal kDashEm = 0.3;
constexpr qreal kDashGapEm = 0.2;
// \substack and subarray rows at half the baseline skip.
constexpr qreal kSubarrayStretch = 0.5;
// Frames: the space inside a frame and its rule (TeX's \fboxsep, \fboxrule); the padding
// of a struck-out group of more than one character.
constexpr qreal kFrameSepEm = 0.3;
constexpr qreal kFrameRuleEm = 0.04;
constexpr qreal kCancelPadEm = 0.2;
constexpr qreal kCancelRiseEm = 0.1;
// Extensible arrows: the space beside the text over and under, between it and the arrow, and
// the shortest arrow.
constexpr qreal kArrowLabelPadEm = 0.5;
constexpr qreal kArrowLabelGapEm = 0.111;
constexpr qreal kArrowMinEm = 1.5;
// \pmb: the offsets of the two extra copies.
constexpr qreal kPmbOffsetEm = 0.025;
// Glyph assemblies: at most this many repeats of the extenders, and never taller than this.
constexpr int kMaxRepeats = 64;
constexpr qreal kMaxStretchEm = 60;
// A space in text when the font has no space glyph.
constexpr qreal kFallbackSpaceEm = 0.25;
// Thin, four-per-em spaces in text (\, and \; inside \text) when the font has no glyph.
constexpr qreal kThinSpaceEm = 1.0 / 6;
constexpr qreal kMediumSpaceEm = 0.25;

int atomIndex(MathAtom a) { return int(a); }

Style supStyle(Style s)
{
    switch (s.level) {
    case Level::Display:
    case Level::Text:
        return {Level::Script, s.cramped};
    default:
        return {Level::ScriptScript, s.cramped};
    }
}
Style subStyle(Style s) { return {supStyle(s).level, true}; }
Style numStyle(Style s)
{
    switch (s.level) {
    case Level::Display:
        return {Level::Text, s.cramped};
    case Level::Text:
        return {Level::Script, s.cramped};
    default:
        return {Level::ScriptScript, s.cramped};
    }
}
Style denStyle(Style s) { return {numStyle(s).level, true}; }
Style cramp(Style s) { return {s.level, true}; }
bool isScript(Style s) { return s.level == Level::Script || s.level == Level::ScriptScript; }

QRectF unite(const QRectF& a, const QRectF& b)
{
    if (a.isNull()) return b;
    if (b.isNull()) return a;
    return a.united(b);
}

void placeChild(MathBox& parent, MathBox child, QPointF pos, Role role)
{
    child.pos = pos;
    if (role != Role::None) child.role = role;
    if (!child.ink.isNull()) parent.ink = unite(parent.ink, child.ink.translated(pos));
    parent.children.push_back(std::move(child));
}

void addRule(MathBox& box, const QRectF& rule)
{
    box.rules.push_back(rule);
    box.ink = unite(box.ink, rule);
}

// Moves a box's content up by dy (down when negative), keeping its origin.
void raise(MathBox& box, qreal dy)
{
    for (MathGlyph& g : box.glyphs)
        g.pos.ry() -= dy;
    for (QRectF& r : box.rules)
        r.translate(0, -dy);
    for (MathBox& c : box.children)
        c.pos.ry() -= dy;
    if (!box.ink.isNull()) box.ink.translate(0, -dy);
    box.ascent += dy;
    box.descent -= dy;
}

MathBox emptyBox()
{
    MathBox b;
    b.kind = Kind::Row;
    return b;
}

} // namespace

struct MathLayouter::Stretched
{
    MathBox box; // glyphs only, baseline as designed (assemblies stand on the baseline)
};

MathLayouter::MathLayouter(const MathFont& font, qreal pixelSize) : _font(font), _pixelSize(pixelSize) {}

qreal MathLayouter::sizeOf(Style s) const
{
    const MathConstants& c = _font.constants();
    switch (s.level) {
    case Level::Script:
        return _pixelSize * c.scriptPercentScaleDown / 100.0;
    case Level::ScriptScript:
        return _pixelSize * c.scriptScriptPercentScaleDown / 100.0;
    default:
        return _pixelSize;
    }
}

MathBox MathLayouter::layout(const MathNode& root, Style style) const
{
    MathBox box = list(root, style);
    box.role = Role::None;
    return box;
}

void MathLayouter::addGlyph(MathBox& box, quint32 glyph, MathGlyph::Face face, QPointF pos, qreal size) const
{
    MathGlyphMetrics m;
    qreal u = 0;
    if (face == MathGlyph::Face::Math) {
        m = _font.metrics(glyph);
        u = size / _font.unitsPerEm();
    } else if (const MathTextFallback* fallback = MathTextFallback::of(face)) {
        m = fallback->metrics(glyph);
        u = size;
    }
    box.glyphs.push_back({glyph, pos, size, face});
    if (m.right > m.left || m.ascent + m.descent > 0)
        box.ink = unite(box.ink, QRectF(pos.x() + m.left * u, pos.y() - m.ascent * u, (m.right - m.left) * u,
                                        (m.ascent + m.descent) * u));
}

namespace {

// The serif text face's glyph, else the sans face's (else the serif face's missing glyph).
const MathTextFallback* textFallback(char32_t c, quint32* glyph, MathGlyph::Face* face)
{
    const MathTextFallback* serif = MathTextFallback::shared();
    if (!serif) return nullptr;
    *glyph = serif->glyphFor(c);
    *face = MathGlyph::Face::Text;
    if (*glyph) return serif;
    if (const MathTextFallback* sans = MathTextFallback::sans()) {
        if (const quint32 g = sans->glyphFor(c)) {
            *glyph = g;
            *face = MathGlyph::Face::Sans;
            return sans;
        }
    }
    return serif;
}

} // namespace

MathBox MathLayouter::glyphBox(char32_t code, Style s, Kind kind) const
{
    MathBox b;
    b.kind = kind;
    b.text = QString::fromUcs4(&code, 1);
    b.size = sizeOf(s);
    quint32 glyph = _font.glyphFor(code);
    if (glyph) {
        const MathGlyphMetrics m = _font.metrics(glyph);
        const qreal u = unit(s);
        b.width = m.advance * u;
        b.ascent = std::max<qreal>(0, m.ascent * u);
        b.descent = std::max<qreal>(0, m.descent * u);
        b.italic = _font.italicsCorrection(glyph) * u;
        addGlyph(b, glyph, MathGlyph::Face::Math, {}, b.size);
        return b;
    }
    // Characters the math font lacks come from a text face (or show its missing glyph).
    MathGlyph::Face face = MathGlyph::Face::Text;
    const MathTextFallback* fallback = textFallback(code, &glyph, &face);
    if (!fallback) return b;
    const MathGlyphMetrics m = fallback->metrics(glyph);
    b.width = m.advance * b.size;
    b.ascent = std::max<qreal>(0, m.ascent * b.size);
    b.descent = std::max<qreal>(0, m.descent * b.size);
    addGlyph(b, glyph, face, {}, b.size);
    return b;
}

MathBox MathLayouter::textBox(const QString& text, bool bold, bool italic, Style s, bool mono) const
{
    MathBox b;
    b.kind = Kind::Text;
    b.text = text;
    b.size = sizeOf(s);
    const qreal u = unit(s);
    qreal x = 0;
    for (const char32_t raw : text.toStdU32String()) {
        char32_t c = raw;
        if (c == 0xA0) c = ' ';
        if (mono) {
            c = mathAlphanumeric(c, MathVariant::Monospace);
        } else if (bold || italic) {
            const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (alnum)
                c = mathAlphanumeric(c, bold && italic ? MathVariant::BoldItalic
                                                       : (bold ? MathVariant::Bold : MathVariant::Italic));
        }
        quint32 glyph = _font.glyphFor(c);
        if (!glyph && c != raw) glyph = _font.glyphFor(raw);
        if (glyph) {
            const MathGlyphMetrics m = _font.metrics(glyph);
            b.ascent = std::max(b.ascent, m.ascent * u);
            b.descent = std::max(b.descent, m.descent * u);
            addGlyph(b, glyph, MathGlyph::Face::Math, {x, 0}, b.size);
            x += m.advance * u;
            continue;
        }
        if (c == 0x2009 || c == 0x2005 || c == 0x2003) {
            x += (c == 0x2009 ? kThinSpaceEm : c == 0x2005 ? kMediumSpaceEm : 1.0) * b.size;
            continue;
        }
        if (c == ' ' || QChar::isSpace(c)) {
            x += kFallbackSpaceEm * b.size;
            continue;
        }
        MathGlyph::Face face = MathGlyph::Face::Text;
        const MathTextFallback* fallback = textFallback(raw, &glyph, &face);
        if (!fallback) continue;
        const MathGlyphMetrics m = fallback->metrics(glyph);
        b.ascent = std::max(b.ascent, m.ascent * b.size);
        b.descent = std::max(b.descent, m.descent * b.size);
        addGlyph(b, glyph, face, {x, 0}, b.size);
        x += m.advance * b.size;
    }
    b.width = x;
    return b;
}

MathBox MathLayouter::content(const MathNode& n, Style s) const
{
    MathBox b = node(n, s);
    if (b.kind == Kind::Row && b.children.size() == 1 && b.children.front().pos.isNull()) {
        MathBox only = std::move(b.children.front());
        only.atom = b.atom;
        return only;
    }
    return b;
}

MathBox MathLayouter::list(const MathNode& n, Style s, bool leadingOrd) const
{
    MathBox row;
    row.kind = Kind::Row;
    row.atom = n.atom;
    row.size = sizeOf(s);

    struct Item
    {
        MathBox box;
        MathAtom atom;
        Style style;
        bool glue;
    };
    std::vector<Item> items;
    items.reserve(n.kids.size());
    Style current = s;
    for (const MathNode& kid : n.kids) {
        if (kid.type == MathNode::Type::StyleSwitch) {
            current = {kid.level, false};
            continue;
        }
        MathBox b = content(kid, current);
        const bool glue = kid.type == MathNode::Type::Space;
        const MathAtom atom = b.atom;
        items.push_back({std::move(b), atom, current, glue});
    }

    // Binary operators become ordinary at the start, after an operator, relation, opening,
    // punctuation or another binary, and before a relation, closing or punctuation or at the
    // end.
    std::optional<MathAtom> previous;
    if (leadingOrd) previous = MathAtom::Ord;
    int previousIndex = -1;
    for (int i = 0; i < int(items.size()); ++i) {
        Item& item = items[i];
        if (item.glue) continue;
        if (item.atom == MathAtom::Bin) {
            if (!previous || *previous == MathAtom::Bin || *previous == MathAtom::Op ||
                *previous == MathAtom::Rel || *previous == MathAtom::Open || *previous == MathAtom::Punct)
                item.atom = MathAtom::Ord;
        }
        if ((item.atom == MathAtom::Rel || item.atom == MathAtom::Close || item.atom == MathAtom::Punct) &&
            previousIndex >= 0 && items[previousIndex].atom == MathAtom::Bin)
            items[previousIndex].atom = MathAtom::Ord;
        previous = item.atom;
        previousIndex = i;
    }
    if (previousIndex >= 0 && items[previousIndex].atom == MathAtom::Bin)
        items[previousIndex].atom = MathAtom::Ord;

    qreal x = 0;
    std::optional<MathAtom> left;
    if (leadingOrd) left = MathAtom::Ord;
    for (Item& item : items) {
        if (!item.glue && left) {
            const int code = kSpacing[atomIndex(*left)][atomIndex(item.atom)];
            if (code > 0 || (code < 0 && !isScript(item.style))) {
                MathBox glue;
                glue.kind = Kind::Space;
                glue.size = sizeOf(item.style);
                glue.width = kSpaceMu[std::abs(code)] * glue.size / kMuPerEm;
                const qreal w = glue.width;
                placeChild(row, std::move(glue), {x, 0}, Role::None);
                x += w;
            }
        }
        if (!item.glue) left = item.atom;
        MathBox& b = item.box;
        b.atom = item.atom;
        qreal w = b.width;
        // An italic letter keeps its italics correction before what follows it.
        if (b.kind == Kind::Char && b.italic > 0) w += b.italic;
        row.ascent = std::max(row.ascent, b.ascent);
        row.descent = std::max(row.descent, b.descent);
        placeChild(row, std::move(b), {x, 0}, Role::None);
        x += w;
    }
    row.width = x;
    return row;
}

MathBox MathLayouter::node(const MathNode& n, Style s) const
{
    switch (n.type) {
    case MathNode::Type::Empty:
    case MathNode::Type::StyleSwitch:
        return emptyBox();
    case MathNode::Type::List:
        return list(n, s);
    case MathNode::Type::Symbol: {
        MathBox b = glyphBox(n.code, s);
        b.atom = n.atom;
        return b;
    }
    case MathNode::Type::Text:
        return textBox(n.text, n.textBold, n.textItalic, s, n.textMono);
    case MathNode::Type::Fraction:
        return fraction(n, s);
    case MathNode::Type::Scripts:
        return scripts(n, s);
    case MathNode::Type::Operator: {
        MathBox op;
        op.kind = Kind::BigOp;
        op.atom = MathAtom::Op;
        op.size = sizeOf(s);
        MathBox nucleus = operatorNucleus(n, s);
        op.text = nucleus.text;
        op.width = nucleus.width;
        op.ascent = nucleus.ascent;
        op.descent = nucleus.descent;
        op.italic = nucleus.italic;
        placeChild(op, std::move(nucleus), {}, Role::Nucleus);
        return op;
    }
    case MathNode::Type::Radical:
        return radical(n, s);
    case MathNode::Type::Delimited:
        return delimited(n, s);
    case MathNode::Type::BigDelimiter:
        return bigDelimiter(n, s);
    case MathNode::Type::Matrix:
        return matrix(n, s);
    case MathNode::Type::Space:
        return space(n, s);
    case MathNode::Type::Accent:
        return accent(n, s);
    case MathNode::Type::Color:
        return coloured(n, s);
    case MathNode::Type::XArrow:
        return xarrow(n, s);
    case MathNode::Type::Enclose:
        return enclose(n, s);
    case MathNode::Type::Adjust:
        return adjust(n, s);
    case MathNode::Type::Rule:
        return ruleBox(n, s);
    case MathNode::Type::Sized: {
        MathBox b = MathLayouter(_font, _pixelSize * n.amount).content(n.kids[0], s);
        return b;
    }
    case MathNode::Type::Choice:
        return content(n.kids[std::clamp(int(s.level), 0, int(n.kids.size()) - 1)], s);
    }
    return emptyBox();
}

MathBox MathLayouter::space(const MathNode& n, Style s) const
{
    MathBox b;
    b.kind = Kind::Space;
    b.text = n.text;
    b.size = sizeOf(s);
    b.width = n.muUnits ? n.amount * b.size / kMuPerEm : n.amount * b.size;
    // \pmod keeps its wide gap in display style only.
    if (n.text == QLatin1String("\\pmod") && s.level != Level::Display)
        b.width = kPmodTextMu * b.size / kMuPerEm;
    return b;
}

MathBox MathLayouter::fraction(const MathNode& n, Style outer) const
{
    const Style s = n.forceStyle ? Style{n.forcedLevel, outer.cramped} : outer;
    const bool display = s.level == Level::Display;
    const MathConstants& c = _font.constants();
    const qreal u = unit(s);
    MathBox num = content(n.kids[0], numStyle(s));
    MathBox den = content(n.kids[1], denStyle(s));

    MathBox f;
    f.kind = Kind::Fraction;
    f.atom = MathAtom::Inner;
    f.size = sizeOf(s);
    const qreal axis = c.axisHeight * u;
    qreal numShift, denShift;
    if (n.rule) {
        const qreal t = c.fractionRuleThickness * u;
        numShift = (display ? c.fractionNumeratorDisplayStyleShiftUp : c.fractionNumeratorShiftUp) * u;
        denShift =
            (display ? c.fractionDenominatorDisplayStyleShiftDown : c.fractionDenominatorShiftDown) * u;
        const qreal numGap = (display ? c.fractionNumDisplayStyleGapMin : c.fractionNumeratorGapMin) * u;
        const qreal denGap = (display ? c.fractionDenomDisplayStyleGapMin : c.fractionDenominatorGapMin) * u;
        numShift = std::max(numShift, axis + t / 2 + numGap + num.descent);
        denShift = std::max(denShift, den.ascent + denGap + t / 2 - axis);
    } else {
        numShift = (display ? c.stackTopDisplayStyleShiftUp : c.stackTopShiftUp) * u;
        denShift = (display ? c.stackBottomDisplayStyleShiftDown : c.stackBottomShiftDown) * u;
        const qreal gapMin = (display ? c.stackDisplayStyleGapMin : c.stackGapMin) * u;
        const qreal gap = (numShift - num.descent) - (den.ascent - denShift);
        if (gap < gapMin) {
            numShift += (gapMin - gap) / 2;
            denShift += (gapMin - gap) / 2;
        }
    }
    const qreal pad = n.rule ? kNullDelimiterEm * f.size : 0;
    const qreal inner = std::max(num.width, den.width);
    f.width = inner + 2 * pad;
    f.ascent = numShift + num.ascent;
    f.descent = denShift + den.descent;
    if (n.rule) {
        const qreal t = c.fractionRuleThickness * u;
        addRule(f, QRectF(pad, -(axis + t / 2), inner, t));
        f.ascent = std::max(f.ascent, axis + t / 2);
        f.descent = std::max(f.descent, t / 2 - axis);
    }
    const qreal numW = num.width, denW = den.width;
    placeChild(f, std::move(num), {pad + (inner - numW) / 2, -numShift}, Role::Numerator);
    placeChild(f, std::move(den), {pad + (inner - denW) / 2, denShift}, Role::Denominator);
    if (n.delimiters.size() == 2) {
        const qreal minSize = (display ? kStackDelimiterDisplayEm : kStackDelimiterTextEm) * f.size;
        MathBox wrapped = wrapInDelimiters(std::move(f), n.delimiters[0], n.delimiters[1], s, minSize);
        wrapped.text = QStringLiteral("binom");
        return wrapped;
    }
    return f;
}

MathBox MathLayouter::scripts(const MathNode& n, Style s) const
{
    const MathNode& base = n.kids[0];
    if (base.type == MathNode::Type::Operator) {
        MathNode::Limits mode = base.limits;
        if (n.limits != MathNode::Limits::Default) mode = n.limits;
        const bool limits =
            mode == MathNode::Limits::Limits ||
            (mode == MathNode::Limits::Default && base.limitsByDefault && s.level == Level::Display);
        MathBox nucleus = operatorNucleus(base, s);
        if (limits) return limitsBox(std::move(nucleus), n.kids[1], n.kids[2], s, Kind::BigOp);
        MathBox op = attachScripts(std::move(nucleus), n.kids[1], n.kids[2], s, true);
        op.kind = Kind::BigOp;
        op.atom = MathAtom::Op;
        return op;
    }
    if (base.type == MathNode::Type::Accent &&
        (base.text == QLatin1String("overbrace") || base.text == QLatin1String("underbrace")))
        return braceLabels(n, s);
    const bool opLimits =
        n.limitsByDefault && n.limits == MathNode::Limits::Default && s.level == Level::Display;
    if (n.limits == MathNode::Limits::Limits || opLimits) {
        MathBox b = limitsBox(content(base, s), n.kids[1], n.kids[2], s, Kind::Scripts);
        b.atom = n.atom;
        return b;
    }
    MathBox nucleus = content(base, s);
    const MathAtom atom = nucleus.atom;
    MathBox b = attachScripts(std::move(nucleus), n.kids[1], n.kids[2], s, false);
    b.atom = atom;
    return b;
}

MathBox MathLayouter::attachScripts(MathBox nucleus, const MathNode& supNode, const MathNode& subNode,
                                    Style s, bool isOp) const
{
    const MathConstants& c = _font.constants();
    const qreal u = unit(s);
    const bool hasSup = supNode.type != MathNode::Type::Empty;
    const bool hasSub = subNode.type != MathNode::Type::Empty;
    MathBox sup = hasSup ? content(supNode, supStyle(s)) : emptyBox();
    MathBox sub = hasSub ? content(subNode, subStyle(s)) : emptyBox();

    MathBox b;
    b.kind = Kind::Scripts;
    b.size = sizeOf(s);
    b.atom = nucleus.atom;
    // A single character carries its script positions in the font; anything larger lets its
    // scripts follow its top and bottom.
    const bool single = nucleus.kind == Kind::Char;
    const qreal dropUp = single ? 0 : nucleus.ascent - c.superscriptBaselineDropMax * u;
    const qreal dropDown = single ? 0 : nucleus.descent + c.subscriptBaselineDropMin * u;

    qreal supShift = 0, subShift = 0;
    if (hasSup) {
        supShift = std::max({dropUp, (s.cramped ? c.superscriptShiftUpCramped : c.superscriptShiftUp) * u,
                             sup.descent + c.superscriptBottomMin * u});
    }
    if (hasSub && !hasSup) {
        subShift = std::max({dropDown, c.subscriptShiftDown * u, sub.ascent - c.subscriptTopMax * u});
    } else if (hasSub) {
        subShift = std::max(dropDown, c.subscriptShiftDown * u);
        const qreal gapMin = c.subSuperscriptGapMin * u;
        qreal gap = (supShift - sup.descent) - (sub.ascent - subShift);
        if (gap < gapMin) {
            const qreal room = c.superscriptBottomMaxWithSubscript * u - (supShift - sup.descent);
            if (room > 0) {
                const qreal up = std::min(room, gapMin - gap);
                supShift += up;
                gap += up;
            }
            if (gap < gapMin) subShift += gapMin - gap;
        }
    }
    const qreal w = nucleus.width;
    const qreal italic = nucleus.italic;
    const qreal supX = isOp ? w : w + italic;
    const qreal subX = isOp ? w - italic : w;
    b.ascent = nucleus.ascent;
    b.descent = nucleus.descent;
    qreal right = w;
    if (hasSup) {
        b.ascent = std::max(b.ascent, supShift + sup.ascent);
        right = std::max(right, supX + sup.width);
    }
    if (hasSub) {
        b.descent = std::max(b.descent, subShift + sub.descent);
        right = std::max(right, subX + sub.width);
    }
    b.width = right + c.spaceAfterScript * u;
    b.text = nucleus.text;
    placeChild(b, std::move(nucleus), {}, Role::Nucleus);
    if (hasSup) placeChild(b, std::move(sup), {supX, -supShift}, Role::Superscript);
    if (hasSub) placeChild(b, std::move(sub), {subX, subShift}, Role::Subscript);
    return b;
}

MathBox MathLayouter::operatorNucleus(const MathNode& n, Style s) const
{
    if (!n.code) {
        MathBox t = textBox(n.text, false, false, s);
        t.atom = MathAtom::Op;
        return t;
    }
    MathBox b = glyphBox(n.code, s);
    b.atom = MathAtom::Op;
    if (s.level == Level::Display) {
        const quint32 base = _font.glyphFor(n.code);
        const qreal minHeight = _font.constants().displayOperatorMinHeight;
        quint32 chosen = 0;
        for (const MathFont::Variant& v : _font.variants(base, MathFont::Axis::Vertical)) {
            chosen = v.glyph;
            if (v.advance >= minHeight) break;
        }
        if (chosen && chosen != base) {
            const MathGlyphMetrics m = _font.metrics(chosen);
            const qreal u = unit(s);
            b.glyphs.clear();
            b.ink = QRectF();
            b.width = m.advance * u;
            b.ascent = std::max<qreal>(0, m.ascent * u);
            b.descent = std::max<qreal>(0, m.descent * u);
            b.italic = _font.italicsCorrection(chosen) * u;
            addGlyph(b, chosen, MathGlyph::Face::Math, {}, b.size);
        }
    }
    // Large operators are centred on the math axis.
    const qreal axis = _font.constants().axisHeight * unit(s);
    raise(b, axis - (b.ascent - b.descent) / 2);
    return b;
}

MathBox MathLayouter::limitsBox(MathBox nucleus, const MathNode& upperNode, const MathNode& lowerNode,
                                Style s, Kind kind) const
{
    const MathConstants& c = _font.constants();
    const qreal u = unit(s);
    const bool hasUpper = upperNode.type != MathNode::Type::Empty;
    const bool hasLower = lowerNode.type != MathNode::Type::Empty;
    MathBox upper = hasUpper ? content(upperNode, supStyle(s)) : emptyBox();
    MathBox lower = hasLower ? content(lowerNode, subStyle(s)) : emptyBox();

    MathBox b;
    b.kind = kind;
    b.atom = nucleus.atom;
    b.size = sizeOf(s);
    b.limits = true;
    b.text = nucleus.text;
    const qreal italic = nucleus.italic;
    const qreal width = std::max({nucleus.width, hasUpper ? upper.width : 0, hasLower ? lower.width : 0});
    b.width = width;
    b.ascent = nucleus.ascent;
    b.descent = nucleus.descent;
    const qreal nucleusW = nucleus.width, nucleusA = nucleus.ascent, nucleusD = nucleus.descent;
    placeChild(b, std::move(nucleus), {(width - nucleusW) / 2, 0}, Role::Nucleus);
    if (hasUpper) {
        const qreal rise = std::max(c.upperLimitBaselineRiseMin * u, c.upperLimitGapMin * u + upper.descent);
        const qreal y = -(nucleusA + rise);
        b.ascent = std::max(b.ascent, -y + upper.ascent);
        const qreal x = (width - upper.width) / 2 + italic / 2;
        placeChild(b, std::move(upper), {x, y}, Role::Upper);
    }
    if (hasLower) {
        const qreal drop = std::max(c.lowerLimitBaselineDropMin * u, c.lowerLimitGapMin * u + lower.ascent);
        const qreal y = nucleusD + drop;
        b.descent = std::max(b.descent, y + lower.descent);
        const qreal x = (width - lower.width) / 2 - italic / 2;
        placeChild(b, std::move(lower), {x, y}, Role::Lower);
    }
    // Limits shifted by the italics correction may reach past the box; keep them inside.
    qreal minX = 0, maxX = width;
    for (const MathBox& child : b.children) {
        minX = std::min(minX, child.pos.x());
        maxX = std::max(maxX, child.pos.x() + child.width);
    }
    if (minX < 0) {
        for (MathBox& child : b.children)
            child.pos.rx() -= minX;
        b.ink.translate(-minX, 0);
    }
    b.width = maxX - minX;
    return b;
}

MathLayouter::Stretched MathLayouter::stretch(char32_t code, qreal size, Style s, MathFont::Axis axis) const
{
    Stretched out;
    MathBox& b = out.box;
    b.kind = Kind::Delimiter;
    b.text = QString::fromUcs4(&code, 1);
    b.size = sizeOf(s);
    const qreal u = unit(s);
    const bool vertical = axis == MathFont::Axis::Vertical;
    const quint32 base = _font.glyphFor(code);
    if (!base) {
        out.box = glyphBox(code, s, Kind::Delimiter);
        return out;
    }
    size = std::min(size, kMaxStretchEm * b.size);
    auto extent = [&](quint32 g) {
        const MathGlyphMetrics m = _font.metrics(g);
        return vertical ? (m.ascent + m.descent) * u : m.advance * u;
    };
    auto single = [&](quint32 g) {
        const MathGlyphMetrics m = _font.metrics(g);
        b.width = m.advance * u;
        b.ascent = std::max<qreal>(0, m.ascent * u);
        b.descent = std::max<qreal>(0, m.descent * u);
        b.italic = _font.italicsCorrection(g) * u;
        addGlyph(b, g, MathGlyph::Face::Math, {}, b.size);
    };
    if (extent(base) >= size) {
        single(base);
        return out;
    }
    quint32 largest = base;
    for (const MathFont::Variant& v : _font.variants(base, axis)) {
        largest = v.glyph;
        if (v.advance * u >= size) {
            single(v.glyph);
            return out;
        }
    }
    const auto assembly = _font.assembly(base, axis);
    if (!assembly) {
        single(largest);
        return out;
    }
    // Repeat the extenders until the parts can reach the size with the least overlap, then
    // spread the overlap evenly over the joints.
    const qreal target = size / u;
    const qreal minOverlap = _font.minConnectorOverlap();
    std::vector<MathFont::Part> parts;
    for (int repeats = 0; repeats <= kMaxRepeats; ++repeats) {
        parts.clear();
        for (const MathFont::Part& p : assembly->parts) {
            if (!p.extender) {
                parts.push_back(p);
                continue;
            }
            for (int r = 0; r < repeats; ++r)
                parts.push_back(p);
        }
        qreal total = 0;
        for (const MathFont::Part& p : parts)
            total += p.fullAdvance;
        if (parts.empty()) continue;
        if (total - (parts.size() - 1) * minOverlap >= target) break;
        bool hasExtender = false;
        for (const MathFont::Part& p : assembly->parts)
            hasExtender |= p.extender;
        if (!hasExtender) break;
    }
    if (parts.empty()) {
        single(largest);
        return out;
    }
    qreal total = 0;
    qreal maxOverlap = 1e9;
    for (size_t i = 0; i < parts.size(); ++i) {
        total += parts[i].fullAdvance;
        if (i > 0)
            maxOverlap =
                std::min<qreal>(maxOverlap, std::min(parts[i - 1].endConnector, parts[i].startConnector));
    }
    qreal overlap = minOverlap;
    if (parts.size() > 1) {
        overlap = (total - target) / (parts.size() - 1);
        overlap = std::max(minOverlap, std::min(overlap, std::max(maxOverlap, minOverlap)));
    }
    qreal offset = 0;
    qreal thickness = 0; // across the axis
    for (const MathFont::Part& p : parts) {
        const MathGlyphMetrics m = _font.metrics(p.glyph);
        if (vertical) {
            // Each part stands with the bottom of its ink at the running offset.
            addGlyph(b, p.glyph, MathGlyph::Face::Math, {0, -(offset + m.descent) * u}, b.size);
            thickness = std::max(thickness, m.advance);
        } else {
            addGlyph(b, p.glyph, MathGlyph::Face::Math, {offset * u, 0}, b.size);
            b.ascent = std::max(b.ascent, m.ascent * u);
            b.descent = std::max(b.descent, m.descent * u);
        }
        offset += p.fullAdvance - overlap;
    }
    offset += overlap; // the last part's full advance counts whole
    if (vertical) {
        b.width = thickness * u;
        b.ascent = offset * u;
        b.descent = 0;
    } else {
        b.width = offset * u;
    }
    b.italic = assembly->italicsCorrection * u;
    return out;
}

MathBox MathLayouter::delimiter(char32_t code, qreal size, Style s, Role role) const
{
    if (code == 0) {
        MathBox b;
        b.kind = Kind::Delimiter;
        b.role = role;
        b.text = QStringLiteral(".");
        b.size = sizeOf(s);
        b.width = kNullDelimiterEm * b.size;
        return b;
    }
    MathBox b = stretch(code, size, s, MathFont::Axis::Vertical).box;
    b.role = role;
    const qreal axis = _font.constants().axisHeight * unit(s);
    raise(b, axis - (b.ascent - b.descent) / 2);
    return b;
}

MathBox MathLayouter::wrapInDelimiters(MathBox body, char32_t open, char32_t close, Style s,
                                       qreal minSize) const
{
    const qreal axis = _font.constants().axisHeight * unit(s);
    const qreal delta = std::max(body.ascent - axis, body.descent + axis);
    const qreal em = sizeOf(s);
    const qreal size =
        std::max({2 * delta * kDelimiterFactor, 2 * delta - kDelimiterShortfallEm * em, minSize});
    MathBox b;
    b.kind = Kind::Delimited;
    b.atom = MathAtom::Inner;
    b.size = em;
    qreal x = 0;
    for (int i = 0; i < 3; ++i) {
        MathBox part = i == 1 ? std::move(body)
                              : delimiter(i == 0 ? open : close, size, s, i == 0 ? Role::Open : Role::Close);
        if (i == 1) part.role = Role::Body;
        b.ascent = std::max(b.ascent, part.ascent);
        b.descent = std::max(b.descent, part.descent);
        const qreal w = part.width;
        placeChild(b, std::move(part), {x, 0}, Role::None);
        x += w;
    }
    b.width = x;
    return b;
}

MathBox MathLayouter::delimited(const MathNode& n, Style s) const
{
    std::vector<MathBox> bodies;
    qreal ascent = 0, descent = 0;
    for (const MathNode& kid : n.kids) {
        bodies.push_back(list(kid, s));
        ascent = std::max(ascent, bodies.back().ascent);
        descent = std::max(descent, bodies.back().descent);
    }
    const qreal axis = _font.constants().axisHeight * unit(s);
    const qreal delta = std::max(ascent - axis, descent + axis);
    const qreal em = sizeOf(s);
    const qreal size = std::max(2 * delta * kDelimiterFactor, 2 * delta - kDelimiterShortfallEm * em);
    MathBox b;
    b.kind = Kind::Delimited;
    b.atom = MathAtom::Inner;
    b.size = em;
    qreal x = 0;
    auto put = [&](MathBox part) {
        b.ascent = std::max(b.ascent, part.ascent);
        b.descent = std::max(b.descent, part.descent);
        const qreal w = part.width;
        placeChild(b, std::move(part), {x, 0}, Role::None);
        x += w;
    };
    for (size_t i = 0; i < n.delimiters.size(); ++i) {
        const Role role = i == 0 ? Role::Open : (i + 1 == n.delimiters.size() ? Role::Close : Role::Middle);
        put(delimiter(n.delimiters[i], size, s, role));
        if (i < bodies.size()) {
            bodies[i].role = Role::Body;
            put(std::move(bodies[i]));
        }
    }
    b.width = x;
    return b;
}

MathBox MathLayouter::bigDelimiter(const MathNode& n, Style s) const
{
    const int index = std::clamp(n.bigSize, 1, 4) - 1;
    MathBox b = delimiter(n.code, kBigSizesEm[index] * sizeOf(s), s, Role::None);
    b.atom = n.atom;
    return b;
}

MathBox MathLayouter::radical(const MathNode& n, Style s) const
{
    const MathConstants& c = _font.constants();
    const qreal u = unit(s);
    MathBox radicand = list(n.kids[0], cramp(s));
    if (radicand.children.size() == 1) radicand = content(n.kids[0], cramp(s));
    const bool display = s.level == Level::Display;
    qreal gap = (display ? c.radicalDisplayStyleVerticalGap : c.radicalVerticalGap) * u;
    const qreal t = c.radicalRuleThickness * u;
    const qreal target = radicand.ascent + radicand.descent + gap + t;
    MathBox surd = stretch(0x221A, target, s, MathFont::Axis::Vertical).box;
    const qreal surdHeight = surd.ascent + surd.descent;
    if (surdHeight > target) gap += (surdHeight - target) / 2;
    const qreal ruleTop = radicand.ascent + gap + t;
    // The surd's top meets the top of the rule.
    raise(surd, ruleTop - surd.ascent);

    MathBox b;
    b.kind = Kind::Radical;
    b.size = sizeOf(s);
    b.atom = MathAtom::Ord;
    qreal surdX = 0;
    std::optional<MathBox> degree;
    qreal degreeX = 0, degreeY = 0;
    if (n.kids[1].type != MathNode::Type::Empty) {
        MathBox d = content(n.kids[1], {Level::ScriptScript, false});
        const qreal before = c.radicalKernBeforeDegree * u;
        const qreal after = c.radicalKernAfterDegree * u;
        degreeX = before;
        surdX = before + d.width + after;
        if (surdX < 0) {
            degreeX -= surdX;
            surdX = 0;
        }
        const qreal surdBottom = surd.descent; // below the baseline after the raise
        degreeY = surdBottom - c.radicalDegreeBottomRaisePercent / 100.0 * (surd.ascent + surd.descent);
        degree = std::move(d);
    }
    const qreal radicandX = surdX + surd.width;
    b.width = radicandX + radicand.width;
    b.ascent = ruleTop + c.radicalExtraAscender * u;
    b.descent = std::max(radicand.descent, surd.descent);
    for (MathGlyph g : surd.glyphs) {
        g.pos.rx() += surdX;
        addGlyph(b, g.id, g.face, g.pos, g.size);
    }
    addRule(b, QRectF(radicandX, -ruleTop, radicand.width, t));
    placeChild(b, std::move(radicand), {radicandX, 0}, Role::Radicand);
    if (degree) {
        b.ascent = std::max(b.ascent, -degreeY + degree->ascent);
        b.width = std::max(b.width, degreeX + degree->width);
        placeChild(b, std::move(*degree), {degreeX, degreeY}, Role::Degree);
    }
    return b;
}

MathBox MathLayouter::matrix(const MathNode& n, Style s) const
{
    const QString& env = n.text;
    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (env == QLatin1String(name)) return true;
        return false;
    };
    const bool aligned = is({"aligned", "align", "align*", "split", "alignat", "alignat*", "alignedat"});
    const bool alignat = env.startsWith(QLatin1String("align")) && env.contains(QLatin1String("at"));
    const bool gathered = is({"gathered", "gather", "gather*", "equation", "equation*"});
    const bool cases = is({"cases", "dcases", "rcases", "drcases"});
    const bool small = env == QLatin1String("smallmatrix");
    const bool sub = is({"substack", "subarray"});
    const bool array = is({"array", "darray"});
    const bool lines = env == QLatin1String("lines");
    Style cellStyle{Level::Text, s.cramped};
    if (aligned || gathered || is({"darray", "dcases", "drcases"}))
        cellStyle.level = Level::Display;
    else if (small)
        cellStyle.level = Level::Script;
    else if (sub)
        cellStyle.level = std::max(Level::Script, s.level);
    else if (lines)
        cellStyle = s;
    const qreal em = sizeOf(s);

    // The column letters and the rules before each column (and after the last one).
    QString letters;
    std::vector<QString> separators(1);
    for (const QChar ch : n.columnSpec) {
        if (ch == QLatin1Char('|') || ch == QLatin1Char(':')) {
            separators.back() += ch;
        } else {
            letters += ch;
            separators.emplace_back();
        }
    }
    const bool starred = env.endsWith(QLatin1Char('*')) && env.contains(QLatin1String("matrix"));
    const int rows = n.rows, cellColumns = n.columns;
    const int columns = std::max(cellColumns, array || sub ? int(letters.size()) : 0);
    separators.resize(columns + 1);

    std::vector<MathBox> cells(size_t(rows) * columns);
    for (int i = 0; i < int(n.kids.size()); ++i) {
        const int r = i / std::max(cellColumns, 1), column = i % std::max(cellColumns, 1);
        MathBox cell = list(n.kids[i], cellStyle, aligned && column % 2 == 1);
        cell.role = Role::Cell;
        cells[size_t(r) * columns + column] = std::move(cell);
    }
    for (MathBox& cell : cells)
        cell.role = Role::Cell;
    std::vector<qreal> widths(columns, 0), ascents(rows, 0), descents(rows, 0);
    const qreal stretchFactor = cases ? kCasesStretch : sub ? kSubarrayStretch : 1.0;
    const qreal strutAscent = kStrutAscentPart * kBaselineSkipEm * stretchFactor * sizeOf(cellStyle);
    const qreal strutDescent = kStrutDescentPart * kBaselineSkipEm * stretchFactor * sizeOf(cellStyle);
    for (int r = 0; r < rows; ++r) {
        ascents[r] = strutAscent;
        descents[r] = strutDescent;
        for (int col = 0; col < columns; ++col) {
            const MathBox& cell = cells[size_t(r) * columns + col];
            widths[col] = std::max(widths[col], cell.width);
            ascents[r] = std::max(ascents[r], cell.ascent);
            descents[r] = std::max(descents[r], cell.descent);
        }
    }
    auto alignment = [&](int col) -> QChar {
        if (cases || lines) return QLatin1Char('l');
        if (aligned) return col % 2 == 0 ? QLatin1Char('r') : QLatin1Char('l');
        if (starred && !n.columnSpec.isEmpty()) return n.columnSpec.at(0);
        if (!letters.isEmpty()) return letters.at(std::min<qsizetype>(col, letters.size() - 1));
        return QLatin1Char('c');
    };
    auto gapAfter = [&](int col) -> qreal {
        if (col + 1 >= columns || array) return 0;
        if (aligned) return col % 2 == 0 || alignat ? 0 : kAlignedPairGapEm * em;
        if (small || sub) return kSmallMatrixColumnGapEm * em;
        return kMatrixColumnGapEm * em;
    };
    const qreal ruleW = kArrayRuleEm * em;
    const qreal ruleSep = kDoubleRuleSepEm * em;
    // Arrays keep \arraycolsep on both sides of every column; their rules stand between.
    const qreal colSep = array ? kArrayColumnSepEm * em : 0;
    std::vector<qreal> xs(columns, 0);
    std::vector<std::pair<qreal, bool>> verticalRules; // x, dashed
    qreal width = 0;
    auto putRules = [&](const QString& rules) {
        for (int i = 0; i < rules.size(); ++i) {
            if (i > 0) width += ruleSep;
            verticalRules.push_back({width, rules.at(i) == QLatin1Char(':')});
            width += ruleW;
        }
    };
    for (int col = 0; col < columns; ++col) {
        putRules(separators[col]);
        width += colSep;
        xs[col] = width;
        width += widths[col] + colSep + gapAfter(col);
    }
    putRules(separators[columns]);

    // Baselines from the top; rows keep their strut pitch and never let their ink touch; the
    // horizontal rules above a row sit in the middle of the gap and push the rows apart.
    auto rulesAt = [&](int boundary) -> QString {
        return boundary < int(n.rowRules.size()) ? n.rowRules[boundary] : QString();
    };
    auto rulesHeight = [&](const QString& rules) {
        return rules.isEmpty() ? 0 : rules.size() * ruleW + (rules.size() - 1) * ruleSep;
    };
    std::vector<std::pair<qreal, bool>> horizontalRules; // y of the top, dashed
    auto putRows = [&](const QString& rules, qreal top) {
        qreal y = top;
        for (int i = 0; i < rules.size(); ++i) {
            horizontalRules.push_back({y, rules.at(i) == QLatin1Char('d')});
            y += ruleW + ruleSep;
        }
    };
    std::vector<qreal> baselines(rows, 0);
    const qreal rowGap = aligned ? kAlignedRowGapEm * em : 0;
    qreal y = 0;
    for (int r = 0; r < rows; ++r) {
        const QString rules = rulesAt(r);
        const qreal ruled = rulesHeight(rules);
        if (r == 0) {
            putRows(rules, 0);
            y = ruled + ascents[0];
        } else {
            const qreal pitch =
                std::max(strutAscent + strutDescent, descents[r - 1] + ascents[r] + kMinRowGapEm * em);
            const qreal extra = r - 1 < int(n.rowGaps.size()) ? n.rowGaps[r - 1] * em : 0;
            const qreal step = std::max(pitch, descents[r - 1] + ascents[r]) + rowGap + extra;
            const qreal bottom = y + descents[r - 1];
            const qreal top = y + step - ascents[r];
            const qreal push = std::max<qreal>(0, ruled - (top - bottom));
            putRows(rules, (bottom + top + push) / 2 - ruled / 2);
            y += step + push;
        }
        baselines[r] = y;
    }
    qreal height = rows ? baselines.back() + descents.back() : 0;
    if (rows) {
        const QString below = rulesAt(rows);
        putRows(below, height);
        height += rulesHeight(below);
    }
    const qreal axis = _font.constants().axisHeight * unit(s);
    const qreal top = -(height / 2 + axis);

    MathBox m;
    m.kind = Kind::Matrix;
    m.rows = rows;
    m.columns = columns;
    m.text = env;
    m.size = em;
    m.width = width;
    m.ascent = height / 2 + axis;
    m.descent = height / 2 - axis;
    auto dashed = [&](QRectF r, bool horizontal) {
        const qreal length = horizontal ? r.width() : r.height();
        for (qreal at = 0; at < length; at += (kDashEm + kDashGapEm) * em) {
            const qreal piece = std::min(kDashEm * em, length - at);
            addRule(m, horizontal ? QRectF(r.left() + at, r.top(), piece, r.height())
                                  : QRectF(r.left(), r.top() + at, r.width(), piece));
        }
    };
    for (const auto& [x, isDashed] : verticalRules) {
        const QRectF r(x, top, ruleW, height);
        isDashed ? dashed(r, false) : addRule(m, r);
    }
    for (const auto& [ry, isDashed] : horizontalRules) {
        const QRectF r(0, top + ry, width, ruleW);
        isDashed ? dashed(r, true) : addRule(m, r);
    }
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col) {
            MathBox& cell = cells[size_t(r) * columns + col];
            const QChar a = alignment(col);
            const qreal slack = widths[col] - cell.width;
            const qreal x = xs[col] + (a == QLatin1Char('l') ? 0 : a == QLatin1Char('r') ? slack : slack / 2);
            placeChild(m, std::move(cell), {x, top + baselines[r]}, Role::Cell);
        }
    }
    const char32_t open = n.delimiters.size() > 0 ? n.delimiters[0] : 0;
    const char32_t close = n.delimiters.size() > 1 ? n.delimiters[1] : 0;
    if (!open && !close) return m;
    return wrapInDelimiters(std::move(m), open, close, s, 0);
}

MathBox MathLayouter::braceLabels(const MathNode& n, Style s) const
{
    // A brace's labels go above and below it like limits, centred on the brace itself (which
    // need not be centred in its box when the brace is drawn wider than what it spans).
    MathBox nucleus = content(n.kids[0], s);
    nucleus.italic = 0;
    qreal centre = nucleus.width / 2;
    if (const MathBox* mark = nucleus.child(Role::Mark); mark && !mark->ink.isNull())
        centre = mark->pos.x() + mark->ink.center().x();
    MathBox b = limitsBox(std::move(nucleus), n.kids[1], n.kids[2], s, Kind::Scripts);
    const MathBox* placed = b.child(Role::Nucleus);
    const qreal braceX = placed->pos.x() + centre;
    for (MathBox& child : b.children)
        if (child.role == Role::Upper || child.role == Role::Lower) child.pos.rx() = braceX - child.width / 2;
    qreal minX = 0, maxX = 0;
    for (const MathBox& child : b.children) {
        minX = std::min(minX, child.pos.x());
        maxX = std::max(maxX, child.pos.x() + child.width);
    }
    b.ink = QRectF();
    for (MathBox& child : b.children) {
        child.pos.rx() -= minX;
        if (!child.ink.isNull()) b.ink = unite(b.ink, child.ink.translated(child.pos));
    }
    b.width = maxX - minX;
    b.atom = MathAtom::Ord;
    return b;
}

MathBox MathLayouter::coloured(const MathNode& n, Style s) const
{
    MathBox body = content(n.kids[0], s);
    MathBox b;
    b.kind = Kind::Color;
    b.atom = body.atom;
    b.size = body.size;
    b.colour = n.colour;
    b.width = body.width;
    b.ascent = body.ascent;
    b.descent = body.descent;
    b.italic = body.italic;
    placeChild(b, std::move(body), {}, Role::Body);
    return b;
}

MathBox MathLayouter::xarrow(const MathNode& n, Style s) const
{
    const qreal em = sizeOf(s);
    const bool hasUpper = n.kids[0].type != MathNode::Type::Empty;
    const bool hasLower = n.kids[1].type != MathNode::Type::Empty;
    MathBox upper = hasUpper ? content(n.kids[0], supStyle(s)) : emptyBox();
    MathBox lower = hasLower ? content(n.kids[1], subStyle(s)) : emptyBox();
    const qreal pad = kArrowLabelPadEm * sizeOf(supStyle(s));
    const qreal target = std::max(
        {kArrowMinEm * em, (hasUpper ? upper.width : 0) + 2 * pad, (hasLower ? lower.width : 0) + 2 * pad});
    MathBox arrow;
    if (n.code == '=') {
        // The long equals sign: two rules as far apart as the bars of "=".
        MathBox eq = glyphBox('=', s);
        arrow.kind = Kind::Delimiter;
        arrow.text = QStringLiteral("=");
        arrow.size = em;
        arrow.width = target;
        const qreal t = _font.constants().fractionRuleThickness * unit(s);
        const qreal axis = _font.constants().axisHeight * unit(s);
        const qreal half = eq.ink.isNull() ? 0.1 * em : (eq.ink.height() - t) / 2;
        addRule(arrow, QRectF(0, -(axis + half + t / 2), target, t));
        addRule(arrow, QRectF(0, -(axis - half + t / 2), target, t));
        arrow.ascent = axis + half + t / 2;
        arrow.descent = std::max<qreal>(0, -(axis - half - t / 2));
    } else {
        arrow = stretch(n.code, target, s, MathFont::Axis::Horizontal).box;
    }
    arrow.role = Role::Base;
    MathBox b;
    b.kind = Kind::Arrow;
    b.atom = MathAtom::Rel;
    b.text = n.text;
    b.size = em;
    const qreal width =
        std::max({arrow.width, hasUpper ? upper.width + 2 * pad : 0, hasLower ? lower.width + 2 * pad : 0});
    b.width = width;
    const QRectF arrowInk = arrow.ink.isNull() ? arrow.rect() : arrow.ink;
    b.ascent = arrow.ascent;
    b.descent = arrow.descent;
    const qreal gap = kArrowLabelGapEm * em;
    const qreal arrowW = arrow.width;
    placeChild(b, std::move(arrow), {(width - arrowW) / 2, 0}, Role::Base);
    if (hasUpper) {
        const qreal y = arrowInk.top() - gap - upper.descent;
        b.ascent = std::max(b.ascent, -y + upper.ascent);
        const qreal w = upper.width;
        placeChild(b, std::move(upper), {(width - w) / 2, y}, Role::Upper);
    }
    if (hasLower) {
        const qreal y = arrowInk.bottom() + gap + lower.ascent;
        b.descent = std::max(b.descent, y + lower.descent);
        const qreal w = lower.width;
        placeChild(b, std::move(lower), {(width - w) / 2, y}, Role::Lower);
    }
    return b;
}

MathBox MathLayouter::enclose(const MathNode& n, Style s) const
{
    const qreal em = sizeOf(s);
    const MathConstants& c = _font.constants();
    MathBox body = content(n.kids[0], s);
    const QString& what = n.text;
    MathBox b;
    b.kind = Kind::Enclose;
    b.text = what;
    b.atom = MathAtom::Ord;
    b.size = em;
    // The frame, strokes and backdrop are drawn by a child of their own, so a frame colour
    // does not colour the body.
    MathBox mark;
    mark.kind = Kind::Enclose;
    mark.size = em;
    mark.colour = n.colour;
    const qreal line = c.fractionRuleThickness * unit(s);
    mark.strokeWidth = line;
    const bool frame = what == QLatin1String("boxed") || what == QLatin1String("fbox") ||
                       what == QLatin1String("colorbox") || what == QLatin1String("fcolorbox");
    qreal padX = 0, padY = 0;
    if (frame) {
        const qreal rule = what == QLatin1String("colorbox") ? 0 : kFrameRuleEm * em;
        padX = padY = kFrameSepEm * em + rule;
        const qreal w = body.width + 2 * padX;
        const QRectF outer(0, -(body.ascent + padY), w, body.ascent + body.descent + 2 * padY);
        if (n.backColour) {
            b.backdrop = outer;
            b.backdropColour = n.backColour;
        }
        if (rule > 0) {
            addRule(mark, QRectF(outer.left(), outer.top(), w, rule));
            addRule(mark, QRectF(outer.left(), outer.bottom() - rule, w, rule));
            addRule(mark, QRectF(outer.left(), outer.top(), rule, outer.height()));
            addRule(mark, QRectF(outer.right() - rule, outer.top(), rule, outer.height()));
        }
    } else if (what == QLatin1String("sout")) {
        const qreal axis = c.axisHeight * unit(s);
        addRule(mark, QRectF(0, -(axis + line / 2), body.width, line));
    } else if (what.endsWith(QLatin1String("cancel"))) {
        const bool single = body.kind == Kind::Char;
        padX = single ? 0 : kCancelPadEm * em;
        padY = kCancelRiseEm * em;
        const qreal w = body.width + 2 * padX;
        const QPointF bottomLeft(0, body.descent + padY), topRight(w, -(body.ascent + padY));
        const QPointF topLeft(0, -(body.ascent + padY)), bottomRight(w, body.descent + padY);
        if (what != QLatin1String("bcancel")) mark.strokes.push_back(QLineF(bottomLeft, topRight));
        if (what != QLatin1String("cancel")) mark.strokes.push_back(QLineF(topLeft, bottomRight));
        padY = 0; // the strokes may reach past the box, as the ink of a slanted letter does
    } else if (what == QLatin1String("phase")) {
        // The phase angle: a rule below and a stroke rising on the left.
        const qreal bottom = body.descent + kCancelRiseEm * em;
        const qreal top = body.ascent + kCancelRiseEm * em;
        padX = (top + bottom) / 2 + line;
        addRule(mark, QRectF(0, bottom - line, body.width + padX, line));
        mark.strokes.push_back(QLineF(QPointF(0, bottom - line / 2), QPointF(padX, -top)));
        padY = kCancelRiseEm * em;
        const qreal left = padX; // the body stands right of the angle
        b.width = left + body.width;
        b.ascent = body.ascent + padY;
        b.descent = body.descent + padY;
        mark.ink = QRectF(0, -top, b.width, top + bottom);
        placeChild(b, std::move(mark), {}, Role::Mark);
        placeChild(b, std::move(body), {left, 0}, Role::Body);
        return b;
    } else if (what == QLatin1String("angl")) {
        // The actuarial angle: a rule above and one down the right.
        const qreal top = body.ascent + kCancelRiseEm * em;
        padX = kCancelPadEm * em / 2;
        const qreal w = body.width + 2 * padX + line;
        addRule(mark, QRectF(0, -top, w, line));
        addRule(mark, QRectF(w - line, -top, line, top + body.descent));
        b.width = w;
        b.ascent = top;
        b.descent = body.descent;
        placeChild(b, std::move(mark), {}, Role::Mark);
        placeChild(b, std::move(body), {padX, 0}, Role::Body);
        return b;
    }
    for (const QLineF& l : mark.strokes)
        mark.ink = unite(mark.ink, QRectF(l.p1(), l.p2()).normalized().adjusted(-line, -line, line, line));
    b.width = body.width + 2 * padX;
    b.ascent = body.ascent + padY;
    b.descent = body.descent + padY;
    b.italic = padX == 0 ? body.italic : 0;
    if (!b.backdrop.isNull()) b.ink = b.backdrop;
    placeChild(b, std::move(body), {padX, 0}, Role::Body);
    placeChild(b, std::move(mark), {}, Role::Mark);
    return b;
}

namespace {

// A box of the same size that draws nothing.
MathBox invisible(const MathBox& of)
{
    MathBox b;
    b.kind = Kind::Row;
    b.atom = of.atom;
    b.size = of.size;
    b.width = of.width;
    b.ascent = of.ascent;
    b.descent = of.descent;
    return b;
}

} // namespace

MathBox MathLayouter::adjust(const MathNode& n, Style s) const
{
    const qreal em = sizeOf(s);
    const QString& what = n.text;
    const bool isText = what == QLatin1String("llap") || what == QLatin1String("rlap") ||
                        what == QLatin1String("clap") || what == QLatin1String("raise");
    MathBox body = isText ? list(n.kids[0], s) : content(n.kids[0], s);
    if (what.endsWith(QLatin1String("phantom"))) {
        MathBox b = invisible(body);
        b.text = what;
        if (what == QLatin1String("hphantom")) b.ascent = b.descent = 0;
        if (what == QLatin1String("vphantom")) b.width = 0;
        return b;
    }
    MathBox b;
    b.kind = Kind::Row;
    b.text = what;
    b.atom = body.atom;
    b.size = em;
    b.width = body.width;
    b.ascent = body.ascent;
    b.descent = body.descent;
    QPointF at;
    if (what.startsWith(QLatin1String("smash"))) {
        const bool top = what == QLatin1String("smash") || what.contains(QLatin1Char('t'));
        const bool bottom = what == QLatin1String("smash") || what.contains(QLatin1Char('b'));
        if (top) b.ascent = 0;
        if (bottom) b.descent = 0;
    } else if (what.endsWith(QLatin1String("lap"))) {
        b.width = 0;
        at.rx() = what == QLatin1String("llap")   ? -body.width
                  : what == QLatin1String("clap") ? -body.width / 2
                                                  : 0;
    } else if (what == QLatin1String("raise")) {
        const qreal dy = n.amount * em;
        at.ry() = -dy;
        b.ascent = std::max<qreal>(0, body.ascent + dy);
        b.descent = std::max<qreal>(0, body.descent - dy);
    } else if (what == QLatin1String("vcenter")) {
        const qreal axis = _font.constants().axisHeight * unit(s);
        const qreal dy = axis - (body.ascent - body.descent) / 2;
        at.ry() = -dy;
        b.ascent = body.ascent + dy;
        b.descent = body.descent - dy;
    } else if (what == QLatin1String("pmb")) {
        // Poor man's bold: the body drawn three times, a little apart.
        const qreal d = kPmbOffsetEm * em;
        MathBox copy = body;
        MathBox copy2 = body;
        b.width += d;
        placeChild(b, std::move(copy), {d, 0}, Role::Mark);
        placeChild(b, std::move(copy2), {d / 2, -d / 2}, Role::Mark);
    }
    placeChild(b, std::move(body), at, Role::Body);
    return b;
}

MathBox MathLayouter::ruleBox(const MathNode& n, Style s) const
{
    const qreal em = sizeOf(s);
    MathBox b;
    b.kind = Kind::Row;
    b.text = QStringLiteral("\\rule");
    b.size = em;
    const qreal w = std::max<qreal>(0, n.amount * em), h = std::max<qreal>(0, n.height * em),
                raiseBy = n.depth * em;
    b.width = w;
    b.ascent = std::max<qreal>(0, raiseBy + h);
    b.descent = std::max<qreal>(0, -raiseBy);
    if (w > 0 && h > 0) addRule(b, QRectF(0, -(raiseBy + h), w, h));
    return b;
}

MathBox MathLayouter::accent(const MathNode& n, Style s) const
{
    const MathConstants& c = _font.constants();
    const qreal u = unit(s);
    MathBox base = content(n.kids[0], cramp(s));
    MathBox b;
    b.kind = Kind::Accent;
    b.text = n.text;
    b.size = sizeOf(s);
    b.atom = MathAtom::Ord;
    b.width = base.width;
    b.ascent = base.ascent;
    b.descent = base.descent;
    b.italic = base.italic;

    if (n.code == 0) {
        if (n.under) {
            const qreal t = c.underbarRuleThickness * u;
            const qreal y = base.descent + c.underbarVerticalGap * u;
            addRule(b, QRectF(0, y, base.width, t));
            b.descent = y + t + c.underbarExtraDescender * u;
        } else {
            const qreal t = c.overbarRuleThickness * u;
            const qreal y = -(base.ascent + c.overbarVerticalGap * u + t);
            addRule(b, QRectF(0, y, base.width, t));
            b.ascent = -y + c.overbarExtraAscender * u;
        }
        placeChild(b, std::move(base), {}, Role::Base);
        return b;
    }

    const bool combining = (n.code >= 0x300 && n.code < 0x370) || (n.code >= 0x20D0 && n.code < 0x2100);
    MathBox mark;
    if (n.stretch) {
        mark = stretch(n.code, base.width, s, MathFont::Axis::Horizontal).box;
    } else {
        mark = glyphBox(n.code, s, Kind::Char);
    }
    mark.kind = Kind::Char;
    qreal markX = 0;
    if (combining && !n.stretch) {
        // Attachment points from the font, else the middles of the two.
        qreal baseAttach = base.width / 2;
        if (base.kind == Kind::Char && !base.glyphs.empty() &&
            base.glyphs.front().face == MathGlyph::Face::Math)
            if (const auto a = _font.topAccentAttachment(base.glyphs.front().id)) baseAttach = *a * u;
        qreal markAttach = (mark.ink.isNull() ? mark.width / 2 : mark.ink.center().x());
        if (!mark.glyphs.empty() && mark.glyphs.front().face == MathGlyph::Face::Math)
            if (const auto a = _font.topAccentAttachment(mark.glyphs.front().id)) markAttach = *a * u;
        markX = baseAttach - markAttach;
    } else {
        const qreal inkCenter = mark.ink.isNull() ? mark.width / 2 : mark.ink.center().x();
        markX = base.width / 2 - inkCenter;
    }
    qreal markY = 0;
    if (combining) {
        // Accents are drawn for a base of the accent base height; taller bases lift them.
        if (n.under)
            markY = 0;
        else
            markY = -std::max<qreal>(0, base.ascent - c.accentBaseHeight * u);
    } else if (n.under) {
        const qreal gap = c.stretchStackGapBelowMin * u;
        markY = base.descent + gap - (mark.ink.isNull() ? -mark.ascent : mark.ink.top());
    } else {
        const qreal gap = (n.code == 0x23DE ? c.stretchStackGapAboveMin : c.overbarVerticalGap) * u;
        const qreal inkBottom = mark.ink.isNull() ? mark.descent : mark.ink.bottom();
        markY = -(base.ascent + gap) - inkBottom;
    }
    if (!mark.ink.isNull()) {
        const QRectF ink = mark.ink.translated(markX, markY);
        b.ascent = std::max(b.ascent, -ink.top());
        b.descent = std::max(b.descent, ink.bottom());
    }
    const qreal left = n.stretch ? std::min<qreal>(0, markX) : 0;
    const qreal right = std::max(base.width, markX + mark.width);
    placeChild(b, std::move(base), {-left, 0}, Role::Base);
    placeChild(b, std::move(mark), {markX - left, markY}, Role::Mark);
    b.width = n.stretch ? right - left : b.width;
    return b;
}

} // namespace qm::math
