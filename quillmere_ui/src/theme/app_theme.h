#pragma once
// The light and dark application themes and the lookups of their colour extensions.
#include "theme/app_typography.h"
#include "theme/color_scheme.h"
#include "theme/projector_theme.h"
#include "theme/qm_reading_colors.h"
#include "theme/qm_tag_colors.h"

#include <QPalette>

#include <memory>
#include <typeinfo>
#include <vector>

namespace qm {

struct AppBarStyle
{
    QColor background, foreground;
    qreal elevation = 0;
    bool centerTitle = false;
};

struct CardStyle
{
    QColor color, borderColor;
    qreal borderWidth = 1, radius = 12, elevation = 0, margin = 0;
};

struct ButtonStyle
{
    QColor background; // transparent for outlined and text buttons
    QColor foreground;
    QColor outline; // invalid: no outline
    qreal outlineWidth = 0;
    qreal paddingH = 16, paddingV = 12, radius = 8;
    int labelWeight = 600;
};

struct InputStyle
{
    bool filled = true;
    QColor fill, border, focusedBorder, errorBorder;
    qreal borderWidth = 1, focusedBorderWidth = 2, errorBorderWidth = 1, radius = 8;
    qreal paddingH = 16, paddingV = 12;
    bool dense = false;
};

struct NavigationRailStyle
{
    QColor background, selectedLabel, selectedIcon;
    int selectedLabelWeight = 600;
};

class AppTheme
{
public:
    bool useMaterial3 = true;
    ColorScheme colorScheme;
    QColor scaffoldBackground;
    TextTheme textTheme;
    AppBarStyle appBar;
    CardStyle card;
    ButtonStyle filledButton, textButton, outlinedButton;
    InputStyle input;
    NavigationRailStyle navigationRail;
    std::vector<std::shared_ptr<const ThemeExtension>> extensions;

    static AppTheme light();
    static AppTheme dark();

    // The registered extension of exactly type T, or null.
    template <typename T>
    const T* extension() const
    {
        for (const auto& e : extensions)
            if (e && typeid(*e) == typeid(T)) return static_cast<const T*>(e.get());
        return nullptr;
    }

    bool isDark() const { return colorScheme.brightness == Brightness::dark; }

    // A palette for plain Qt widgets shown under this theme.
    QPalette palette() const;
};

// Lookups: the theme's extension, else the built-in set for the scheme's brightness.
struct QMReadingColorsOf
{
    static const QMReadingColors& reading(const AppTheme& theme);
};
struct QMTagColorsOf
{
    static const QMTagColors& tag(const AppTheme& theme);
    // Follows the scheme's brightness only; never reads the extension.
    static QColor secondaryText(const AppTheme& theme);
};
struct QMSecondaryTextOf
{
    static QColor secondaryText(Brightness brightness);
};
struct ProjectorThemeOf
{
    static const ProjectorTheme& projector(const AppTheme& theme);
};

// Error text and destructive entries.
QColor errorTextColor(Brightness brightness);

} // namespace qm
