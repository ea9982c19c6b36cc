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

} // namespace qm
