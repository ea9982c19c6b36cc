#pragma once
// The look of the in-window overlays (dialogs, bottom sheets, notices) under the app theme.
#include "theme/overlay_style_sheet.h"

namespace qm {

class OverlayLayer;

// Styles `layer` with the active theme now and whenever the theme or the text scale changes.
void followThemeForOverlays(OverlayLayer* layer);

} // namespace qm
