#pragma once
// The active theme and the app-wide text scale for the whole window. Kit widgets read both
// from here and re-lay themselves out when either changes.
#include "theme/app_theme.h"
#include "theme/system_color_scheme.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace qm {

class ThemeHost : public QObject
{
    Q_OBJECT
public:
    static ThemeHost& instance();

    const AppTheme& theme() const { return _theme; }
    Brightness brightness() const { return _theme.colorScheme.brightness; }
    // Installs AppTheme::light() or AppTheme::dark().
    void setBrightness(Brightness brightness);
    void setTheme(AppTheme theme);

    // Follows the system's light or dark mode from now on (null: stop following).
    void followSystem(std::unique_ptr<SystemColorScheme> source);

    // The app text scale: every kit font size is multiplied by it (1.0, 1.15, 1.3, 1.5).
    qreal textScale() const { return _textScale; }
    void setTextScale(qreal scale);

    // Also updates the application palette so plain Qt widgets match the theme (on by default
    // once the host is asked to apply it), and installs the kit's style (QMStyle) once.
    void applyToApplication();

Q_SIGNALS:
    void themeChanged();
    void textScaleChanged(qreal scale);

private:
    ThemeHost();
    AppTheme _theme;
    qreal _textScale = 1.0;
    bool _appliesToApplication = false;
    std::unique_ptr<SystemColorScheme> _system;
};

// Shorthands for kit widgets.
inline const AppTheme& activeTheme() { return ThemeHost::instance().theme(); }
inline QFont scaledFont(const TextStyle& style) { return style.font(ThemeHost::instance().textScale()); }
inline qreal appTextScale() { return ThemeHost::instance().textScale(); }

// Runs `apply` now and again, in `widget`'s context, whenever the theme or the text scale
// changes; afterwards the widget's geometry is recomputed and it is repainted.
void watchTheme(QWidget* widget, std::function<void()> apply = {});

} // namespace qm
