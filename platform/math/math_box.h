#pragma once
// The laid-out box tree of a formula. Every box has its size around its own baseline origin and
// its position in its parent; a box draws its own glyphs and rules and then its children.
// The kinds and roles keep the structure of the source visible, so tests can check that
// "\frac{a}{b}" became a Fraction with a Numerator and a Denominator, or that a big operator
// in display style carries its limits above and below.
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace qm::math {

// TeX's atom classes, which choose the space between neighbours.
enum class MathAtom { Ord, Op, Bin, Rel, Open, Close, Punct, Inner };

// One glyph drawn by a box: its id in the face, its baseline origin relative to the box origin
// and its pixel size.
struct MathGlyph
{
    // The math font, or the text fallback face (the sans one for symbols the serif one lacks).
    enum class Face : unsigned char { Math, Text, Sans };
    quint32 id = 0;
    QPointF pos;
    qreal size = 0;
    Face face = Face::Math;
};

class MathBox
{
public:
    enum class Kind {
        Row,       // a horizontal list
        Char,      // one symbol: letter, digit, operator, relation, punctuation
        Text,      // upright words: \text, operator names
        Fraction,  // \frac and friends (no rule for \binom)
        Scripts,   // a nucleus with a superscript and/or subscript
        Radical,   // \sqrt, with an optional degree
        BigOp,     // a large operator or operator name with its limits or scripts
        Delimited, // \left ... \right, \binom's brackets, pmatrix and the like
        Delimiter, // one delimiter glyph (stretched to size), or the empty "."
        Matrix,    // cells of an environment
        Space,     // explicit or inter-atom glue
        Accent,    // an accent, arrow, over- or underline with its base
        Arrow,     // an extensible arrow with its text over and under
        Enclose,   // a frame, background or strike around its body: \boxed, \cancel, \colorbox
        Color,     // its subtree drawn in its own colour
    };
    enum class Role {
        None,
        Nucleus,
        Superscript,
        Subscript,
        Numerator,
        Denominator,
        Radicand,
        Degree,
        Upper, // limit above a big operator
        Lower, // limit below a big operator
        Body,
        Open,   // left delimiter
        Middle, // \middle delimiter
        Close,  // right delimiter
        Cell,
        Base, // what an accent sits on
        Mark, // the accent itself
    };

    Kind kind = Kind::Row;
    Role role = Role::None;
    MathAtom atom = MathAtom::Ord;
    // Char: the character drawn (after the mapping to mathematical letters); Text: the words;
    // BigOp: the operator's character or name; Delimiter: the delimiter; Accent: the command;
    // Space: the command that asked for it (empty for glue between atoms).
    QString text;

    QPointF pos; // baseline origin in the parent, y downwards
    qreal width = 0;
    qreal ascent = 0;  // above the baseline
    qreal descent = 0; // below the baseline
    qreal italic = 0;  // italics correction (for script placement)
    QRectF ink;        // ink bounds relative to the origin (empty when nothing is drawn)
    qreal size = 0;    // the pixel size of the style it was laid out in

    bool limits = false; // BigOp: limits above and below (else scripts beside)
    int rows = 0;        // Matrix
    int columns = 0;     // Matrix

    std::vector<MathGlyph> glyphs; // drawn by this box itself
    std::vector<QRectF> rules;     // filled rectangles drawn by this box (fraction bars, overlines)
    std::vector<QLineF> strokes;   // lines of strokeWidth drawn by this box (the strokes of \cancel)
    qreal strokeWidth = 0;
    // Colours as 0xAARRGGBB; 0 is the colour of the surroundings. The backdrop is filled before
    // anything else of the box is drawn.
    quint32 colour = 0;
    quint32 backdropColour = 0;
    QRectF backdrop;
    std::vector<MathBox> children;

    // The first child with a role, or null.
    const MathBox* child(Role r) const
    {
        for (const MathBox& c : children)
            if (c.role == r) return &c;
        return nullptr;
    }
    // Children that are not inter-atom glue.
    std::vector<const MathBox*> items() const
    {
        std::vector<const MathBox*> out;
        for (const MathBox& c : children)
            if (!(c.kind == Kind::Space && c.text.isEmpty())) out.push_back(&c);
        return out;
    }
    // The box's own rectangle relative to its origin.
    QRectF rect() const { return QRectF(0, -ascent, width, ascent + descent); }
};

} // namespace qm::math
