#pragma once
// Lays a parsed formula out into boxes with TeX's rules, measured with the OpenType MATH table
// of the math font: styles (display, text, script, scriptscript, cramped), spacing between atom
// classes with binary-to-ordinary demotion, script shifts, fraction and stack gaps on the math
// axis, radicals, big operators with limits, stretchy delimiters and accents from size variants
// and glyph assemblies, and the cell grid of environments.
#include "platform/math/math_box.h"
#include "platform/math/math_font.h"
#include "platform/math/math_node.h"

namespace qm::math {

class MathLayouter
{
public:
    struct Style
    {
        MathStyleLevel level = MathStyleLevel::Text;
        bool cramped = false;
    };

    MathLayouter(const MathFont& font, qreal pixelSize);

    // The root List of a parse in the given starting style.
    MathBox layout(const MathNode& root, Style style) const;

private:
    struct Stretched;

    qreal sizeOf(Style s) const;
    qreal unit(Style s) const { return sizeOf(s) / _font.unitsPerEm(); }

    MathBox node(const MathNode& n, Style s) const;
    MathBox list(const MathNode& n, Style s, bool leadingOrd = false) const;
    MathBox content(const MathNode& n, Style s) const; // a node, single-item groups unwrapped
    MathBox glyphBox(char32_t code, Style s, MathBox::Kind kind = MathBox::Kind::Char) const;
    MathBox textBox(const QString& text, bool bold, bool italic, Style s, bool mono = false) const;
    MathBox fraction(const MathNode& n, Style s) const;
    MathBox scripts(const MathNode& n, Style s) const;
    MathBox attachScripts(MathBox nucleus, const MathNode& sup, const MathNode& sub, Style s,
                          bool isOp) const;
    MathBox operatorNucleus(const MathNode& n, Style s) const;
    MathBox limitsBox(MathBox nucleus, const MathNode& upper, const MathNode& lower, Style s,
                      MathBox::Kind kind) const;
    MathBox radical(const MathNode& n, Style s) const;
    MathBox delimited(const MathNode& n, Style s) const;
    MathBox wrapInDelimiters(MathBox body, char32_t open, char32_t close, Style s, qreal minSize) const;
    MathBox delimiter(char32_t code, qreal size, Style s, MathBox::Role role) const;
    MathBox bigDelimiter(const MathNode& n, Style s) const;
    MathBox matrix(const MathNode& n, Style s) const;
    MathBox accent(const MathNode& n, Style s) const;
    MathBox space(const MathNode& n, Style s) const;
    MathBox coloured(const MathNode& n, Style s) const;
    MathBox xarrow(const MathNode& n, Style s) const;
    MathBox enclose(const MathNode& n, Style s) const;
    MathBox adjust(const MathNode& n, Style s) const;
    MathBox ruleBox(const MathNode& n, Style s) const;
    MathBox braceLabels(const MathNode& n, Style s) const;

    Stretched stretch(char32_t code, qreal size, Style s, MathFont::Axis axis) const;
    void addGlyph(MathBox& box, quint32 glyph, MathGlyph::Face face, QPointF pos, qreal size) const;

    const MathFont& _font;
    qreal _pixelSize;
};

} // namespace qm::math
