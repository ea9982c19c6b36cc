#pragma once
// The text styles and fixed colours the vetting queue's widgets share: theme styles by name,
// the note style (small body text in the secondary text colour) and colours that differ per
// light and dark theme.
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace qm::vetting {

inline const QColor kRed{0xD6, 0x45, 0x45};
inline const QColor kGreen{0x1E, 0x9E, 0x5A};
inline const QColor kAmber{0xE0, 0xA1, 0x00};

// A style of the theme's text theme.
inline StyleOf styleOf(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& theme) { return theme.textTheme.*member; };
}
// The same in the secondary text colour.
inline StyleOf secondaryOf(TextStyle TextTheme::*member)
{
    return [member](const AppTheme& theme) {
        return (theme.textTheme.*member).withColor(QMTagColorsOf::secondaryText(theme));
    };
}
// The same in a colour that follows the theme.
inline StyleOf coloured(TextStyle TextTheme::*member, QColor light, QColor dark, int weight = 0)
{
    return [member, light, dark, weight](const AppTheme& theme) {
        TextStyle style = (theme.textTheme.*member).withColor(theme.isDark() ? dark : light);
        return weight > 0 ? style.withWeight(weight) : style;
    };
}
inline StyleOf noteStyle() { return secondaryOf(&TextTheme::bodySmall); }
inline StyleOf hintStyle()
{
    return [](const AppTheme& theme) {
        return theme.textTheme.bodySmall.withColor(theme.colorScheme.onSurfaceVariant);
    };
}

// A plain-text label in a style, word-wrapped unless told otherwise.
inline QMLabel* text(const QString& content, StyleOf style, bool wraps = true)
{
    auto* label = new QMLabel(content, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    return label;
}

// A label of our own rich text (numbers in bold; never server text) in a theme style, following
// theme and text-scale changes.
inline QLabel* richText(const QString& html, TextStyle TextTheme::*member)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(html);
    auto apply = [label, member] {
        const TextStyle style = activeTheme().textTheme.*member;
        label->setFont(style.font(ThemeHost::instance().textScale()));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style.color);
        label->setPalette(palette);
    };
    apply();
    QObject::connect(&ThemeHost::instance(), &ThemeHost::themeChanged, label, apply);
    QObject::connect(&ThemeHost::instance(), &ThemeHost::textScaleChanged, label, apply);
    return label;
}

// A 1 px line in the theme's divider colour.
class Divider : public QWidget
{
public:
    Divider()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), activeTheme().colorScheme.outlineVariant);
    }
};

// The height of the main window (the largest visible top-level widget), for sheets sized as a
// share of it; `fallback` when none shows.
inline int windowHeight(int fallback)
{
    if (QWidget* active = QApplication::activeWindow()) return active->height();
    int best = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->width() * top->height() > best) best = top->height();
    return best > 0 ? best : fallback;
}

} // namespace qm::vetting
