#include "widgets/line_start.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>

#include <optional>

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

// Which end of the line is asked about.
enum class Side { start, end };

enum class Place { indented, atColumnEdge, atRowEdge };

bool shows(QLayoutItem* item) { return item->spacerItem() || !item->isEmpty(); }

bool isVertical(const QLayout* layout)
{
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    return box &&
           (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
}

// Whether what stands before the item at `index` of a row pushes it to the row's end: a stretch,
// or something that takes the row's room (lines given a share of it, a heading that grows); an
// item that just sits after a label or a button ("3 selected" [Clear]) is not pushed.
bool pushedToTheEnd(QBoxLayout* row, int index)
{
    for (int i = 0; i < index; ++i) {
        QLayoutItem* before = row->itemAt(i);
        if (!shows(before)) continue;
        if (before->spacerItem() || row->stretch(i) > 0 || (before->expandingDirections() & Qt::Horizontal))
            return true;
    }
    return false;
}

// Where the item at `index` of `layout` stands against the side asked about: indented (centred,
// aligned to the other side, or in a row with something on that side of it: a visible widget, a
// stretch, a spacing), at that edge of a column of lines, or at that end of a row. `self`: the
// widget asked about, which a column holds at its start unless it is aligned to its end.
Place placeOf(QLayout* layout, int index, Side side, bool self)
{
    QLayoutItem* item = layout->itemAt(index);
    const Qt::Alignment horizontal = item->alignment() & Qt::AlignHorizontal_Mask;
    const Qt::Alignment away =
        side == Side::start ? Qt::AlignHCenter | Qt::AlignRight : Qt::AlignHCenter | Qt::AlignLeft;
    if (horizontal & away) return Place::indented;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        const bool atEdge = side == Side::start ? column == 0 : column + columns == grid->columnCount();
        return atEdge ? Place::atColumnEdge : Place::indented;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        if (isVertical(box)) {
            // A column holds an item across its width, or at its start when the item keeps to
            // its own width (the button asked about): at the end only when aligned there.
            if (side == Side::end && self && !(horizontal & Qt::AlignRight)) return Place::indented;
            return Place::atColumnEdge;
        }
        if (box->direction() == QBoxLayout::RightToLeft) return Place::indented;
        if (side == Side::end) {
            for (int i = index + 1; i < layout->count(); ++i)
                if (shows(layout->itemAt(i))) return Place::indented;
            // Kept to its own width, the last item of a row stands at its end when aligned there
            // or pushed there; a row held across its box ends where the box does.
            if (self && !(horizontal & Qt::AlignRight) && !pushedToTheEnd(box, index)) return Place::indented;
            return Place::atRowEdge;
        }
    } else if (side == Side::end) {
        return Place::indented; // a layout of the kit's own (a flow of chips) packs to its start
    }
    // A row, or a layout of the kit's own: only its first item.
    for (int i = 0; i < index; ++i)
        if (shows(layout->itemAt(i))) return Place::indented;
    return Place::atRowEdge;
}

// Whether a box's padding tells where its lines start or end on this side: yes for a padded box
// (a card's or a sheet's column), no for a row padded on that side (a bar's, a tile's: it ends in
// its own padding) or a box padded at its start alone (the button's own room is its end's inset);
// nothing for a box without padding, which is placed as its holder places it.
std::optional<bool> paddingSays(QLayout* layout, Side side)
{
    const QMargins margins = layout->contentsMargins();
    if (side == Side::start) {
        if (margins.left() > 0) return true;
        return std::nullopt;
    }
    if (margins.right() > 0) return isVertical(layout) || qobject_cast<QGridLayout*>(layout);
    if (margins.left() > 0) return false;
    return std::nullopt;
}

bool atLineEdge(const QWidget* widget, Side side, bool self)
{
    const QWidget* parent = widget->parentWidget();
    // A widget placed by hand, or the page a scroll area shows: an ancestor placed so begins and
    // ends its lines; a button placed so (a dialog's action row) keeps its own room.
    QLayout* top = parent && !widget->isWindow() ? parent->layout() : nullptr;
    int index = -1;
    QLayout* holder = top ? holderOf(top, widget, index) : nullptr;
    if (!holder) return !self;
    bool first = self;
    while (true) {
        const Place place = placeOf(holder, index, side, first);
        first = false;
        if (place == Place::indented) return false;
        // At that edge of a padded box (a card, a sheet) or of a column of lines: where its lines
        // start or end.
        if (const std::optional<bool> padded = paddingSays(holder, side)) return *padded;
        if (place == Place::atColumnEdge) return true;
        // At that end of a row: where the row itself starts or ends.
        if (holder == top) break;
        auto* outer = qobject_cast<QLayout*>(holder->parent());
        if (!outer) break;
        index = outer->indexOf(holder);
        if (index < 0) break;
        holder = outer;
    }
    return atLineEdge(parent, side, false);
}

// A dialog or a sheet stands on the overlay layer's scrim (named so for style sheets); its buttons
// end a row of actions, not lines of text, and keep their room.
bool onAnOverlay(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("qmOverlayScrim")) return true;
    return false;
}

} // namespace

bool leadsItsLine(const QWidget* widget) { return widget && atLineEdge(widget, Side::start, true); }

bool endsItsLine(const QWidget* widget)
{
    return widget && !onAnOverlay(widget) && atLineEdge(widget, Side::end, true);
}

} // namespace qm
