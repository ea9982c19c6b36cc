#include "widgets/line_start.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>

namespace qm {

namespace {

// The layout that holds `widget` directly, searched from `layout` down through nested layouts,
// and the widget's index in it.
QLayout* holderOf(QLayout* layout, const QWidget* widget, int& index)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            return layout;
        }
        if (QLayout* nested = item->layout())
            if (QLayout* found = holderOf(nested, widget, index)) return found;
    }
    return nullptr;
}

enum class Place { indented, startsColumn, startsRow };

// Where the item at `index` of `layout` stands: indented (centred, right-aligned, or in a row
// after something: a visible widget, a stretch, a spacing), at the start of a column of lines,
// or first on a row.
Place placeOf(QLayout* layout, int index)
{
    const Qt::Alignment horizontal = layout->itemAt(index)->alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & (Qt::AlignHCenter | Qt::AlignRight)) return Place::indented;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        return column == 0 ? Place::startsColumn : Place::indented;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        const QBoxLayout::Direction direction = box->direction();
        if (direction == QBoxLayout::TopToBottom || direction == QBoxLayout::BottomToTop)
            return Place::startsColumn;
        if (direction == QBoxLayout::RightToLeft) return Place::indented;
    }
    // A row, or a layout of the kit's own (a flow of chips): only its first item.
    for (int i = 0; i < index; ++i) {
        QLayoutItem* before = layout->itemAt(i);
        if (before->spacerItem() || !before->isEmpty()) return Place::indented;
    }
    return Place::startsRow;
}

bool leads(const QWidget* widget, bool self)
{
    const QWidget* parent = widget->parentWidget();
    // A widget placed by hand, or the page a scroll area shows: an ancestor placed so begins its
    // lines; a button placed so keeps its own room.
    QLayout* top = parent && !widget->isWindow() ? parent->layout() : nullptr;
    int index = -1;
    QLayout* holder = top ? holderOf(top, widget, index) : nullptr;
    if (!holder) return !self;
    while (true) {
        const Place place = placeOf(holder, index);
        if (place == Place::indented) return false;
        // At the start of a column of lines, or of a padded box (a card, a sheet): where its
        // lines start.
        if (place == Place::startsColumn || holder->contentsMargins().left() > 0) return true;
        // First on a row: where the row itself starts.
        if (holder == top) break;
        auto* outer = qobject_cast<QLayout*>(holder->parent());
        if (!outer) break;
        index = outer->indexOf(holder);
        if (index < 0) break;
        holder = outer;
    }
    return leads(parent, false);
}

} // namespace

bool leadsItsLine(const QWidget* widget) { return widget && leads(widget, true); }

} // namespace qm
