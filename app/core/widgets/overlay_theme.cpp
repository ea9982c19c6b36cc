#include "app/core/widgets/overlay_theme.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"

#include <QColor>
#include <QPointer>

namespace qm {

namespace {

QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Notices follow the success green of the kit's status colours.
QColor noticeSuccessEdge(const AppTheme& theme)
{
    return theme.isDark() ? QColor(0x81, 0xc7, 0x84) : QColor(0x2e, 0x7d, 0x32);
}

} // namespace

QString overlayStyleSheet(const AppTheme& theme)
{
    const ColorScheme& c = theme.colorScheme;
    const int bodyPx = qRound(14 * ThemeHost::instance().textScale());
    return QStringLiteral(
               "QFrame#qmDialogCard { background-color: %1; color: %2; border-radius: 24px; }"
               "QFrame#qmKitDialogCard { background: transparent; }"
               "QFrame#qmBottomSheet { background-color: %3; color: %2;"
               " border-top-left-radius: 28px; border-top-right-radius: 28px; }"
               "QFrame#qmNotice { background-color: %4; border-radius: 8px;"
               " border-left: 4px solid %5; }"
               "QFrame#qmNotice[kind=\"success\"] { border-left-color: %6; }"
               "QFrame#qmNotice[kind=\"error\"] { border-left-color: %7; }"
               "QLabel#qmNoticeText { color: %8; font-size: %9px; }"
               "QToolButton#qmNoticeDismiss { color: %8; border: none; background: transparent; }")
        .arg(cssColor(c.surfaceContainerHigh), cssColor(c.onSurface), cssColor(c.surfaceContainerLow),
             cssColor(c.inverseSurface), cssColor(c.inversePrimary), cssColor(noticeSuccessEdge(theme)),
             cssColor(c.error), cssColor(c.inverseOnSurface), QString::number(bodyPx));
}

void followThemeForOverlays(OverlayLayer* layer)
{
    if (!layer) return;
    QPointer<OverlayLayer> guard(layer);
    const auto apply = [guard] {
        if (guard) guard->setOverlayStyleSheet(overlayStyleSheet(ThemeHost::instance().theme()));
    };
    apply();
    QObject::connect(&ThemeHost::instance(), &ThemeHost::themeChanged, layer, apply);
    QObject::connect(&ThemeHost::instance(), &ThemeHost::textScaleChanged, layer, apply);
}

} // namespace qm
