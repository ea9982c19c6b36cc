#pragma once
// Whether a widget begins a line of its box: nothing stands before it on its row, it is not
// centred or pushed to the right, and the rows it sits in start where the text of the card,
// sheet or page around them starts. A text button there is a link under those lines, and its
// label starts where they start (QMButton).
//
// Whether a widget ends a line the same way: it is last on its row and pushed to the row's end
// (right-aligned, after a stretch, beside lines or a heading that take the row's room), not just
// sitting after a label, and the rows it sits in end where the lines of the card, sheet or page
// around them end. A text button there ("Revoke" at a card's right) ends its label where those
// lines end. A bar's or a tile's own padded row is no such line, nor is a dialog's or a sheet's
// row of actions.
//
// Both read the layouts, not the geometry, so a widget that narrows because it leads or ends
// its line never stops doing so.
class QWidget;

namespace qm {

bool leadsItsLine(const QWidget* widget);
bool endsItsLine(const QWidget* widget);

} // namespace qm
