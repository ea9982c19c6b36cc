#include "theme/overlay_style_sheet.h"

#include "theme/theme_host.h"

#include <QColor>

namespace qm {

namespace {

QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)") .arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Success and error notices are green and red (shade 600) with white text in both themes;
// the neutral notice uses the inverse surface.
const QColor kNoticeSuccessBackground(0x43, 0xa0, 0x47);
const QColor kNoticeErrorBackground(0xe5, 0x39, 0x35);
const QColor kNoticeOnColour(0xff, 0xff, 0xff);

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
               "QFrame#qmNotice { background-color: %4; border-radius: 8px; }"
               "QFrame#qmNotice[kind=\"success\"] { background-color: %5; }"
               "QFrame#qmNotice[kind=\"error\"] { background-color: %6; }"
               "QLabel#qmNoticeTitle { color: %7; font-size: %8px; font-weight: bold; }"
               "QLabel#qmNoticeText { color: %7; font-size: %8px; }"
               "QToolButton#qmNoticeDismiss { color: %7; border: none; background: transparent; }"
               "QFrame#qmNotice[kind=\"success\"] QLabel, QFrame#qmNotice[kind=\"error\"] QLabel,"
               " QFrame#qmNotice[kind=\"success\"] QToolButton, QFrame#qmNotice[kind=\"error\"] QToolButton"
               " { color: %9; }"
               "QPushButton#qmNoticeAction { color: %9; font-weight: bold; font-size: %8px; border: none;"
               " background: transparent; padding: 4px 8px; }")
            .arg(cssColor(theme.dialogSurface()), cssColor(c.onSurface), cssColor(theme.dialogSurface()),
                 cssColor(c.inverseSurface), cssColor(kNoticeSuccessBackground),
                 cssColor(kNoticeErrorBackground), cssColor(c.inverseOnSurface), QString::number(bodyPx),
                 cssColor(kNoticeOnColour));
}

} // namespace qm
