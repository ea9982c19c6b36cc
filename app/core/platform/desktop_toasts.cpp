#include "app/core/platform/desktop_toasts.h"

#if defined(Q_OS_WIN)
#include "app/core/platform/win/windows_desktop_toasts.h"
#else
#include "app/core/platform/linux/dbus_desktop_toasts.h"
#endif

namespace qm {

ToastSetup ToastSetup::quillmere()
{
    ToastSetup setup;
    setup.appName = QStringLiteral("Quillmere");
    setup.appUserModelId = QStringLiteral("Quillmere.Desktop");
    // The application's toast activator: one fixed value, the same on every start.
    setup.activatorGuid = QStringLiteral("{DCEE2461-4619-4544-B0E9-DD1E4955AE8D}");
    return setup;
}

std::shared_ptr<DesktopToasts> DesktopToasts::forPlatform()
{
#if defined(Q_OS_WIN)
    return makeWindowsDesktopToasts();
#else
    return std::make_shared<DBusDesktopToasts>(QDBusConnection::sessionBus());
#endif
}

} // namespace qm
