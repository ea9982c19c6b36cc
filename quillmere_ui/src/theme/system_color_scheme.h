#pragma once
// Whether the operating system asks for light or dark mode. Qt 6.4 has no such query, so each
// platform gets a small adapter behind this one interface.
#include "theme/app_colors.h"

#include <QObject>

#include <memory>

namespace qm {

class SystemColorScheme : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The system's current choice; light when the system says nothing.
    virtual Brightness current() const = 0;

    // The adapter of this platform: the registry value AppsUseLightTheme on Windows, the
    // freedesktop settings portal elsewhere (light when there is no bus or no portal).
    static std::unique_ptr<SystemColorScheme> create(QObject* parent = nullptr);

Q_SIGNALS:
    void changed(qm::Brightness brightness);
};

// A fixed answer, for tests and for platforms without a setting.
class FixedColorScheme final : public SystemColorScheme
{
    Q_OBJECT
public:
    explicit FixedColorScheme(Brightness brightness, QObject* parent = nullptr)
        : SystemColorScheme(parent), _brightness(brightness)
    {}
    Brightness current() const override { return _brightness; }
    void set(Brightness brightness)
    {
        if (brightness == _brightness) return;
        _brightness = brightness;
        Q_EMIT changed(brightness);
    }

private:
    Brightness _brightness;
};

// The portal's "color-scheme" value: 1 prefers dark; 0 (no preference), 2 and anything else light.
Brightness brightnessFromPortalValue(int value);
// The registry's "AppsUseLightTheme": 0 means dark; 1 or an absent value light.
Brightness brightnessFromAppsUseLightTheme(bool present, quint32 value);

} // namespace qm
