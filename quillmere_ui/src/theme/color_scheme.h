#pragma once
// The Material 3 colour roles of one theme.
#include "theme/app_colors.h"

namespace qm {

struct ColorScheme
{
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, inverseOnSurface, inversePrimary, surfaceTint;

    // The scheme generated from the brand seed 0xFF2F6FED (tonal spot, contrast 0), unchanged.
    static ColorScheme generatedLight();
    static ColorScheme generatedDark();
};

} // namespace qm
