#pragma once
// Drawing shared by the kit's controls: the keyboard focus ring, the tick of a chosen chip or a
// checkbox, the cross of a deletable chip, a checkbox and a radio mark, and the small "New"
// pill. Colours and sizes come from the active theme.
//
//   if (keyboardFocus) qm::paintFocusRing(p, box, radius);
//   qm::paintCheckMark(p, markRect, ink);
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace qm {

class AppTheme;

// A ring in the focused-field colour just inside `box`, `radius` at its corners.
void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius);
// A tick filling `area`.
void paintCheckMark(QPainter& painter, const QRectF& area, const QColor& ink, qreal width = 1.8);
// A cross filling `area`.
void paintCross(QPainter& painter, const QRectF& area, const QColor& ink, qreal width = 1.6);
// A checkbox (filled with a tick when checked) or a radio ring (with a dot when checked) in
// `area`, in the theme's colours.
void paintCheckBox(QPainter& painter, const QRectF& area, bool checked);
void paintRadioMark(QPainter& painter, const QRectF& area, bool checked);

// The small non-interactive "New" pill whose top right corner is `topRight`.
void paintNewPill(QPainter& painter, const QPointF& topRight, const AppTheme& theme);
QSizeF newPillSize();

} // namespace qm
