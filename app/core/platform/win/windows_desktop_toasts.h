#pragma once
// Windows toast notifications: the function table of TableDesktopToasts filled with the
// system's toast calls (C++/WinRT). Built only on Windows; all logic sits in the portable
// TableDesktopToasts.
#include "app/core/platform/desktop_toast_table.h"

#include <memory>

namespace qm {

// The table over Windows.UI.Notifications.
ToastFunctions windowsToastFunctions();
std::shared_ptr<DesktopToasts> makeWindowsDesktopToasts();

} // namespace qm
