#pragma once
// The text styles and fixed colours the vetting queue's widgets share: theme styles by name,
// the note style (small body text in the secondary text colour) and colours that differ per
// light and dark theme.
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QColor>

namespace qm::vetting {

inline const QColor kRed{0xD6, 0x45, 0x45};
inline const QColor kGreen{0x1E, 0x9E, 0x5A};
inline const QColor kAmber{0xE0, 0xA1, 0x00};

// A style of the theme's text theme.
inline StyleOf styleOf(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& theme) { return theme.textTheme.*member; };
}
// The same in the secondary text colour.
inline StyleOf secondaryOf(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& theme) {
        return (theme.textTheme.*member).withColor(QMTagColorsOf::secondaryText(theme));
    };
}
// The same in a colour that follows the theme.
inline StyleOf coloured(TextStyle TextTheme::*member, QColor light, QColor dark, int weight = 0)
{
    return [member, light, dark, weight](const AppTheme& theme) {
        TextStyle style = (theme.textTheme.*member).withColor(theme.isDark() ? dark : light);
        return weight > 0 ? style.withWeight(weight) : style;
    };
}
inline StyleOf noteStyle() { return secondaryOf(&TextTheme::bodySmall); }
inline StyleOf hintStyle()
{
    return [](const AppTheme& theme) {
        return theme.textTheme.bodySmall.withColor(theme.colorScheme.onSurfaceVariant);
    };
}

// A plain-text label in a style, word-wrapped unless told otherwise.
inline QMLabel* text(const QString& content, StyleOf style, bool wraps = true)
{
    auto* label = new QMLabel(content, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    return label;
}

} // namespace qm::vetting
