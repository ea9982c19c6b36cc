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

// Sizes of the kit's shared controls in logical pixels. Heights are the least a control takes;
// text-bound controls grow with the text scale beyond them.
struct ControlMetrics
{
    // Chips and chip sets.
    int chipHeight = 32;
    int chipPaddingH = 12;
    qreal chipRadius = 8;
    int chipInnerGap = 6; // between a chip's mark, label, count and delete glyph
    int chipGap = 8;      // between the chips of a set
    // Segmented controls.
    int segmentHeight = 36;
    int segmentPaddingH = 14;
    // Tab strips.
    int tabHeight = 44;
    int tabPaddingH = 16;
    int tabIndicator = 3;
    // Rows: list tiles, checkbox, radio and switch rows.
    int rowHeight = 48;
    int rowPaddingH = 12;
    int rowPaddingV = 12;
    int rowGap = 12;    // leading → lines → trailing
    int rowLineGap = 2; // between a row's title and its secondary lines
    int leadingIcon = 24;
    int leadingAvatar = 40;
    int trailingIcon = 20;
    int markSize = 18; // a checkbox's box and a radio's ring
    qreal rowRadius = 8;
    // Drop-downs and typed fields.
    int fieldHeight = 40;
    int fieldPaddingH = 12;
    qreal fieldRadius = 8;
    // Sliders.
    int sliderTrack = 4;
    int sliderKnob = 20;
    // Pickers.
    int dayCell = 40;
    int pickerPadding = 16;
    // Every control.
    qreal focusRingWidth = 2;
    qreal disabledOpacity = 0.45;
    int flowGap = 8;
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
    ControlMetrics controls;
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
    // The one surface of every dialog, sheet, picker and pop-up menu: the card colour (white in
    // the light theme, navy in the dark), so lists and fields inside sit on the colour they sit
    // on in a card.
    QColor dialogSurface() const { return card.color; }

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
// The empty track of every progress bar and meter: the hairline grey on light pages, a dim tone
// of the card on dark ones, so an empty bar never reads as full.
QColor progressTrackColor(Brightness brightness);
// Warning and caution text (at least 4.5:1 on the page and the card in either theme); the bright
// amber (`cautionAccent`) is for icons, dots and fills only.
QColor cautionTextColor(Brightness brightness);
QColor cautionAccent();
// Icons and marks in the primary's hue on a page or a card: the primary on light pages, the light
// link blue on dark ones (the dark primary does not read on the dark surfaces).
QColor accentColor(const AppTheme& theme);

} // namespace qm
