#include "theme/app_typography.h"

#include "theme/app_colors.h"

#include <QFontMetricsF>

namespace qm {

namespace {
// Logical pixels to points at the reference 96 dots per inch both platforms use for logical units.
constexpr qreal pointsPerPixel = 72.0 / 96.0;

TextStyle makeStyle(qreal size, int weight, qreal lineHeight, const QColor& color)
{
    TextStyle s;
    s.size = size;
    s.weight = weight;
    s.lineHeight = lineHeight;
    s.color = color;
    return s;
}
} // namespace

QFont TextStyle::font(qreal scale) const
{
    QFont f;
    f.setPointSizeF(qMax<qreal>(1.0, size * scale * pointsPerPixel));
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * scale);
    // Tabular figures: the default families (DejaVu Sans, Segoe UI) already give every digit
    // the same advance, and Qt 6.4 has no font-feature switch, so the flag needs no action.
    return f;
}

qreal TextStyle::lineHeightPixels(qreal scale) const
{
    if (lineHeight > 0) return size * scale * lineHeight;
    return QFontMetricsF(font(scale)).height();
}

TextTheme AppTypography::textTheme(const QColor& color)
{
    TextTheme t;
    t.displaySmall = makeStyle(36, 700, 1.15, color);
    t.headlineMedium = makeStyle(28, 700, 1.2, color);
    t.headlineSmall = makeStyle(24, 600, 1.25, color);
    t.titleLarge = makeStyle(20, 600, 0, color);
    t.titleMedium = makeStyle(16, 600, 0, color);
    t.titleSmall = makeStyle(14, 600, 0, color);
    t.bodyLarge = makeStyle(16, 400, 1.4, color);
    t.bodyMedium = makeStyle(14, 400, 1.4, color);
    t.bodySmall = makeStyle(12, 400, 1.35, color);
    t.labelLarge = makeStyle(14, 600, 0, color);
    t.labelMedium = makeStyle(12, 600, 0, color);
    t.labelSmall = makeStyle(11, 600, 0, color);
    return t;
}

const TextTheme& AppTypography::light()
{
    static const TextTheme theme = textTheme(QColor::fromRgba(colors::bodyTextLight));
    return theme;
}

const TextTheme& AppTypography::dark()
{
    static const TextTheme theme = textTheme(QColor::fromRgba(colors::bodyTextDark));
    return theme;
}

} // namespace qm
