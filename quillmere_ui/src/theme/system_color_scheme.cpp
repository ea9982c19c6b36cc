#include "theme/system_color_scheme.h"

#ifndef Q_OS_WIN
#include "theme/portal_color_scheme.h"
#endif

namespace qm {

#ifdef Q_OS_WIN
std::unique_ptr<SystemColorScheme> createWindowsColorScheme(QObject* parent);
#endif

std::unique_ptr<SystemColorScheme> SystemColorScheme::create(QObject* parent)
{
#ifdef Q_OS_WIN
    return createWindowsColorScheme(parent);
#else
    return std::make_unique<PortalColorScheme>(parent);
#endif
}

Brightness brightnessFromPortalValue(int value) { return value == 1 ? Brightness::dark : Brightness::light; }

Brightness brightnessFromAppsUseLightTheme(bool present, quint32 value)
{
    return present && value == 0 ? Brightness::dark : Brightness::light;
}

} // namespace qm
