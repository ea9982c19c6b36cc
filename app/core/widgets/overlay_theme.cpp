#include "app/core/widgets/overlay_theme.h"
#include "platform/state/overlays.h"
#include "theme/overlay_style_sheet.h"
#include "theme/theme_host.h"

#include <QPointer>

namespace qm {

void followThemeForOverlays(OverlayLayer* layer)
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
