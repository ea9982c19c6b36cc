#pragma once
// The look of the in-window overlays (dialogs, bottom sheets, notices) under a theme, as the
// style sheet the overlay layer takes (`OverlayLayer::setOverlayStyleSheet`). Dialogs and sheets
// are one surface, the card colour, so the cards and fields inside them sit on the same colour
// (no box in a box); notices are inverse-surface bars, green or red for success and error.
#include <QString>

namespace qm {

class AppTheme;

QString overlayStyleSheet(const AppTheme& theme);

} // namespace qm
