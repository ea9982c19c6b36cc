#include "platform/math/math_formula.h"

#include "platform/math/math_box.h"
#include "platform/math/math_font.h"
#include "platform/math/math_layout.h"
#include "platform/math/math_parser.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <map>

namespace qm::math {

namespace {

constexpr qreal kMinPixelSize = 1;
constexpr qreal kMaxPixelSize = 1000;

struct RunKey
{
    MathGlyph::Face face;
    qint64 size;    // in 1/64 px
    quint32 colour; // 0: the paint colour
    bool operator<(const RunKey& o) const
    {
        if (face != o.face) return face < o.face;
        if (size != o.size) return size < o.size;
        return colour < o.colour;
    }
};

struct Run
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal size = 0;
};

struct Coloured
{
    QRectF rect;
    quint32 colour;
};

struct Stroke
{
    QLineF line;
    qreal width;
    quint32 colour;
};

struct Paint
{
    std::map<RunKey, Run> runs;
    std::vector<Coloured> backdrops;
    std::vector<Coloured> rules;
    std::vector<Stroke> strokes;
};

qreal luminance(QRgb c)
{
    const auto channel = [](int v) {
        const qreal x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

qreal contrast(QRgb a, QRgb b)
{
    const qreal la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text on a colour box keeps its colour unless it would hardly show there (light text of a
// dark theme on a pale box): then it turns dark or light, whichever reads on the box.
constexpr qreal kMinBoxContrast = 3;
constexpr quint32 kDarkInk = 0xFF1A1A1A;
constexpr quint32 kLightInk = 0xFFFFFFFF;

void collect(const MathBox& box, QPointF origin, quint32 colour, QRgb paintColour, Paint& out)
{
    if (box.colour) colour = box.colour;
    if (box.backdropColour && !box.backdrop.isNull()) {
        out.backdrops.push_back({box.backdrop.translated(origin), box.backdropColour});
        const QRgb ink = colour ? colour : paintColour;
        if (contrast(ink, box.backdropColour) < kMinBoxContrast)
            colour = luminance(box.backdropColour) > 0.4 ? kDarkInk : kLightInk;
    }
    for (const MathGlyph& g : box.glyphs) {
        Run& run = out.runs[{g.face, qint64(std::llround(g.size * 64)), colour}];
        run.size = g.size;
        run.glyphs.push_back(g.id);
        run.positions.push_back(origin + g.pos);
    }
    for (const QRectF& r : box.rules)
        out.rules.push_back({r.translated(origin), colour});
    for (const QLineF& l : box.strokes)
        out.strokes.push_back({l.translated(origin), box.strokeWidth, colour});
    for (const MathBox& child : box.children)
        collect(child, origin + child.pos, colour, paintColour, out);
}

} // namespace

MathFormula MathFormula::layout(const QString& tex, MathStyle style, qreal pixelSize)
{
    MathFormula f;
    f._source = tex;
    f._style = style;
    f._pixelSize = pixelSize;
    if (!(pixelSize >= kMinPixelSize && pixelSize <= kMaxPixelSize)) {
        f._error = QStringLiteral("Bad font size for a formula");
        return f;
    }
    const MathFont* font = MathFont::shared();
    if (!font) {
        f._error = QStringLiteral("The math font is not installed");
        return f;
    }
    MathParseResult parsed = MathParser::parse(tex);
    if (!parsed.error.isEmpty()) {
        f._error = parsed.error;
        return f;
    }
    const MathLayouter layouter(*font, pixelSize);
    const MathLayouter::Style start{
        style == MathStyle::Display ? MathStyleLevel::Display : MathStyleLevel::Text, false};
    f._root = std::make_shared<const MathBox>(layouter.layout(parsed.root, start));
    return f;
}

qreal MathFormula::width() const { return _root ? _root->width : 0; }
qreal MathFormula::ascent() const { return _root ? _root->ascent : 0; }
qreal MathFormula::descent() const { return _root ? _root->descent : 0; }

qreal MathFormula::axisHeight() const
{
    const MathFont* font = MathFont::shared();
    if (!_root || !font) return 0;
    return font->constants().axisHeight * _pixelSize / font->unitsPerEm();
}

QRectF MathFormula::bounds() const { return _root ? _root->ink : QRectF(); }

void MathFormula::paint(QPainter* painter, QPointF origin, const QColor& colour) const
{
    if (!painter || !ok()) return;
    const MathFont* font = MathFont::shared();
    if (!font) return;
    Paint parts;
    collect(*_root, origin, 0, colour.rgba(), parts);
    const auto colourOf = [&](quint32 c) { return c ? QColor::fromRgba(c) : colour; };

    painter->save();
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (const Coloured& b : parts.backdrops)
        painter->fillRect(b.rect, colourOf(b.colour));
    for (auto& [key, run] : parts.runs) {
        QRawFont raw;
        if (key.face == MathGlyph::Face::Math) {
            raw = font->rawFont(run.size);
        } else if (const MathTextFallback* fallback = MathTextFallback::of(key.face)) {
            raw = fallback->rawFont(run.size);
        }
        if (!raw.isValid()) continue;
        painter->setPen(colourOf(key.colour));
        QGlyphRun glyphRun;
        glyphRun.setRawFont(raw);
        glyphRun.setGlyphIndexes(run.glyphs);
        glyphRun.setPositions(run.positions);
        painter->drawGlyphRun(QPointF(0, 0), glyphRun);
    }
    // Rules on whole device pixels vertically, so thin bars stay crisp.
    for (const Coloured& c : parts.rules) {
        const QRectF& r = c.rect;
        const qreal top = std::round(r.top() * dpr) / dpr;
        const qreal bottom = std::max(top + 1 / dpr, std::round(r.bottom() * dpr) / dpr);
        painter->fillRect(QRectF(r.left(), top, std::max(r.width(), 1 / dpr), bottom - top),
                          colourOf(c.colour));
    }
    for (const Stroke& st : parts.strokes) {
        QPen pen(colourOf(st.colour), std::max(st.width, 1 / dpr));
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLine(st.line);
    }
    painter->restore();
}

} // namespace qm::math
