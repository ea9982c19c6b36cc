#pragma once
// A compact text form of a box tree for structure tests: kinds with their children's roles,
// inter-atom glue left out. "Row(Fraction(num:Char den:Char))".
#include "platform/math/math_box.h"

#include <QString>
#include <QStringList>

namespace qm::math::testing {

inline QString kindName(MathBox::Kind k)
{
    switch (k) {
    case MathBox::Kind::Row:
        return QStringLiteral("Row");
    case MathBox::Kind::Char:
        return QStringLiteral("Char");
    case MathBox::Kind::Text:
        return QStringLiteral("Text");
    case MathBox::Kind::Fraction:
        return QStringLiteral("Fraction");
    case MathBox::Kind::Scripts:
        return QStringLiteral("Scripts");
    case MathBox::Kind::Radical:
        return QStringLiteral("Radical");
    case MathBox::Kind::BigOp:
        return QStringLiteral("BigOp");
    case MathBox::Kind::Delimited:
        return QStringLiteral("Delimited");
    case MathBox::Kind::Delimiter:
        return QStringLiteral("Delimiter");
    case MathBox::Kind::Matrix:
        return QStringLiteral("Matrix");
    case MathBox::Kind::Space:
        return QStringLiteral("Space");
    case MathBox::Kind::Accent:
        return QStringLiteral("Accent");
    case MathBox::Kind::Arrow:
        return QStringLiteral("Arrow");
    case MathBox::Kind::Enclose:
        return QStringLiteral("Enclose");
    case MathBox::Kind::Color:
        return QStringLiteral("Color");
    }
    return QStringLiteral("?");
}

inline QString roleName(MathBox::Role r)
{
    switch (r) {
    case MathBox::Role::None:
        return {};
    case MathBox::Role::Nucleus:
        return QStringLiteral("nuc:");
    case MathBox::Role::Superscript:
        return QStringLiteral("sup:");
    case MathBox::Role::Subscript:
        return QStringLiteral("sub:");
    case MathBox::Role::Numerator:
        return QStringLiteral("num:");
    case MathBox::Role::Denominator:
        return QStringLiteral("den:");
    case MathBox::Role::Radicand:
        return QStringLiteral("rad:");
    case MathBox::Role::Degree:
        return QStringLiteral("deg:");
    case MathBox::Role::Upper:
        return QStringLiteral("over:");
    case MathBox::Role::Lower:
        return QStringLiteral("under:");
    case MathBox::Role::Body:
        return QStringLiteral("body:");
    case MathBox::Role::Open:
        return QStringLiteral("open:");
    case MathBox::Role::Middle:
        return QStringLiteral("mid:");
    case MathBox::Role::Close:
        return QStringLiteral("close:");
    case MathBox::Role::Cell:
        return {};
    case MathBox::Role::Base:
        return QStringLiteral("base:");
    case MathBox::Role::Mark:
        return QStringLiteral("mark:");
    }
    return {};
}

inline QString describe(const MathBox& box)
{
    QString out = kindName(box.kind);
    if (box.kind == MathBox::Kind::BigOp && box.limits) out += QStringLiteral("[limits]");
    if (box.kind == MathBox::Kind::Matrix) out += QStringLiteral("[%1x%2]").arg(box.rows).arg(box.columns);
    if (box.kind == MathBox::Kind::Delimiter) out += QLatin1Char('\'') + box.text + QLatin1Char('\'');
    if (box.kind == MathBox::Kind::Char || box.kind == MathBox::Kind::Text ||
        box.kind == MathBox::Kind::Space || box.kind == MathBox::Kind::Delimiter)
        return out;
    QStringList parts;
    for (const MathBox* child : box.items())
        parts << roleName(child->role) + describe(*child);
    return out + QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace qm::math::testing
