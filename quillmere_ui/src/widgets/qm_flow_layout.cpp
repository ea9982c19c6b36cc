#include "widgets/qm_flow_layout.h"

#include "theme/theme_host.h"

#include <QWidget>

#include <vector>

namespace qm {

QMFlowLayout::QMFlowLayout(QWidget* parent, int spacing) : QLayout(parent), _gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

QMFlowLayout::~QMFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void QMFlowLayout::setCentred(bool centred)
{
    _centred = centred;
    invalidate();
}

void QMFlowLayout::setSpacing(int spacing)
{
    _gap = spacing;
    invalidate();
}

void QMFlowLayout::setMiddleAligned(bool middle)
{
    _middle = middle;
    invalidate();
}

void QMFlowLayout::setWraps(bool wraps)
{
    _wraps = wraps;
    invalidate();
}

int QMFlowLayout::spacing() const { return _gap >= 0 ? _gap : activeTheme().controls.flowGap; }

void QMFlowLayout::setRowSpacing(int spacing)
{
    _rowGap = spacing;
    invalidate();
}

int QMFlowLayout::rowSpacing() const { return _rowGap >= 0 ? _rowGap : spacing(); }

void QMFlowLayout::addItem(QLayoutItem* item)
{
    _items.append(item);
    invalidate();
}

QLayoutItem* QMFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* QMFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= _items.size()) return nullptr;
    QLayoutItem* item = _items.takeAt(index);
    invalidate();
    return item;
}

int QMFlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

int QMFlowLayout::rowCount(int width) const
{
    int rows = 0;
    arrange(QRect(0, 0, width, 0), false, &rows);
    return rows;
}

QSize QMFlowLayout::minimumSize() const
{
    if (!_wraps) return sizeHint();
    QSize size;
    for (const QLayoutItem* item : _items)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize QMFlowLayout::sizeHint() const
{
    // One row of everything: the width a parent should offer when it can.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? spacing() : 0);
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void QMFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int QMFlowLayout::arrange(const QRect& outer, bool apply, int* rowsOut) const
{
    const QMargins margins = contentsMargins();
    const QRect rect = outer.marginsRemoved(margins);
    const int gap = spacing();
    const int rowGap = rowSpacing();
    struct Placed
    {
        QLayoutItem* item;
        QSize size;
    };
    std::vector<std::vector<Placed>> rows(1);
    int x = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        QSize size = item->sizeHint();
        if (_wraps) size = size.boundedTo(QSize(qMax(0, rect.width()), QWIDGETSIZE_MAX));
        if (item->hasHeightForWidth()) size.setHeight(item->heightForWidth(size.width()));
        if (_wraps && x > 0 && x + size.width() > rect.width()) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back({item, size});
        x += size.width() + gap;
    }
    int y = rect.y();
    int count = 0;
    for (const auto& row : rows) {
        if (row.empty()) continue;
        ++count;
        int rowWidth = 0;
        int rowHeight = 0;
        for (const Placed& placed : row) {
            rowWidth += placed.size.width() + (rowWidth > 0 ? gap : 0);
            rowHeight = qMax(rowHeight, placed.size.height());
        }
        int left = rect.x() + (_centred ? qMax(0, (rect.width() - rowWidth) / 2) : 0);
        for (const Placed& placed : row) {
            // Items shorter than the row sit at its top, or in its middle when asked.
            const int top = y + (_middle ? (rowHeight - placed.size.height()) / 2 : 0);
            if (apply) placed.item->setGeometry(QRect(QPoint(left, top), placed.size));
            left += placed.size.width() + gap;
        }
        y += rowHeight + rowGap;
    }
    if (rowsOut) *rowsOut = count;
    const int used = count > 0 ? y - rect.y() - rowGap : 0;
    return used + margins.top() + margins.bottom();
}

QMFlow::QMFlow(int spacing, QWidget* parent) : QWidget(parent), _flow(new QMFlowLayout(this, spacing))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void QMFlow::add(QWidget* child) { _flow->addWidget(child); }

} // namespace qm
