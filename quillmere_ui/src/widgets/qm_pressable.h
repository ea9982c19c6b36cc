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

class QMPressable : public KeyboardFocused<QWidget>
{
public:
    using KeyboardFocused::KeyboardFocused;

protected:
    virtual void activate() = 0;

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
};

} // namespace qm
