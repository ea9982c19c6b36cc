#include "theme/color_scheme.h"

#include <cmath>

namespace qm {
namespace {

// Generated once with @material/material-color-utilities 0.4.0 (npm), outside this repository:
//   new SchemeTonalSpot(Hct.fromInt(0xFF2F6FED), isDark, 0.0), then every MaterialDynamicColors
//   role's getArgb(scheme). Regenerate the same way if the seed ever changes.
ColorScheme makeScheme(Brightness b, const QRgb (&v)[33])
{
    ColorScheme s;
    s.brightness = b;
    QColor* roles[] = {&s.primary,
                       &s.onPrimary,
                       &s.primaryContainer,
                       &s.onPrimaryContainer,
                       &s.secondary,
                       &s.onSecondary,
                       &s.secondaryContainer,
                       &s.onSecondaryContainer,
                       &s.tertiary,
                       &s.onTertiary,
                       &s.tertiaryContainer,
                       &s.onTertiaryContainer,
                       &s.error,
                       &s.onError,
                       &s.errorContainer,
                       &s.onErrorContainer,
                       &s.surface,
                       &s.onSurface,
                       &s.surfaceVariant,
                       &s.onSurfaceVariant,
                       &s.surfaceContainerLowest,
                       &s.surfaceContainerLow,
                       &s.surfaceContainer,
                       &s.surfaceContainerHigh,
                       &s.surfaceContainerHighest,
                       &s.outline,
                       &s.outlineVariant,
                       &s.shadow,
                       &s.scrim,
                       &s.inverseSurface,
                       &s.inverseOnSurface,
                       &s.inversePrimary,
                       &s.surfaceTint};
    for (int i = 0; i < 33; ++i)
        *roles[i] = QColor::fromRgba(v[i]);
    return s;
}

constexpr QRgb generatedLightRoles[33] = {
    0xFF485D92, 0xFFFFFFFF, 0xFFDAE2FF, 0xFF304578,             // primary, on, container, onContainer
    0xFF585E71, 0xFFFFFFFF, 0xFFDCE2F9, 0xFF404659,             // secondary ...
    0xFF735472, 0xFFFFFFFF, 0xFFFED7F9, 0xFF5A3D59,             // tertiary ...
    0xFFBA1A1A, 0xFFFFFFFF, 0xFFFFDAD6, 0xFF93000A,             // error ...
    0xFFFAF8FF, 0xFF1A1B21, 0xFFE1E2EC, 0xFF44464F,             // surface, onSurface, variant, onVariant
    0xFFFFFFFF, 0xFFF4F3FA, 0xFFEEEDF4, 0xFFE8E7EF, 0xFFE2E2E9, // containers lowest..highest
    0xFF757780, 0xFFC5C6D0, 0xFF000000, 0xFF000000,             // outline, outlineVariant, shadow, scrim
    0xFF2F3036, 0xFFF1F0F7, 0xFFB1C5FF, 0xFF485D92,             // inverse..., surfaceTint
};

constexpr QRgb generatedDarkRoles[33] = {
    0xFFB1C5FF, 0xFF172E60, 0xFF304578, 0xFFDAE2FF, 0xFFC0C6DD, 0xFF2A3042, 0xFF404659,
    0xFFDCE2F9, 0xFFE1BBDD, 0xFF412742, 0xFF5A3D59, 0xFFFED7F9, 0xFFFFB4AB, 0xFF690005,
    0xFF93000A, 0xFFFFDAD6, 0xFF121318, 0xFFE2E2E9, 0xFF44464F, 0xFFC5C6D0, 0xFF0D0E13,
    0xFF1A1B21, 0xFF1E1F25, 0xFF282A2F, 0xFF33343A, 0xFF8F9099, 0xFF44464F, 0xFF000000,
    0xFF000000, 0xFFE2E2E9, 0xFF2F3036, 0xFF485D92, 0xFFB1C5FF,
};

} // namespace

ColorScheme ColorScheme::generatedLight() { return makeScheme(Brightness::light, generatedLightRoles); }
ColorScheme ColorScheme::generatedDark() { return makeScheme(Brightness::dark, generatedDarkRoles); }

QColor compositeOver(const QColor& source, const QColor& destination)
{
    const double a = source.alphaF();
    auto mix = [a](double s, double d) { return s * a + d * (1.0 - a); };
    return QColor::fromRgbF(float(mix(source.redF(), destination.redF())),
                            float(mix(source.greenF(), destination.greenF())),
                            float(mix(source.blueF(), destination.blueF())), 1.0f);
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    auto ch = [t](int x, int y) { return qBound(0, int(std::lround(x + (y - x) * t)), 255); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}

} // namespace qm
