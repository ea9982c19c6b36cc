#pragma once
// The focus ring is shown only for focus that came from the keyboard, as on the web.
#include <QFocusEvent>

namespace qm {

inline bool isKeyboardFocus(const QFocusEvent* e)
{
    const Qt::FocusReason r = e->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
}

} // namespace qm
