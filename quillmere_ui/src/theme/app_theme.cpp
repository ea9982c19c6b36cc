#include "theme/app_theme.h"

namespace qm {

namespace {

QColor argb(QRgb v) { return QColor::fromRgba(v); }

template <typename T, std::size_t N>
std::shared_ptr<const T> makeExtension(const QRgb (&values)[N])
{
    auto e = std::make_shared<T>();
    auto out = e->fields();
    static_assert(N == std::tuple_size<decltype(out)>::value, "one value per field");
    for (std::size_t i = 0; i < N; ++i)
        *out[i] = argb(values[i]);
    return e;
}

constexpr QRgb readingLight[] = {0xFFF6F1E8, 0xFFFBF9F5, 0xFFE1EAFC, 0xFF2F6FED, 0xFFEDEAE3, 0xFF5A6178,
                                 0xFF2F6FED, 0xFFFFFFFF, 0xFFEAE5DB, 0xFFFFF0C2, 0xFF6B4A00, 0xFFD9A93A};
constexpr QRgb readingDark[] = {0xFF14161F, 0xFF232636, 0xFF27334F, 0xFF6BA0F5, 0xFF313648, 0xFFAEB4C7,
                                0xFF6BA0F5, 0xFF10131C, 0xFF2A2E40, 0xFF3A3420, 0xFFFFD772, 0xFF8A6B1F};

constexpr QRgb tagLight[] = {0xFFF4F6FB, 0xFF5A6178, 0xFFDDE3EE};
constexpr QRgb tagDark[] = {0xFF313648, 0xFFAEB4C7, 0xFF2C3044};

constexpr QRgb projectorLight[] = {0xFFF6F1E8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFDED7C8, 0xFFEDEAE3, 0xFF3F4559,
                                   0xFFE3F4EA, 0xFF1E9E5A, 0xFFFFFFFF, 0xFF12663C, 0xFFFBE9E9, 0xFFD64545,
                                   0xFFB03030, 0xFF2453C9, 0xFF2F6FED, 0xFFFFFFFF};
constexpr QRgb projectorDark[] = {0xFF14161F, 0xFF1D2030, 0xFF232636, 0xFF343A50, 0xFF313648, 0xFFD5DAE8,
                                  0xFF17352A, 0xFF5FD49A, 0xFF10131C, 0xFF5FD49A, 0xFF3A1F24, 0xFFEB6B6B,
                                  0xFFEB6B6B, 0xFF8DB6FF, 0xFF8DB6FF, 0xFF10131C};

ButtonStyle filled(QRgb background)
{
    ButtonStyle s;
    s.background = argb(background);
    s.foreground = argb(colors::white);
    return s;
}

ButtonStyle textStyle(QRgb foreground)
{
    ButtonStyle s;
    s.background = Qt::transparent;
    s.foreground = argb(foreground);
    s.paddingH = 12; // the toolkit's text-button default
    s.paddingV = 8;
    s.radius = 20;
    s.labelWeight = 600;
    return s;
}

ButtonStyle outlined(QRgb foreground)
{
    ButtonStyle s;
    s.background = Qt::transparent;
    s.foreground = argb(foreground);
    s.outline = argb(foreground);
    s.outlineWidth = 1;
    s.paddingH = 24; // the toolkit's outlined-button default
    s.paddingV = 10;
    s.radius = 20;
    s.labelWeight = 600;
    return s;
}

} // namespace

std::shared_ptr<const QMReadingColors> QMReadingColors::builtInLight()
{
    static const auto set = makeExtension<QMReadingColors>(readingLight);
    return set;
}
std::shared_ptr<const QMReadingColors> QMReadingColors::builtInDark()
{
    static const auto set = makeExtension<QMReadingColors>(readingDark);
    return set;
}
std::shared_ptr<const QMTagColors> QMTagColors::builtInLight()
{
    static const auto set = makeExtension<QMTagColors>(tagLight);
    return set;
}
std::shared_ptr<const QMTagColors> QMTagColors::builtInDark()
{
    static const auto set = makeExtension<QMTagColors>(tagDark);
    return set;
}
std::shared_ptr<const ProjectorTheme> ProjectorTheme::builtInLight()
{
    static const auto set = makeExtension<ProjectorTheme>(projectorLight);
    return set;
}
std::shared_ptr<const ProjectorTheme> ProjectorTheme::builtInDark()
{
    static const auto set = makeExtension<ProjectorTheme>(projectorDark);
    return set;
}

AppTheme AppTheme::light()
{
    AppTheme t;
    t.colorScheme = ColorScheme::generatedLight();
    t.colorScheme.primary = argb(colors::brandBlue);
    t.colorScheme.secondary = argb(colors::teal);
    t.colorScheme.error = argb(colors::errorLight);
    t.colorScheme.surface = argb(colors::white);
    t.scaffoldBackground = argb(colors::pageLight);
    t.textTheme = AppTypography::light();
    t.appBar.background = argb(colors::white);
    t.appBar.foreground = argb(colors::bodyTextLight);
    t.card.color = argb(colors::white);
    t.card.borderColor = argb(colors::hairlineLight);
    t.filledButton = filled(colors::brandBlue);
    t.textButton = textStyle(colors::deepBlue);
    t.outlinedButton = outlined(colors::deepBlue);
    t.input.fill = argb(colors::white);
    t.input.border = argb(colors::hairlineLight);
    t.input.focusedBorder = argb(colors::brandBlue);
    t.input.errorBorder = argb(colors::errorLight);
    t.navigationRail.background = argb(colors::white);
    t.navigationRail.selectedLabel = argb(colors::brandBlue);
    t.navigationRail.selectedIcon = argb(colors::brandBlue);
    t.extensions = {QMReadingColors::builtInLight(), QMTagColors::builtInLight(),
                    ProjectorTheme::builtInLight()};
    return t;
}

AppTheme AppTheme::dark()
{
    AppTheme t;
    t.colorScheme = ColorScheme::generatedDark();
    t.colorScheme.primary = argb(colors::deepBlue);
    t.colorScheme.onPrimary = argb(colors::white);
    t.colorScheme.secondary = argb(colors::teal);
    t.colorScheme.onSecondary = argb(colors::white);
    t.colorScheme.error = argb(colors::errorDark);
    t.colorScheme.surface = argb(colors::pageDark);
    t.scaffoldBackground = argb(colors::pageDark);
    t.textTheme = AppTypography::dark();
    t.appBar.background = argb(colors::surfaceDark);
    t.appBar.foreground = argb(colors::bodyTextDark);
    t.card.color = argb(colors::surfaceDark);
    t.card.borderColor = argb(colors::hairlineDark);
    t.filledButton = filled(colors::deepBlue);
    t.textButton = textStyle(colors::darkLinkBlue);
    t.outlinedButton = outlined(colors::darkLinkBlue);
    t.input.fill = argb(colors::surfaceDark);
    t.input.border = argb(colors::hairlineDark);
    t.input.focusedBorder = argb(colors::brandBlue);
    t.input.errorBorder = argb(colors::errorDark);
    t.navigationRail.background = argb(colors::surfaceDark);
    t.navigationRail.selectedLabel = argb(colors::brandBlue);
    t.navigationRail.selectedIcon = argb(colors::brandBlue);
    t.extensions = {QMReadingColors::builtInDark(), QMTagColors::builtInDark(),
                    ProjectorTheme::builtInDark()};
    return t;
}

QPalette AppTheme::palette() const
{
    const ColorScheme& s = colorScheme;
    const QColor body = textTheme.bodyMedium.color;
    QPalette p;
    p.setColor(QPalette::Window, scaffoldBackground);
    p.setColor(QPalette::WindowText, body);
    p.setColor(QPalette::Base, input.fill);
    p.setColor(QPalette::AlternateBase, s.surfaceContainerLow);
    p.setColor(QPalette::Text, body);
    p.setColor(QPalette::PlaceholderText, QMSecondaryTextOf::secondaryText(colorScheme.brightness));
    p.setColor(QPalette::Button, card.color);
    p.setColor(QPalette::ButtonText, body);
    p.setColor(QPalette::BrightText, argb(colors::white));
    p.setColor(QPalette::Highlight, argb(colors::brandBlue));
    p.setColor(QPalette::HighlightedText, argb(colors::white));
    p.setColor(QPalette::Link, textButton.foreground);
    p.setColor(QPalette::LinkVisited, textButton.foreground);
    p.setColor(QPalette::ToolTipBase, s.inverseSurface);
    p.setColor(QPalette::ToolTipText, s.inverseOnSurface);
    p.setColor(QPalette::Light, card.color);
    p.setColor(QPalette::Midlight, card.borderColor);
    p.setColor(QPalette::Mid, card.borderColor);
    p.setColor(QPalette::Dark, s.outline);
    p.setColor(QPalette::Shadow, s.shadow);
    const QColor disabledText = withAlpha(body, 0.38);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}

const QMReadingColors& QMReadingColorsOf::reading(const AppTheme& theme)
{
    if (auto e = theme.extension<QMReadingColors>()) return *e;
    return theme.isDark() ? *QMReadingColors::builtInDark() : *QMReadingColors::builtInLight();
}

const QMTagColors& QMTagColorsOf::tag(const AppTheme& theme)
{
    if (auto e = theme.extension<QMTagColors>()) return *e;
    return theme.isDark() ? *QMTagColors::builtInDark() : *QMTagColors::builtInLight();
}

QColor QMTagColorsOf::secondaryText(const AppTheme& theme)
{
    return QMSecondaryTextOf::secondaryText(theme.colorScheme.brightness);
}

QColor QMSecondaryTextOf::secondaryText(Brightness brightness)
{
    return argb(brightness == Brightness::dark ? colors::secondaryTextDark : colors::secondaryTextLight);
}

const ProjectorTheme& ProjectorThemeOf::projector(const AppTheme& theme)
{
    if (auto e = theme.extension<ProjectorTheme>()) return *e;
    return theme.isDark() ? *ProjectorTheme::builtInDark() : *ProjectorTheme::builtInLight();
}

QColor errorTextColor(Brightness brightness)
{
    return argb(brightness == Brightness::dark ? colors::errorDark : colors::errorLight);
}

QColor progressTrackColor(Brightness brightness)
{
    return argb(brightness == Brightness::dark ? colors::trackDark : colors::hairlineLight);
}

QColor cautionTextColor(Brightness brightness)
{
    return argb(brightness == Brightness::dark ? colors::cautionTextDark : colors::cautionTextLight);
}

QColor cautionAccent() { return argb(colors::cautionAmber); }

QColor accentColor(const AppTheme& theme)
{
    return theme.isDark() ? argb(colors::darkLinkBlue) : theme.colorScheme.primary;
}

} // namespace qm
