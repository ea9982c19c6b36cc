#pragma once
// Whether a widget begins a line of its box: nothing stands before it on its row, it is not
// centred or pushed to the right, and the rows it sits in start where the text of the card,
// sheet or page around them starts. A text button there is a link under those lines, and its
// label starts where they start (QMButton).
//
// It reads the layouts, not the geometry, so a widget that narrows because it leads its line
// never stops leading it.
class QWidget;

namespace qm {

bool leadsItsLine(const QWidget* widget);

} // namespace qm
