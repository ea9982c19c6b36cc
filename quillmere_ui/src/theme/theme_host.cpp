#include "theme/theme_host.h"

#include "theme/qm_style.h"
#include "widgets/focus_ring.h"

#include <QApplication>
#include <QLayout>
#include <QStyleFactory>
#include <QWidget>

#include <cmath>

namespace qm {

ThemeHost& ThemeHost::instance()
{
    static ThemeHost* host = new ThemeHost(); // lives for the whole process
    return *host;
}

ThemeHost::ThemeHost() : _theme(AppTheme::light()) {}

void ThemeHost::setBrightness(Brightness brightness)
{
    if (brightness == this->brightness()) return;
    setTheme(brightness == Brightness::dark ? AppTheme::dark() : AppTheme::light());
}

void ThemeHost::setTheme(AppTheme theme)
{
    _theme = std::move(theme);
    if (_appliesToApplication) QApplication::setPalette(_theme.palette());
    Q_EMIT themeChanged();
}

void ThemeHost::followSystem(std::unique_ptr<SystemColorScheme> source)
{
    _system = std::move(source);
    if (!_system) return;
    connect(_system.get(), &SystemColorScheme::changed, this, [this](Brightness b) { setBrightness(b); });
    setBrightness(_system->current());
}

void ThemeHost::setTextScale(qreal scale)
{
    if (!(scale > 0) || std::abs(scale - _textScale) < 1e-9) return;
    _textScale = scale;
    Q_EMIT textScaleChanged(scale);
}

void ThemeHost::applyToApplication()
{
    _appliesToApplication = true;
    // The kit's style first: setting a style polishes the palette it is given, so the theme's
    // palette goes on after it.
    if (!qobject_cast<QMStyle*>(QApplication::style()))
        QApplication::setStyle(new QMStyle(QStyleFactory::create(QApplication::style()->name())));
    QApplication::setPalette(_theme.palette());
}

void watchTheme(QWidget* widget, std::function<void()> apply)
{
    trackFocusMoves(); // every kit widget comes through here: the focus ring needs it from the start
    auto refresh = [widget, apply]() {
        if (apply) apply();
        widget->updateGeometry();
        if (widget->layout()) widget->layout()->invalidate();
        widget->update();
    };
    if (apply) apply();
    QObject::connect(&ThemeHost::instance(), &ThemeHost::themeChanged, widget, refresh);
    QObject::connect(&ThemeHost::instance(), &ThemeHost::textScaleChanged, widget, refresh);
}

} // namespace qm
