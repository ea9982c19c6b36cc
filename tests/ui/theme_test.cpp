#include "theme/app_theme.h"
#include "theme/portal_color_scheme.h"
#include "theme/system_color_scheme.h"
#include "theme/theme_host.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qm {
namespace {

QRgb rgba(const QColor& c) { return c.rgba(); }

TEST(AppTheme, SeedRolesAreReplacedAndTheRestStayGenerated)
{
    const AppTheme light = AppTheme::light();
    EXPECT_EQ(rgba(light.colorScheme.primary), 0xFF2F6FEDu);
    EXPECT_EQ(rgba(light.colorScheme.secondary), 0xFF16A085u);
    EXPECT_EQ(rgba(light.colorScheme.error), 0xFFD64545u);
    EXPECT_EQ(rgba(light.colorScheme.surface), 0xFFFFFFFFu);
    EXPECT_EQ(rgba(light.colorScheme.onSurface), ColorScheme::generatedLight().onSurface.rgba());
    EXPECT_EQ(rgba(light.scaffoldBackground), 0xFFF4F6FBu);
    EXPECT_EQ(rgba(light.filledButton.background), 0xFF2F6FEDu);
    EXPECT_EQ(rgba(light.textButton.foreground), 0xFF1B4FBFu);

    const AppTheme dark = AppTheme::dark();
    EXPECT_TRUE(dark.isDark());
    EXPECT_EQ(rgba(dark.colorScheme.primary), 0xFF1B4FBFu);
    EXPECT_EQ(rgba(dark.colorScheme.onPrimary), 0xFFFFFFFFu);
    EXPECT_EQ(rgba(dark.colorScheme.surface), 0xFF14161Fu);
    EXPECT_EQ(rgba(dark.appBar.background), 0xFF1D2030u);
    EXPECT_EQ(rgba(dark.outlinedButton.outline), 0xFF6BA0F5u);
    EXPECT_EQ(rgba(dark.textTheme.bodyMedium.color), 0xFFF2F4FAu);
    EXPECT_EQ(dark.colorScheme.tertiary, ColorScheme::generatedDark().tertiary);
}

TEST(AppTypography, ScaleAndColour)
{
    const TextTheme t = AppTypography::textTheme(Qt::red);
    struct Row
    {
        const TextStyle* style;
        qreal size;
        int weight;
        qreal line;
    };
    const Row rows[] = {{&t.displaySmall, 36, 700, 1.15},  {&t.headlineMedium, 28, 700, 1.2},
                        {&t.headlineSmall, 24, 600, 1.25}, {&t.titleLarge, 20, 600, 0},
                        {&t.titleMedium, 16, 600, 0},      {&t.titleSmall, 14, 600, 0},
                        {&t.bodyLarge, 16, 400, 1.4},      {&t.bodyMedium, 14, 400, 1.4},
                        {&t.bodySmall, 12, 400, 1.35},     {&t.labelLarge, 14, 600, 0},
                        {&t.labelMedium, 12, 600, 0},      {&t.labelSmall, 11, 600, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.style->size, r.size);
        EXPECT_EQ(r.style->weight, r.weight);
        EXPECT_EQ(r.style->lineHeight, r.line);
        EXPECT_EQ(r.style->color, QColor(Qt::red));
        EXPECT_EQ(r.style->letterSpacing, 0);
    }
    EXPECT_EQ(&AppTypography::light(), &AppTypography::light());
    EXPECT_EQ(rgba(AppTypography::light().bodyLarge.color), 0xFF13172Au);
    // The app text scale multiplies the size.
    EXPECT_NEAR(t.bodyLarge.font(1.5).pointSizeF(), t.bodyLarge.font(1.0).pointSizeF() * 1.5, 0.01);
}

TEST(ThemeExtensions, LookupFallsBackByBrightness)
{
    AppTheme bare;
    bare.colorScheme = ColorScheme::generatedDark();
    EXPECT_EQ(rgba(QMReadingColorsOf::reading(bare).page), 0xFF14161Fu);
    EXPECT_EQ(rgba(QMTagColorsOf::tag(bare).background), 0xFF313648u);
    EXPECT_EQ(rgba(ProjectorThemeOf::projector(bare).rightBorder), 0xFF5FD49Au);
    bare.colorScheme = ColorScheme::generatedLight();
    EXPECT_EQ(rgba(QMReadingColorsOf::reading(bare).gapFill), 0xFFFFF0C2u);

    // Registered sets equal the built-in ones.
    const AppTheme light = AppTheme::light();
    EXPECT_EQ(light.extension<QMReadingColors>()->page, QMReadingColors::builtInLight()->page);
    EXPECT_EQ(QMTagColorsOf::tag(light).text, QMTagColors::builtInLight()->text);
}

TEST(ThemeExtensions, SecondaryTextFollowsBrightnessNotTheExtension)
{
    AppTheme theme = AppTheme::light();
    auto odd = std::make_shared<QMTagColors>(*QMTagColors::builtInLight());
    odd->text = Qt::green;
    theme.extensions = {odd};
    EXPECT_EQ(QMTagColorsOf::tag(theme).text, QColor(Qt::green));
    EXPECT_EQ(rgba(QMTagColorsOf::secondaryText(theme)), 0xFF5A6178u);
    EXPECT_EQ(rgba(QMSecondaryTextOf::secondaryText(Brightness::dark)), 0xFFAEB4C7u);
}

TEST(ThemeExtensions, Lerp)
{
    auto light = QMReadingColors::builtInLight();
    auto dark = QMReadingColors::builtInDark();
    // Another extension type: the same object back.
    EXPECT_EQ(light->lerp(QMTagColors::builtInLight().get(), 0.5).get(), light.get());
    auto at0 = std::dynamic_pointer_cast<const QMReadingColors>(light->lerp(dark.get(), 0));
    auto at1 = std::dynamic_pointer_cast<const QMReadingColors>(light->lerp(dark.get(), 1));
    ASSERT_TRUE(at0 && at1);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(*at0->fields()[i], *light->fields()[i]);
        EXPECT_EQ(*at1->fields()[i], *dark->fields()[i]);
    }
    auto half = std::dynamic_pointer_cast<const ProjectorTheme>(
        ProjectorTheme::builtInLight()->lerp(ProjectorTheme::builtInDark().get(), 0.5));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->page.red(), (0xF6 + 0x14 + 1) / 2);
}

