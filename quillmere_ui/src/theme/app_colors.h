#pragma once
// Colours that recur across the themes, the extensions and the kit (ARGB).
#include <QColor>
#include <QRgb>

namespace qm {

enum class Brightness { light, dark };

namespace colors {
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb brandBlue = 0xFF2F6FED;
inline constexpr QRgb deepBlue = 0xFF1B4FBF;
inline constexpr QRgb darkLinkBlue = 0xFF6BA0F5;
inline constexpr QRgb teal = 0xFF16A085;
inline constexpr QRgb errorLight = 0xFFD64545;
inline constexpr QRgb errorDark = 0xFFEB6B6B;
inline constexpr QRgb bodyTextLight = 0xFF13172A;
inline constexpr QRgb bodyTextDark = 0xFFF2F4FA;
inline constexpr QRgb secondaryTextLight = 0xFF5A6178;
inline constexpr QRgb secondaryTextDark = 0xFFAEB4C7;
inline constexpr QRgb hairlineLight = 0xFFDDE3EE;
inline constexpr QRgb hairlineDark = 0xFF2C3044;
inline constexpr QRgb pageLight = 0xFFF4F6FB;
inline constexpr QRgb pageDark = 0xFF14161F;
inline constexpr QRgb surfaceDark = 0xFF1D2030;
inline constexpr QRgb trackDark = 0xFF313648;        // empty progress tracks on dark pages
inline constexpr QRgb cautionAmber = 0xFFE0A100;     // icons, dots and fills of a warning
inline constexpr QRgb cautionTextLight = 0xFF7A5600; // warning text on light surfaces
inline constexpr QRgb cautionTextDark = 0xFFF2C14E;  // warning text on dark surfaces
} // namespace colors

// The colour with the same red, green and blue and `alpha` (0..1) as its alpha.
inline QColor withAlpha(QRgb rgb, double alpha)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(alpha));
    return c;
}
inline QColor withAlpha(const QColor& colour, double alpha)
{
    QColor c = colour;
    c.setAlphaF(float(alpha));
    return c;
}

// The source colour composited over an opaque destination.
QColor compositeOver(const QColor& source, const QColor& destination);

// The toolkit's colour interpolation: each channel (alpha included) linearly from a to b.
QColor lerpColor(const QColor& a, const QColor& b, double t);

} // namespace qm
