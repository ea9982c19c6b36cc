#pragma once
// A widget a person activates with a left click or with Return, Enter or Space. It remembers
// whether its focus came from the keyboard, so a subclass draws its focus ring only then.
//
//   class Header : public qm::QMPressable {
//       void activate() override { _fold->toggle(); }
//       void paintEvent(QPaintEvent*) override { ...; if (keyboardFocus()) drawRing(); }
//   };
#include "widgets/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qm {

class QMPressable : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    virtual void activate() = 0;
    // Focused, and the focus came from the keyboard.
    bool keyboardFocus() const { return _keyboardFocus && hasFocus(); }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) activate();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
            activate();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        _keyboardFocus = isKeyboardFocus(e);
        update();
    }
    void focusOutEvent(QFocusEvent*) override
    {
        _keyboardFocus = false;
        update();
    }

private:
    bool _keyboardFocus = false;
};

} // namespace qm
