#pragma once
// The command tables of the math language: symbols with their atom class, big operators and
// operator names, delimiters, accents, and the mapping of letters and digits to the
// mathematical alphanumeric characters of a font command (\mathbf, \mathbb, ...).
#include "platform/math/math_box.h"

#include <QStringView>

#include <optional>

namespace qm::math {

enum class MathVariant {
    Normal,
    Roman,
    Bold,
    Italic,
    BoldItalic,
    SansSerif,
    SansSerifItalic,
    DoubleStruck,
    Script,
    Fraktur,
    Monospace,
};

struct MathSymbolInfo
{
    char32_t code;
    MathAtom atom;
};

struct MathOperatorInfo
{
    char32_t code;        // a large symbol, or 0 for a name
    const char* name;     // the name shown (for code == 0)
    bool limitsByDefault; // limits above and below in display style
};

struct MathAccentInfo
{
    char32_t code; // 0: a rule (\overline, \underline)
    bool stretch;  // stretched to the width of the base
    bool under;
};

std::optional<MathSymbolInfo> mathSymbol(QStringView command);
std::optional<MathOperatorInfo> mathOperator(QStringView command);
std::optional<MathAccentInfo> mathAccent(QStringView command);
// A delimiter given by a command after \left, \right, \big...: "{" for "\{", "langle", "|"...
std::optional<char32_t> mathDelimiterCommand(QStringView command);
// A delimiter given by a plain character: ( ) [ ] | / . (the dot is 0, the empty delimiter).
std::optional<char32_t> mathDelimiterChar(char32_t c);
// Negated relations for \not followed by a symbol: = to ≠, \in to ∉ ...
std::optional<char32_t> mathNegated(char32_t c);

// The atom class and drawn character of a character typed directly ("-" is drawn as the minus
// sign, "*" as the asterisk operator).
MathSymbolInfo mathCharacter(char32_t c);
// Letters and digits (Latin, and Greek for the bold and italic forms) in a font variant.
char32_t mathAlphanumeric(char32_t c, MathVariant variant);

} // namespace qm::math
