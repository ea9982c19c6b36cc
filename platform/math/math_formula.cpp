#include "platform/math/math_formula.h"

#include "platform/math/math_box.h"
#include "platform/math/math_font.h"
#include "platform/math/math_layout.h"
#include "platform/math/math_parser.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <map>

namespace qm::math {

namespace {

constexpr qreal kMinPixelSize = 1;
constexpr qreal kMaxPixelSize = 1000;

struct RunKey
{
    MathGlyph::Face face;
    qint64 size; // in 1/64 px
    bool operator<(const RunKey& o) const { return face != o.face ? face < o.face : size < o.size; }
};

struct Run
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal size = 0;
};

void collect(const MathBox& box, QPointF origin, std::map<RunKey, Run>& runs, std::vector<QRectF>& rules)
{
    for (const MathGlyph& g : box.glyphs) {
        Run& run = runs[{g.face, qint64(std::llround(g.size * 64))}];
        run.size = g.size;
        run.glyphs.push_back(g.id);
        run.positions.push_back(origin + g.pos);
    }
    for (const QRectF& r : box.rules)
        rules.push_back(r.translated(origin));
    for (const MathBox& child : box.children)
        collect(child, origin + child.pos, runs, rules);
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
    std::map<RunKey, Run> runs;
    std::vector<QRectF> rules;
    collect(*_root, origin, runs, rules);

    painter->save();
    painter->setPen(colour);
    for (auto& [key, run] : runs) {
        QRawFont raw;
        if (key.face == MathGlyph::Face::Math) {
            raw = font->rawFont(run.size);
        } else if (const MathTextFallback* fallback = MathTextFallback::shared()) {
            raw = fallback->rawFont(run.size);
        }
        if (!raw.isValid()) continue;
        QGlyphRun glyphRun;
        glyphRun.setRawFont(raw);
        glyphRun.setGlyphIndexes(run.glyphs);
        glyphRun.setPositions(run.positions);
        painter->drawGlyphRun(QPointF(0, 0), glyphRun);
    }
    // Rules on whole device pixels vertically, so thin bars stay crisp.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (const QRectF& r : rules) {
        const qreal top = std::round(r.top() * dpr) / dpr;
        const qreal bottom = std::max(top + 1 / dpr, std::round(r.bottom() * dpr) / dpr);
        painter->fillRect(QRectF(r.left(), top, r.width(), bottom - top), colour);
    }
    painter->restore();
}

} // namespace qm::math
