#pragma once
// The type scale: twelve styles with size (logical pixels), weight, line height and colour.
#include <QColor>
#include <QFont>

namespace qm {

struct TextStyle
{
    qreal size = 14;
    int weight = 400;
    qreal lineHeight = 0; // multiple of the size; 0 keeps the font's own line spacing
    QColor color;
    qreal letterSpacing = 0; // logical pixels
    bool italic = false;
    bool tabularFigures = false;

    TextStyle withSize(qreal s) const
    {
        TextStyle t = *this;
        t.size = s;
        return t;
    }
    TextStyle withWeight(int w) const
    {
        TextStyle t = *this;
        t.weight = w;
        return t;
    }
    TextStyle withColor(const QColor& c) const
    {
        TextStyle t = *this;
        t.color = c;
        return t;
    }
    TextStyle withLetterSpacing(qreal s) const
    {
        TextStyle t = *this;
        t.letterSpacing = s;
        return t;
    }
    TextStyle withLineHeight(qreal h) const
    {
        TextStyle t = *this;
        t.lineHeight = h;
        return t;
    }
    TextStyle withItalic(bool i = true) const
    {
        TextStyle t = *this;
        t.italic = i;
        return t;
    }
    TextStyle withTabularFigures() const
    {
        TextStyle t = *this;
        t.tabularFigures = true;
        return t;
    }

    // The font for this style with every size multiplied by `scale` (the app text scale).
    QFont font(qreal scale = 1.0) const;
    // Line height in logical pixels at `scale` (the font's own spacing when lineHeight is 0).
    qreal lineHeightPixels(qreal scale = 1.0) const;
};

struct TextTheme
{
    TextStyle displaySmall, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

class AppTypography
{
public:
    // The twelve styles, all in `color`.
    static TextTheme textTheme(const QColor& color);
    // Shared text themes in the body text colours, created on first use.
    static const TextTheme& light();
    static const TextTheme& dark();
};

} // namespace qm
