#include "app/core/updater/screen_capture_guard.h"

#include <QLoggingCategory>

namespace qm {

Q_LOGGING_CATEGORY(lcScreenCaptureGuard, "ScreenCaptureGuard")

// Named (not anonymous) so coroutine frames that hold these types keep external linkage.
namespace screen_capture_internal {

void warnRefused() { qCWarning(lcScreenCaptureGuard).noquote() << screenCaptureRefusedWarning; }

} // namespace screen_capture_internal

using namespace screen_capture_internal;

bool setExcludedFromCapture(bool exclude, win::WindowHandle mainWindow)
{
    const std::optional<win::CaptureFunctions> functions = win::loadCaptureFunctions();
    return functions && win::setExcludedFromCapture(exclude, *functions, mainWindow);
}

WindowsScreenCaptureGuard::WindowsScreenCaptureGuard(MainWindowHandle mainWindow, Loader loader)
    : _mainWindow(std::move(mainWindow)), _loader(std::move(loader))
{
    if (!_loader) _loader = &win::loadCaptureFunctions;
}

void WindowsScreenCaptureGuard::apply(bool exclude)
{
    bool accepted = false;
    try {
        const std::optional<win::CaptureFunctions> functions = _loader();
        const win::WindowHandle window = _mainWindow ? _mainWindow() : 0;
        accepted = functions && win::setExcludedFromCapture(exclude, *functions, window);
    } catch (...) {
        // Dropped: the viewer opens and closes whatever the system did.
    }
    if (exclude && !accepted) warnRefused();
}

QCoro::Task<> WindowsScreenCaptureGuard::secure()
{
    apply(true);
    co_return;
}

QCoro::Task<> WindowsScreenCaptureGuard::release()
{
    apply(false);
    co_return;
}

QCoro::Task<> UnavailableScreenCaptureGuard::secure()
{
    warnRefused();
    co_return;
}

QCoro::Task<> UnavailableScreenCaptureGuard::release() { co_return; }

AndroidScreenCaptureGuard::AndroidScreenCaptureGuard(ChannelCall call) : _call(std::move(call)) {}

QCoro::Task<> AndroidScreenCaptureGuard::secure() { return call(QStringLiteral("secure")); }

QCoro::Task<> AndroidScreenCaptureGuard::release() { return call(QStringLiteral("release")); }

QCoro::Task<> AndroidScreenCaptureGuard::call(QString method)
{
    try {
        const ChannelCall invoke = _call;
        co_await invoke(channelName, method);
    } catch (const MissingPluginError&) {
        // No plugin answers the channel: nothing to protect with.
    } catch (const PlatformChannelError&) {
        // The platform refused; the viewer opens anyway.
    }
}

std::shared_ptr<ScreenCaptureGuard> makeScreenCaptureGuard(MainWindowHandle mainWindow)
{
#ifdef Q_OS_WIN
    return std::make_shared<WindowsScreenCaptureGuard>(std::move(mainWindow));
#else
    Q_UNUSED(mainWindow);
    return std::make_shared<UnavailableScreenCaptureGuard>();
#endif
}

} // namespace qm
