#pragma once
// TeX mathematics laid out natively: tokenizer -> parser -> box tree -> layout with the OpenType
// MATH table of the bundled math font -> QPainter.
//
//   auto f = qm::math::MathFormula::layout(QStringLiteral("\\frac{a}{b}"),
//                                          qm::math::MathStyle::Text, 16.0);
//   if (f.ok()) { f.paint(painter, baselineLeft, colour); } else { /* show f.error() */ }
//
// Layout is pure and thread-safe (no widgets); a laid-out formula is an immutable value that is
// cheap to copy (shared box tree) and can be painted any number of times at any position.
// Sizes are in the painter's logical pixels; pixelSize is the surrounding text's font size.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace qm::math {

enum class MathStyle {
    Text,    // inline: limits beside big operators, smaller fractions
    Display, // block: limits above and below, full-size fractions
};

class MathBox; // the laid-out box tree (math_box.h)

class MathFormula
{
public:
    // Never throws: malformed input or an unknown command gives a formula with ok() == false
    // and a one-line error message; such a formula has no size and paints nothing.
    [[nodiscard]] static MathFormula layout(const QString& tex, MathStyle style, qreal pixelSize);

    bool ok() const { return _error.isEmpty() && _root != nullptr; }
    const QString& error() const { return _error; }
    const QString& source() const { return _source; }
    MathStyle style() const { return _style; }
    qreal pixelSize() const { return _pixelSize; }

    qreal width() const;
    qreal ascent() const;  // above the baseline
    qreal descent() const; // below the baseline (positive)
    qreal height() const { return ascent() + descent(); }
    // Distance of the math axis (fraction rules, the middle of + and =) above the baseline, so a
    // caller can centre the formula on a line of text.
    qreal axisHeight() const;
    // Ink bounds relative to the baseline origin (may reach beyond the advance box).
    QRectF bounds() const;

    // Paints with the baseline's left end at origin, every glyph and rule in colour.
    void paint(QPainter* painter, QPointF origin, const QColor& colour) const;

    // The root of the box tree, for tests of structure (null when !ok()).
    const MathBox* root() const { return _root.get(); }

private:
    QString _source;
    QString _error;
    MathStyle _style = MathStyle::Text;
    qreal _pixelSize = 0;
    std::shared_ptr<const MathBox> _root;
};

} // namespace qm::math
