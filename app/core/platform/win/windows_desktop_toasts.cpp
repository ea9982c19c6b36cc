// Windows only (excluded from other builds): a thin shell over Windows.UI.Notifications.
#include "app/core/platform/win/windows_desktop_toasts.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <shobjidl.h>
#include <windows.h>
#include <winrt/Windows.Data.Xml.Dom.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.UI.Notifications.h>

#include <memory>
#include <optional>

namespace qm {

namespace {

using winrt::Windows::Data::Xml::Dom::XmlDocument;
using winrt::Windows::UI::Notifications::ToastActivatedEventArgs;
using winrt::Windows::UI::Notifications::ToastNotification;
using winrt::Windows::UI::Notifications::ToastNotificationManager;
using winrt::Windows::UI::Notifications::ToastNotifier;

struct WindowsToastState
{
    std::optional<ToastNotifier> notifier;
    ToastFunctions::Activated onActivated;
};

winrt::hstring toHString(const QString& text)
{
    return winrt::hstring(reinterpret_cast<const wchar_t*>(text.utf16()),
                          winrt::hstring::size_type(text.size()));
}

QString fromHString(const winrt::hstring& text)
{
    return QString::fromWCharArray(text.c_str(), int(text.size()));
}

} // namespace

ToastFunctions windowsToastFunctions()
{
    auto state = std::make_shared<WindowsToastState>();
    ToastFunctions table;
    table.initialize = [state](const ToastSetup& setup, ToastFunctions::Activated onActivated) {
        try {
            winrt::init_apartment(winrt::apartment_type::single_threaded);
        } catch (...) {
            // The thread's apartment is already set up.
        }
        if (FAILED(SetCurrentProcessExplicitAppUserModelID(
                reinterpret_cast<PCWSTR>(setup.appUserModelId.utf16()))))
            return false;
        try {
            state->notifier = ToastNotificationManager::CreateToastNotifier(toHString(setup.appUserModelId));
        } catch (...) {
            state->notifier.reset();
            return false;
        }
        state->onActivated = std::move(onActivated);
        return true;
    };
    table.show = [state](const QString& tag, const QString& document) {
        if (!state->notifier) return false;
        try {
            XmlDocument xml;
            xml.LoadXml(toHString(document));
            ToastNotification toast(xml);
            toast.Tag(toHString(tag));
            toast.Activated(
                [state](const ToastNotification&, const winrt::Windows::Foundation::IInspectable& args) {
                    QString launch;
                    if (auto activated = args.try_as<ToastActivatedEventArgs>())
                        launch = fromHString(activated.Arguments());
                    // Activation arrives on a system thread: the click is handled on the UI thread.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [state, launch] {
                            if (state->onActivated) state->onActivated(launch);
                        },
                        Qt::QueuedConnection);
                });
            state->notifier->Show(toast);
            return true;
        } catch (...) {
            return false;
        }
    };
    return table;
}

std::shared_ptr<DesktopToasts> makeWindowsDesktopToasts()
{
    return std::make_shared<TableDesktopToasts>(windowsToastFunctions());
}

} // namespace qm
