// Light or dark from the registry value HKCU\...\Themes\Personalize\AppsUseLightTheme, checked
// again whenever Windows broadcasts a settings change. Compiled only for Windows.
#include "theme/system_color_scheme.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace qm {

namespace {

Brightness readAppsUseLightTheme()
{
    DWORD value = 1;
    DWORD size = sizeof(value);
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return brightnessFromAppsUseLightTheme(status == ERROR_SUCCESS, quint32(value));
}

class WindowsColorScheme final : public SystemColorScheme, public QAbstractNativeEventFilter
{
public:
    explicit WindowsColorScheme(QObject* parent)
        : SystemColorScheme(parent), _brightness(readAppsUseLightTheme())
    {
        if (QCoreApplication::instance()) QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~WindowsColorScheme() override
    {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    Brightness current() const override { return _brightness; }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg && msg->message == WM_SETTINGCHANGE && msg->lParam &&
            lstrcmpW(reinterpret_cast<LPCWSTR>(msg->lParam), L"ImmersiveColorSet") == 0) {
            const Brightness now = readAppsUseLightTheme();
            if (now != _brightness) {
                _brightness = now;
                Q_EMIT changed(now);
            }
        }
        return false;
    }

private:
    Brightness _brightness;
};

} // namespace

std::unique_ptr<SystemColorScheme> createWindowsColorScheme(QObject* parent)
{
    return std::make_unique<WindowsColorScheme>(parent);
}

} // namespace qm
