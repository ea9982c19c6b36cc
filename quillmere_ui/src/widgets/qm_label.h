#pragma once
// A plain-text label whose font and colour come from a text style of the active theme; it
// follows theme and text-scale changes. Text is never interpreted as rich text.
#include "theme/app_theme.h"

#include <QLabel>

#include <functional>

namespace qm {

using StyleOf = std::function<TextStyle(const AppTheme&)>;

class QMLabel : public QLabel
{
    Q_OBJECT
public:
    QMLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);
    void setStyleOf(StyleOf style);
    TextStyle currentStyle() const;

private:
    void applyStyle();
    StyleOf _style;
};

// A QMLabel kept to one line that ends in an ellipsis when its text does not fit the width it
// is given; it never asks for more width than none.
class QMElidedLabel : public QMLabel
{
    Q_OBJECT
public:
    QMElidedLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    // The text as drawn at the label's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Common styles.
StyleOf bodyMediumStyle();
StyleOf secondaryTextStyle(StyleOf base);
// `base` in the theme's caution text colour (a warning in words, 4.5:1 on page and card in
// either theme); the bright amber is for icons and dots only.
StyleOf cautionStyle(StyleOf base);

} // namespace qm
