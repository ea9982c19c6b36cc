#pragma once
// MathScrollBox: one laid-out formula in a horizontally scrolling box, so that a formula wider
// than the text never overflows: display math (centred) and long inline expressions. When the
// formula is wider than the box a thin scroll bar shows under it, and the box takes keyboard
// focus (Left, Right, Home, End) and horizontal wheel movement; the offset stays in range.
// A formula that does not parse shows its source in red italics, scrolling the same way.
#include "platform/math/math_formula.h"

#include <QFont>
#include <QWidget>

class QScrollBar;

namespace qm {

class MathScrollBox : public QWidget
{
    Q_OBJECT
public:
    MathScrollBox(math::MathFormula formula, QFont font, QColor colour, bool centred,
                  QWidget* parent = nullptr);

    // The width of the formula (or of its source when it does not parse).
    qreal naturalWidth() const;
    bool scrolls() const;
    int offset() const;
    const math::MathFormula& formula() const { return _formula; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int paddingY = 4;
    static constexpr int barHeight = 6;
    static constexpr int barGap = 2;
    static constexpr int keyStep = 24;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    qreal contentAscent() const;
    qreal contentDescent() const;
    QFont errorFont() const;
    void updateBar();

    math::MathFormula _formula;
    QFont _font;
    QColor _colour;
    bool _centred;
    QScrollBar* _bar = nullptr;
    bool _keyboardFocus = false;
};

} // namespace qm
