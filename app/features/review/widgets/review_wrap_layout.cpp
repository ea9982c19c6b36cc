#include "app/features/review/widgets/review_wrap_layout.h"

#include <QWidget>

#include <vector>

namespace qm {

ReviewWrapLayout::ReviewWrapLayout(int spacing, QWidget* parent) : QLayout(parent), _gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ReviewWrapLayout::~ReviewWrapLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ReviewWrapLayout::addItem(QLayoutItem* item) { _items.append(item); }

QLayoutItem* ReviewWrapLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* ReviewWrapLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int ReviewWrapLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize ReviewWrapLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize ReviewWrapLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? _gap : 0);
        height = qMax(height, hint.height());
    }
    return {width, height};
}

void ReviewWrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ReviewWrapLayout::arrange(const QRect& rect, bool apply) const
{
    struct Placed
    {
        QLayoutItem* item;
        QSize size;
    };
    std::vector<std::vector<Placed>> rows(1);
    int x = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        QSize size = item->sizeHint().boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
        if (x > 0 && x + size.width() > rect.width()) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back({item, size});
        x += size.width() + _gap;
    }
    int y = rect.y();
    for (const auto& row : rows) {
        if (row.empty()) continue;
        int rowWidth = 0;
        int rowHeight = 0;
        for (const Placed& placed : row) {
            rowWidth += placed.size.width() + (rowWidth > 0 ? _gap : 0);
            rowHeight = qMax(rowHeight, placed.size.height());
        }
        int left = rect.x() + (_centred ? qMax(0, (rect.width() - rowWidth) / 2) : 0);
        for (const Placed& placed : row) {
            if (apply) placed.item->setGeometry(QRect(QPoint(left, y), placed.size));
            left += placed.size.width() + _gap;
        }
        y += rowHeight + _gap;
    }
    return qMax(0, y - rect.y() - _gap);
}

} // namespace qm
