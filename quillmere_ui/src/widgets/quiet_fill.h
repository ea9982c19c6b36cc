#pragma once
// The fill of a box a person cannot change (a disabled or read-only field, a disabled card row):
// it recedes from the page as an editable box stands out of it. In the light theme a faint grey
// under the white of an editable box; in the dark theme a shade below the navy of one, since a
// light tint there would lift it to the same navy.
#include "theme/app_colors.h"
#include "theme/app_theme.h"

namespace qm {

inline QColor quietFill(const AppTheme& theme)
{
    return theme.isDark() ? withAlpha(QColor(Qt::black), 0.25) : withAlpha(theme.colorScheme.onSurface, 0.04);
}

} // namespace qm
