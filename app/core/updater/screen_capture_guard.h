#pragma once
// ScreenCaptureGuard: keeps the application's window out of screenshots, recordings and screen
// sharing while protected study material is open.
//
//   auto guard = registry.find<qm::ScreenCaptureGuard>();   // or qm::makeScreenCaptureGuard(...)
//   co_await guard->secure();     // the material viewer opens: before the document loads
//   ...
//   co_await guard->release();    // the viewer closes: captures are allowed again
//
// Implementations:
//   WindowsScreenCaptureGuard      Win32 display affinity on this process's main window (see
//                                  platform/win/capture_affinity.h). Never fails; a refusal (no
//                                  window, a system without the affinity, a missing function)
//                                  is logged as a warning so capturable material is known.
//   UnavailableScreenCaptureGuard  platforms without a way to exclude a window (Linux): it
//                                  refuses honestly, with the same warning, and never fails.
//   AndroidScreenCaptureGuard      the phone platform's channel "com.quillmerer.app/secure_screen"
//                                  (methods "secure" and "release"); a missing plugin and a
//                                  platform error are ignored, other failures pass on.
// Logger "ScreenCaptureGuard". UI thread only.
#include "app/core/platform/win/capture_affinity.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qm {

class ScreenCaptureGuard
{
public:
    virtual ~ScreenCaptureGuard() = default;
    // Keeps the window out of captures.
    [[nodiscard]] virtual QCoro::Task<> secure() = 0;
    // Allows captures again.
    [[nodiscard]] virtual QCoro::Task<> release() = 0;
};

// The warning logged when a window could not be kept out of captures.
inline const QString screenCaptureRefusedWarning =
    QStringLiteral("Screen capture protection is not available: protected material can be captured.");

// The main window's native handle (an HWND on Windows), 0 when there is none yet.
using MainWindowHandle = std::function<win::WindowHandle()>;

// true when Windows accepted the change (the system's functions, looked up on every call).
bool setExcludedFromCapture(bool exclude, win::WindowHandle mainWindow = 0);

class WindowsScreenCaptureGuard : public ScreenCaptureGuard
{
public:
    using Loader = std::function<std::optional<win::CaptureFunctions>()>;

    // none: the system's functions (win::loadCaptureFunctions) and the host class's window.
    explicit WindowsScreenCaptureGuard(MainWindowHandle mainWindow = {}, Loader loader = {});

    [[nodiscard]] QCoro::Task<> secure() override;
    [[nodiscard]] QCoro::Task<> release() override;

private:
    void apply(bool exclude);

    MainWindowHandle _mainWindow;
    Loader _loader;
};

class UnavailableScreenCaptureGuard : public ScreenCaptureGuard
{
public:
    [[nodiscard]] QCoro::Task<> secure() override;
    [[nodiscard]] QCoro::Task<> release() override;
};

// What the phone platform's channel reports.
class MissingPluginError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
class PlatformChannelError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class AndroidScreenCaptureGuard : public ScreenCaptureGuard
{
public:
    static inline const QString channelName = QStringLiteral("com.quillmerer.app/secure_screen");
    // Invokes `method` without arguments on `channel` with the standard method codec.
    using ChannelCall = std::function<QCoro::Task<>(QString channel, QString method)>;

    explicit AndroidScreenCaptureGuard(ChannelCall call);

    [[nodiscard]] QCoro::Task<> secure() override;
    [[nodiscard]] QCoro::Task<> release() override;

private:
    [[nodiscard]] QCoro::Task<> call(QString method);

    ChannelCall _call;
};

// The guard of this platform: Windows' over the main window there, the refusing one elsewhere.
std::shared_ptr<ScreenCaptureGuard> makeScreenCaptureGuard(MainWindowHandle mainWindow = {});

} // namespace qm
