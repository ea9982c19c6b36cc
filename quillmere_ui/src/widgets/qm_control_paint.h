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
#include <QString>

#include <optional>

class QPainter;
class QVariantAnimation;
class QWidget;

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

// The outlined box of the kit's typed fields (QMTextField, QMTextArea): its fill, its border
// (focused, error, disabled), the label resting at `restY` or floated onto the border with the
// border opened under it (`floated` 0..1), and the helper or error line and counter under the
// box when `footer` is set.
struct OutlinedField
{
    QRectF box;
    QString label;
    qreal floated = 0;
    qreal restY = 0;            // the label's centre while it rests in the box
    qreal labelWidth = 0;       // room for the label inside the box
    qreal restIndent = 0;       // how far after the padding the label rests (a leading icon's room)
    bool focused = false;
    bool enabled = true;
    bool readOnly = false;
    bool error = false;
    QRectF footer;              // the line under the box (empty: none)
    QString footerText;         // the error, else the helper
    QString counter;            // "n/max" at the footer's right (empty: none)
    bool counterOver = false;   // the counter in the error colour
    bool footerWraps = false;   // the sentence wraps over the footer's height (else one cut line)
};
void paintOutlinedField(QPainter& painter, const OutlinedField& field);
// The floating label's motion of the typed fields: 0 resting in the box, 1 on the border. It
// moves in 150 ms when the field is on screen and motion is wanted, else at once, and repaints
// the field on each step.
class FloatingLabelMotion
{
public:
    explicit FloatingLabelMotion(QWidget* field);
    qreal value() const { return _value; }
    void setAt(bool floated);
    void moveTo(bool floated);

private:
    QWidget* _field;
    QVariantAnimation* _animation;
    qreal _value = 0;
};

// The label's size while floated, and the text style of the line under the box.
qreal outlinedFieldFloatedLabelHeight();
qreal outlinedFieldFooterLineHeight();
// The height of the footer sentence wrapped at `width`, and the width a counter takes.
qreal outlinedFieldFooterHeight(const QString& text, qreal width);
qreal outlinedFieldCounterWidth(const QString& counter);

// The count pill of a tab or a segment ("Reports (3)" drawn as "Reports" and a tinted 3):
// its width, and the pill drawn with its left edge at `left`, centred on `centreY`, in `ink`.
qreal countPillWidth(qint64 count);
void paintCountPill(QPainter& painter, qreal left, qreal centreY, qint64 count, const QColor& ink);
// "Label, 3" for assistive technology (the label alone without a count).
QString withCountName(const QString& label, std::optional<qint64> count);

// The small non-interactive "New" pill whose top right corner is `topRight`.
void paintNewPill(QPainter& painter, const QPointF& topRight, const AppTheme& theme);
QSizeF newPillSize();

} // namespace qm
