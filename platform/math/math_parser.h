#pragma once
// TeX math source to a noad tree (math_node.h). Never throws and always ends: malformed input
// (unbalanced braces, a missing argument, an unknown command or environment, & or \\ outside
// an environment, a double superscript, nesting deeper than a fixed limit) gives a short
// message and no tree.
#include "platform/math/math_node.h"

#include <QString>

namespace qm::math {

struct MathParseResult
{
    MathNode root; // a List
    QString error; // empty on success
};

class MathParser
{
public:
    // Groups, arguments and environments nested deeper than this are refused.
    static constexpr int kMaxDepth = 96;
    // Longer sources are refused (formulas in questions are a few hundred characters).
    static constexpr int kMaxSourceLength = 20000;

    static MathParseResult parse(const QString& source);
};

} // namespace qm::math