TEST(SystemColorScheme, PlatformValues)
{
    EXPECT_EQ(brightnessFromPortalValue(1), Brightness::dark);
    EXPECT_EQ(brightnessFromPortalValue(0), Brightness::light);
    EXPECT_EQ(brightnessFromPortalValue(2), Brightness::light);
    EXPECT_EQ(brightnessFromPortalValue(-1), Brightness::light);
    EXPECT_EQ(brightnessFromAppsUseLightTheme(true, 0), Brightness::dark);
    EXPECT_EQ(brightnessFromAppsUseLightTheme(true, 1), Brightness::light);
    EXPECT_EQ(brightnessFromAppsUseLightTheme(false, 0), Brightness::light);
    // The portal answers a variant holding a variant.
    const QVariant nested = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u))));
    EXPECT_EQ(unwrapPortalInt(nested), 1);
    EXPECT_EQ(unwrapPortalInt(QVariant(QStringLiteral("x"))), -1);
}

TEST(SystemColorScheme, HostFollowsTheSystem)
{
    ThemeHost& host = ThemeHost::instance();
    auto fixed = std::make_unique<FixedColorScheme>(Brightness::dark);
    FixedColorScheme* source = fixed.get();
    host.followSystem(std::move(fixed));
    EXPECT_EQ(host.brightness(), Brightness::dark);
    source->set(Brightness::light);
    EXPECT_EQ(host.brightness(), Brightness::light);
    host.followSystem(nullptr);
}

TEST(SystemColorScheme, PortalWithoutPortalIsLight)
{
    // The test machine has no settings portal (often no session bus): light, no hang.
    PortalColorScheme portal;
    EXPECT_EQ(portal.current(), Brightness::light);

    // Nowhere to look for a session bus (no address, none in the runtime folder, no X11 display
    // to autolaunch one for): light as well.
    const char* const names[] = {"DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS", "XDG_RUNTIME_DIR",
                                 "DISPLAY"};
    std::vector<std::optional<QByteArray>> saved;
    for (const char* name : names) {
        saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                        : std::nullopt);
        qunsetenv(name);
    }
    PortalColorScheme nowhere;
    EXPECT_EQ(nowhere.current(), Brightness::light);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) qputenv(names[i], *saved[i]);
    }
}

} // namespace
} // namespace qm
