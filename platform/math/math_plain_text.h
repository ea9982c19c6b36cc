#pragma once
// A formula as one line of plain text, for the places that show text without laying formulas
// out (list previews, tooltips, what a screen reader says):
//
//   qm::math::plainTextOf(u"2\\,\\text{kg} \\times 3\\,\\text{m/s}^2"_s)  // "2 kg × 3 m/s²"
//   qm::math::plainTextOf(u"\\frac{a+b}{2}"_s)                          // "(a + b)/2"
//
// Letters lose their mathematical italic (plain "x", "α"); fractions become "a/b", parenthesised
// when a part is more than one term; scripts become superscript and subscript characters where
// every character has one ("x²", "v₀"), else "^" and "_"; roots "√"; relations and binary
// operators get a space either side. A source that does not parse gives none, so a caller can
// fall back to the source itself.
#include <QString>

#include <optional>

namespace qm::math {

std::optional<QString> plainTextOf(const QString& tex);

} // namespace qm::math
