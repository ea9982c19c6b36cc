#pragma once
// The look of the in-window overlays (dialogs, bottom sheets, notices) under the app theme.
#include <QString>

namespace qm {

class AppTheme;
class OverlayLayer;

// The overlay style sheet for `theme`: cards on the raised surface colour, notices as inverse
// surface bars with a coloured edge for success and error.
QString overlayStyleSheet(const AppTheme& theme);

// Styles `layer` with the active theme now and whenever the theme or the text scale changes.
void followThemeForOverlays(OverlayLayer* layer);

} // namespace qm
