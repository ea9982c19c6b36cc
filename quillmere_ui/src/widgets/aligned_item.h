#pragma once
// A widget that a box layout places at a horizontal alignment (centred in an empty state, at the
// left of a tile's column) takes no more than its preferred width, yet Qt's own layout item
// answers the column's heightForWidth at the column's whole width: a wrapped label there is given
// the height of the fewer lines it would need at that width, and its last lines are cut off.
// addAligned adds the widget in an item that answers for the width the widget really gets.
//
//   addAligned(column, message, Qt::AlignHCenter);
#include <QBoxLayout>

namespace qm {

// Adds `widget` to `layout` at `alignment`, at `index` (-1: the end) with `stretch`, as
// QBoxLayout::insertWidget does; its height is asked for the width the alignment leaves it.
void addAligned(QBoxLayout* layout, QWidget* widget, Qt::Alignment alignment, int index = -1,
                int stretch = 0);

} // namespace qm
