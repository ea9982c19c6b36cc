#include "widgets/aligned_item.h"

#include <QWidget>
#include <QWidgetItem>

namespace qm {

namespace {

// An aligned widget is as wide as its preferred width at most (QWidgetItem::setGeometry), so its
// height is asked for that width, not for the room the layout has.
class AlignedWidgetItem : public QWidgetItem
{
public:
    using QWidgetItem::QWidgetItem;
    int heightForWidth(int width) const override
    {
        const bool narrowed = (alignment() & Qt::AlignHorizontal_Mask) &&
                              widget()->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored;
        return QWidgetItem::heightForWidth(narrowed ? qMin(width, sizeHint().width()) : width);
    }
};

} // namespace

void addAligned(QBoxLayout* layout, QWidget* widget, Qt::Alignment alignment, int index, int stretch)
{
    // insertWidget makes the widget the layout's child as Qt does; its item is then swapped.
    layout->insertWidget(index, widget, stretch, alignment);
    const int at = layout->indexOf(widget);
    delete layout->takeAt(at);
    auto* item = new AlignedWidgetItem(widget);
    item->setAlignment(alignment);
    layout->insertItem(at, item);
    layout->setStretch(at, stretch);
}

} // namespace qm
