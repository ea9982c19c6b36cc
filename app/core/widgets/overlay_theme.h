#pragma once
// The look of the in-window overlays (dialogs, bottom sheets, notices) under the app theme. The
// root view styles its navigator's layer with it, and so does the screen harness for every
// navigator it makes, so a dialog in a test's shot looks as it does in the app.
#include "platform/state/overlays.h"
#include "theme/overlay_style_sheet.h"
#include "theme/theme_host.h"

#include <QPointer>

namespace qm {

// Styles `layer` with the active theme now and whenever the theme or the text scale changes.
inline void followThemeForOverlays(OverlayLayer* layer)
{
    if (!layer) return;
    QPointer<OverlayLayer> guard(layer);
    const auto apply = [guard] {
        if (guard) guard->setOverlayStyleSheet(overlayStyleSheet(ThemeHost::instance().theme()));
    };
    apply();
    QObject::connect(&ThemeHost::instance(), &ThemeHost::themeChanged, layer, apply);
    QObject::connect(&ThemeHost::instance(), &ThemeHost::textScaleChanged, layer, apply);
}

} // namespace qm
