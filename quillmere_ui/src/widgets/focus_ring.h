#pragma once
// The focus ring is shown only for focus that came from the keyboard, as on the web: a Tab or a
// shortcut, or a control's own arrow keys. Focus that Qt moves on by itself because the focused
// widget was hidden or disabled (a page's loading state giving way, a button turning busy) is
// not keyboard focus, although Qt gives it the Tab reason, so no ring appears on a screen nobody
// has touched.
#include <QFocusEvent>

namespace qm {

bool isKeyboardFocus(const QFocusEvent* e);

// Starts telling Qt's own focus moves apart (once per process; every kit widget calls it).
void trackFocusMoves();

// A widget that draws its focus ring only for keyboard focus remembers where its focus came from;
// `Base` is the Qt class it extends (QWidget, QAbstractButton).
//
//   class Segment : public qm::KeyboardFocused<QAbstractButton> {
//       void paintEvent(QPaintEvent*) override { ...; if (keyboardFocus()) paintFocusRing(p, box, 8); }
//   };
template <class Base>
class KeyboardFocused : public Base
{
public:
    using Base::Base;

protected:
    // Focused, and the focus came from the keyboard.
    bool keyboardFocus() const { return _keyboardFocus && this->hasFocus(); }

    void focusInEvent(QFocusEvent* e) override
    {
        _keyboardFocus = isKeyboardFocus(e);
        Base::focusInEvent(e); // repaints
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        _keyboardFocus = false;
        Base::focusOutEvent(e);
    }

private:
    bool _keyboardFocus = false;
};

} // namespace qm
