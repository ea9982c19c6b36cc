#pragma once
// A round 40-pixel icon button with a tooltip (app-bar actions, field suffixes). At rest it is
// the glyph alone: a faint disc shows while the pointer moves over it or it is held down, and a
// ring while it has the keyboard's focus.
#include "widgets/qm_icon.h"

#include <QAbstractButton>

class QPainter;

namespace qm {

class QMIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    // The side of the round button, for rows that line up with one.
    static constexpr int side = 40;

    QMIconButton(QMIconKind icon, const QString& tooltip, QWidget* parent = nullptr);
    void setIconKind(QMIconKind icon);
    QMIconKind iconKind() const { return _icon; }
    // An invalid colour follows the theme's on-surface-variant colour.
    void setColor(const QColor& color);
    // The destructive role (qm_destructive.h): the glyph in the theme's danger red.
    void setDestructive(bool destructive);
    QSize sizeHint() const override;

protected:
    // Draws the glyph in `box` (24 px, centred) in `colour`; a subclass with glyphs of its own
    // overrides it and keeps the round hover, press and focus drawing.
    virtual void paintGlyph(QPainter& painter, const QRectF& box, const QColor& colour) const;
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    // Enter and Return press the button like Space.
    void keyPressEvent(QKeyEvent*) override;

private:
    QMIconKind _icon;
    QColor _color;
    bool _destructive = false;
    bool _keyboardFocus = false;
    bool _pointerMoved = false; // the pointer moved over it since it entered
};

} // namespace qm
