#pragma once
// The one table from an icon's name to the kit's glyph, so that every screen that names an icon
// draws the same one. Screens are described with Material-style names ("fact_check",
// "person_remove", "how_to_vote", "auto_awesome, outlined") and now and then with a plain word
// ("speedometer", "bin", "megaphone"); both are here.
#include "widgets/qm_icon.h"

#include <QStringView>

#include <span>

namespace qm {

struct QMIconName
{
    const char* name; // lower case, words joined by "_"
    QMIconKind kind;
};

// Every name the kit knows, each once.
std::span<const QMIconName> iconNames();

// The glyph of `name`, or `none` for a name the kit does not know. Case, spaces, hyphens and the
// outlined style's marks (", outlined", "_outlined", a trailing "_outline" or " outline") make no
// difference: the kit's glyphs are all outlined.
QMIconKind iconNamed(QStringView name);

} // namespace qm
