#pragma once
// The parsed formula before layout: a tree of TeX's noads, with letters already mapped to the
// mathematical alphanumeric characters of their font command.
#include "platform/math/math_box.h"

#include <QString>

#include <vector>

namespace qm::math {

enum class MathStyleLevel { Display, Text, Script, ScriptScript };

struct MathNode
{
    enum class Type {
        Empty,        // a missing script or an empty nucleus
        List,         // kids: the items
        Symbol,       // code, atom
        Text,         // text, textBold/textItalic
        Fraction,     // kids: numerator, denominator; rule; forced style; open/close for \binom
        Scripts,      // kids: nucleus, superscript, subscript (Empty when absent)
        Radical,      // kids: radicand, degree (Empty when absent)
        Operator,     // code (a large symbol) or text (a name); limits
        Delimited,    // kids: the parts between delimiters; delimiters: left, middles..., right
        BigDelimiter, // code, bigSize, atom
        Matrix,       // kids: cells row by row; rows, columns, environment in text
        Space,        // amount (in mu when muUnits, else em); text: the command
        Accent,       // kids: base; text: the command; code: the accent character (0: a rule)
        StyleSwitch,  // level, cramped not changed
        Color,        // kids: body; colour
        XArrow,       // kids: text over, text under (Empty when absent); code: the arrow; text
        Enclose,      // kids: body; text: the command; colour: frame, backColour: background
        Adjust,       // kids: body; text: phantom, hphantom, vphantom, smash, llap, rlap, clap,
                      // raise (by amount em), pmb, vcenter
        Rule,         // a filled rectangle: amount wide, height high, raised by depth (em)
        Sized,        // kids: body laid out at amount times the size
        Choice,       // kids: the display, text, script and scriptscript forms
    };
    enum class Limits { Default, Limits, NoLimits };

    Type type = Type::Empty;
    MathAtom atom = MathAtom::Ord;
    char32_t code = 0;
    QString text;
    std::vector<MathNode> kids;

    // Text
    bool textBold = false;
    bool textMono = false;
    bool textItalic = false;
    // Operator
    Limits limits = Limits::Default;
    bool limitsByDefault = false; // \sum, \lim: limits in display style
    // Fraction
    bool rule = true;
    bool forceStyle = false;
    MathStyleLevel forcedLevel = MathStyleLevel::Display;
    // Delimited, Fraction (\binom), Matrix
    std::vector<char32_t> delimiters; // 0 is the empty delimiter "."
    // BigDelimiter: 1 \big .. 4 \Bigg
    int bigSize = 0;
    // Matrix
    int rows = 0;
    int columns = 0;
    // Space
    qreal amount = 0;
    bool muUnits = true;
    // Accent
    bool stretch = false; // \widehat, arrows: stretched to the base's width
    bool under = false;   // \underline
    // StyleSwitch
    MathStyleLevel level = MathStyleLevel::Text;
    // Color, Enclose (0xAARRGGBB; 0: none)
    quint32 colour = 0;
    quint32 backColour = 0;
    // Fraction: the rule's thickness in em (negative: the font's); Rule: height and raise in em
    qreal ruleThickness = -1;
    qreal height = 0;
    qreal depth = 0;
    // Matrix: the column letters with the rules between them ("c|cc", ":" a dashed rule); the
    // rules above each row and below the last ("s" solid, "d" dashed, one letter a rule); extra
    // space below each row in em
    QString columnSpec;
    std::vector<QString> rowRules;
    std::vector<qreal> rowGaps;
};

} // namespace qm::math
