#include "widgets/qm_long_list.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace qm {

namespace {

constexpr int kScrollStep = 48;       // one wheel notch or arrow of the scroll bar, in pixels
constexpr qreal kHighlightRadius = 8; // the selection's and the focus ring's corners
constexpr qreal kFocusRingWidth = 2;
constexpr int kFallbackLines = 2; // the guess for a row before any row was measured

} // namespace

// ---------------------------------------------------------------------------------------------
// The model

QMLongListModel::QMLongListModel(QObject* parent) : QAbstractListModel(parent) {}

int QMLongListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant QMLongListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(_items.size())) return {};
    const QMListItem& it = _items[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return it.text;
    case IdRole:
        return it.id;
    case ValueRole:
        return it.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> QMLongListModel::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(ValueRole, "value");
    return names;
}

void QMLongListModel::setItems(std::vector<QMListItem> items)
{
    std::vector<QMListItem> unique;
    std::vector<quint64> revisions;
    unique.reserve(items.size());
    revisions.reserve(items.size());
    QSet<QString> seen;
    seen.reserve(qsizetype(items.size()));
    for (QMListItem& item : items) {
        if (seen.contains(item.id)) continue;
        seen.insert(item.id);
        const int old = rowOf(item.id);
        const bool same = old >= 0 && _items[std::size_t(old)] == item;
        revisions.push_back(same ? _revisions[std::size_t(old)] : _nextRevision++);
        unique.push_back(std::move(item));
    }
    beginResetModel();
    _items = std::move(unique);
    _revisions = std::move(revisions);
    _rows.clear();
    reindex(0);
    endResetModel();
}

std::vector<QMListItem> QMLongListModel::uniqueNew(std::vector<QMListItem> items) const
{
    std::vector<QMListItem> out;
    out.reserve(items.size());
    QSet<QString> seen;
    for (QMListItem& item : items) {
        if (_rows.contains(item.id) || seen.contains(item.id)) continue;
        seen.insert(item.id);
        out.push_back(std::move(item));
    }
    return out;
}

void QMLongListModel::insertAt(int row, std::vector<QMListItem> items)
{
    items = uniqueNew(std::move(items));
    if (items.empty()) return;
    const int count = int(items.size());
    beginInsertRows(QModelIndex(), row, row + count - 1);
    std::vector<quint64> revisions;
    revisions.reserve(items.size());
    for (int i = 0; i < count; ++i)
        revisions.push_back(_nextRevision++);
    _items.insert(_items.begin() + row, std::make_move_iterator(items.begin()),
                  std::make_move_iterator(items.end()));
    _revisions.insert(_revisions.begin() + row, revisions.begin(), revisions.end());
    reindex(row);
    endInsertRows();
}

void QMLongListModel::prepend(std::vector<QMListItem> items) { insertAt(0, std::move(items)); }

void QMLongListModel::append(std::vector<QMListItem> items)
{
    insertAt(int(_items.size()), std::move(items));
}

void QMLongListModel::insert(int row, std::vector<QMListItem> items)
{
    insertAt(std::clamp(row, 0, int(_items.size())), std::move(items));
}

bool QMLongListModel::update(const QMListItem& item)
{
    const int row = rowOf(item.id);
    if (row < 0) return false;
    if (_items[std::size_t(row)] == item) return true;
    _items[std::size_t(row)] = item;
    _revisions[std::size_t(row)] = _nextRevision++;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
    return true;
}

bool QMLongListModel::remove(const QString& id)
{
    const int row = rowOf(id);
    if (row < 0) return false;
    beginRemoveRows(QModelIndex(), row, row);
    _items.erase(_items.begin() + row);
    _revisions.erase(_revisions.begin() + row);
    _rows.remove(id);
    reindex(row);
    endRemoveRows();
    return true;
}

void QMLongListModel::reindex(int from)
{
    for (int i = from; i < int(_items.size()); ++i)
        _rows.insert(_items[std::size_t(i)].id, i);
}

// ---------------------------------------------------------------------------------------------
// The view

QMLongList::QMLongList(QMLongListRows rows, QWidget* parent)
    : QAbstractItemView(parent), _rows(std::move(rows))
{
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The page shows through: the list paints only the selection and the focus ring.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Rows read their colours as on any page (a scroll area's viewport would hand them the colours
    // of an input's text).
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setForegroundRole(QPalette::WindowText);
    verticalScrollBar()->setSingleStep(kScrollStep);
    // New fonts or a new text scale: every row is measured again, once the rows have restyled.
    watchTheme(this, [this] { forgetHeights(); });
}

QMLongList::~QMLongList() = default;

void QMLongList::setModel(QAbstractItemModel* model)
{
    if (_model) disconnect(_model, nullptr, this, nullptr);
    for (Built& built : _built)
        release(built);
    _built.clear();
    _memo.clear();
    _anchorId.clear();
    _anchorOffset = 0;
    _model = qobject_cast<QMLongListModel*>(model);
    QAbstractItemView::setModel(_model);
    if (_model) {
        connect(_model, &QAbstractItemModel::modelAboutToBeReset, this, &QMLongList::aboutToReset);
        connect(_model, &QAbstractItemModel::rowsAboutToBeInserted, this, &QMLongList::beforeInsert);
        connect(_model, &QAbstractItemModel::rowsRemoved, this, &QMLongList::afterRemove);
        // After the selection model's own reset (made in setModel above), so what it restores stays.
        connect(_model, &QAbstractItemModel::modelReset, this, [this] {
            if (!_model) return;
            if (const int row = _model->rowOf(_resetCurrent); row >= 0)
                selectionModel()->setCurrentIndex(_model->index(row), QItemSelectionModel::NoUpdate);
            for (const QString& id : std::as_const(_resetSelected)) {
                if (const int row = _model->rowOf(id); row >= 0)
                    selectionModel()->select(_model->index(row), QItemSelectionModel::Select);
            }
            _resetCurrent.clear();
            _resetSelected.clear();
            relayout();
        });
    }
    _width = -1;
    reset();
}

void QMLongList::reset()
{
    QAbstractItemView::reset();
    const int count = _model ? _model->rowCount() : 0;
    _heights.assign(std::size_t(count), -1);
    _measuredSum = 0;
    _measuredCount = 0;
    for (int row = 0; row < count; ++row) {
        const int known = rememberedHeight(row);
        if (known < 0) continue;
        _heights[std::size_t(row)] = known;
        _measuredSum += known;
        ++_measuredCount;
    }
    _topsDirty = true;
    relayout();
}

void QMLongList::aboutToReset()
{
    _resetCurrent = currentId();
    _resetSelected = selectedIds();
}

QString QMLongList::currentId() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.data(QMLongListModel::IdRole).toString() : QString();
}

void QMLongList::setCurrentId(const QString& id)
{
    if (!_model) return;
    const int row = _model->rowOf(id);
    if (row < 0) return;
    setCurrentIndex(_model->index(row));
}

QStringList QMLongList::selectedIds() const
{
    QStringList ids;
    if (!selectionModel()) return ids;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        ids << index.data(QMLongListModel::IdRole).toString();
    return ids;
}

void QMLongList::scrollToId(const QString& id, ScrollHint hint)
{
    if (!_model) return;
    const int row = _model->rowOf(id);
    if (row >= 0) scrollTo(_model->index(row), hint);
}

bool QMLongList::holdRow(const QString& id)
{
    for (const Built& built : _built) {
        if (built.id != id) continue;
        // The layout that follows builds from this row and then takes the top row in sight again.
        _anchorId = id;
        _anchorOffset = -built.top;
        _placement = EnsureVisible;
        return true;
    }
    return false;
}

bool QMLongList::isAtEnd() const
{
    if (!_model || _model->rowCount() == 0) return true;
    if (_built.empty()) return false;
    const Built& last = _built.back();
    if (_model->rowOf(last.id) != _model->rowCount() - 1) return false;
    return last.top + last.height <= viewHeight();
}

void QMLongList::forgetHeights()
{
    _memo.clear();
    std::fill(_heights.begin(), _heights.end(), -1);
    _measuredSum = 0;
    _measuredCount = 0;
    _topsDirty = true;
    // The rows restyle in the same round; they are measured on the next.
    scheduleDelayedItemsLayout();
}

void QMLongList::doItemsLayout()
{
    QAbstractItemView::doItemsLayout();
    relayout();
}

QStringList QMLongList::builtIds() const
{
    QStringList ids;
    for (const Built& built : _built)
        ids << built.id;
    return ids;
}

QWidget* QMLongList::rowWidget(const QString& id) const
{
    for (const Built& built : _built)
        if (built.id == id) return built.widget;
    return nullptr;
}

int QMLongList::viewHeight() const { return viewport()->height(); }

QString QMLongList::kindOf(int row) const { return _rows.kind ? _rows.kind(_model->item(row)) : QString(); }

int QMLongList::rememberedHeight(int row) const
{
    const auto found = _memo.constFind(_model->item(row).id);
    if (found == _memo.constEnd() || found->revision != _model->revision(row) || _width <= 0) return -1;
    return found->heights.find(_width).value_or(-1);
}

int QMLongList::meanHeight() const
{
    if (_measuredCount > 0) return int(_measuredSum / _measuredCount);
    return fontMetrics().lineSpacing() * kFallbackLines;
}

int QMLongList::heightOf(int row) const
{
    const int known = _heights[std::size_t(row)];
    if (known >= 0) return known;
    if (_rows.estimate && _width > 0) return std::max(1, _rows.estimate(_model->item(row), _width));
    return meanHeight();
}

void QMLongList::ensureTops() const
{
    if (!_topsDirty) return;
    const int count = _model ? _model->rowCount() : 0;
    _tops.resize(std::size_t(count) + 1);
    qint64 y = 0;
    for (int row = 0; row < count; ++row) {
        _tops[std::size_t(row)] = y;
        y += heightOf(row);
    }
    _tops[std::size_t(count)] = y;
    _topsDirty = false;
}

qint64 QMLongList::topOf(int row) const
{
    ensureTops();
    return _tops[std::size_t(row)];
}

qint64 QMLongList::totalHeight() const
{
    ensureTops();
    return _tops.back();
}

int QMLongList::rowAtContentY(qint64 y) const
{
    ensureTops();
    const int count = int(_tops.size()) - 1;
    if (count <= 0) return -1;
    // The last row whose top is at or above y.
    auto it = std::upper_bound(_tops.begin(), _tops.begin() + count, y);
    return std::clamp(int(it - _tops.begin()) - 1, 0, count - 1);
}

int QMLongList::measure(int row, QWidget* widget)
{
    const QMListItem& item = _model->item(row);
    RowMemo& memo = _memo[item.id];
    if (memo.revision != _model->revision(row)) {
        memo.revision = _model->revision(row);
        memo.heights.clear();
    }
    int height = memo.heights.find(_width).value_or(-1);
    if (height < 0) {
        height = widget->hasHeightForWidth() ? widget->heightForWidth(_width) : -1;
        if (height <= 0) height = widget->sizeHint().height();
        // A row's own bounds hold (a fixed height, say), as a layout would keep them.
        height =
            std::clamp(height, std::max(1, widget->minimumHeight()), std::max(1, widget->maximumHeight()));
        memo.heights.store(_width, height);
    }
    int& known = _heights[std::size_t(row)];
    if (known != height) {
        if (known < 0) {
            ++_measuredCount;
            _measuredSum += height;
        } else {
            _measuredSum += height - known;
        }
        known = height;
        _topsDirty = true;
    }
    return height;
}

QWidget* QMLongList::widgetFor(int row, const QString& kind, QHash<QString, Built>& previous)
{
    const QMListItem& item = _model->item(row);
    const auto kept = previous.find(item.id);
    if (kept != previous.end() && kept->kind == kind) {
        QWidget* widget = kept->widget;
        const bool changed = kept->revision != _model->revision(row);
        previous.erase(kept);
        if (changed) _rows.bind(widget, item);
        return widget;
    }
    QWidget* widget = nullptr;
    std::vector<QWidget*>& spare = _spare[kind];
    if (!spare.empty()) {
        widget = spare.back();
        spare.pop_back();
    } else {
        widget = _rows.create ? _rows.create() : new QWidget;
        widget->setParent(viewport());
        widget->installEventFilter(this);
        widget->ensurePolished();
        ++_created;
    }
    _rows.bind(widget, item);
    return widget;
}

void QMLongList::release(const Built& built)
{
    QWidget* widget = built.widget;
    if (!widget) return;
    QWidget* focus = QApplication::focusWidget();
    const bool heldFocus = focus && (focus == widget || widget->isAncestorOf(focus));
    widget->hide();
    if (heldFocus) setFocus(Qt::OtherFocusReason);
    _spare[built.kind].push_back(widget);
}

const QMLongList::Built* QMLongList::builtRow(int row) const
{
    if (!_model || row < 0 || row >= _model->rowCount()) return nullptr;
    const QString& id = _model->item(row).id;
    for (const Built& built : _built)
        if (built.id == id) return &built;
    return nullptr;
}

void QMLongList::relayout()
{
    if (_laying) return;
    _laying = true;
    const int count = _model ? _model->rowCount() : 0;
    const int width = viewport()->width();
    const int viewH = viewHeight();
    if (width != _width && width > 0) {
        _width = width;
        _measuredSum = 0;
        _measuredCount = 0;
        for (int row = 0; row < count; ++row) {
            const int known = rememberedHeight(row);
            _heights[std::size_t(row)] = known;
            if (known < 0) continue;
            _measuredSum += known;
            ++_measuredCount;
        }
        _topsDirty = true;
    }

    QHash<QString, Built> previous;
    for (Built& built : _built)
        previous.insert(built.id, built);
    _built.clear();
    if (count == 0 || width <= 0 || viewH <= 0 || !_model) {
        for (const Built& built : std::as_const(previous))
            release(built);
        if (count == 0) {
            _anchorId.clear();
            _anchorOffset = 0;
        }
        _startBuilt = false;
        _endBuilt = false;
        syncScrollBar();
        _laying = false;
        viewport()->update();
        return;
    }

    int anchor = _model->rowOf(_anchorId);
    if (anchor < 0) {
        anchor = std::clamp(_anchorRowHint, 0, count - 1);
        _anchorOffset = 0;
    }
    if (_stickToEnd) {
        anchor = count - 1;
        _placement = PositionAtBottom;
        _stickToEnd = false;
    }
    const int margin = int(viewH * kMarginShare);

    // Rows kept from the last layout that will not be in sight now go back to the spares first,
    // so the rows coming into sight reuse them instead of making new ones. The anchor's offset is
    // the one its pending placement gives (a list following its end places the last row at the
    // bottom): with the old top row's offset, the rows in sight above it would go back too, and
    // be built again at once.
    {
        int offset = _anchorOffset;
        if (_placement == PositionAtBottom)
            offset = heightOf(anchor) - viewH;
        else if (_placement == PositionAtCenter)
            offset = (heightOf(anchor) - viewH) / 2;
        else if (_placement == PositionAtTop)
            offset = 0;
        int first = anchor;
        int last = anchor;
        qint64 above = -qint64(offset);
        while (first > 0 && above > -margin) {
            --first;
            above -= heightOf(first);
        }
        qint64 below = -qint64(offset) + heightOf(anchor);
        while (last < count - 1 && below < viewH + margin) {
            ++last;
            below += heightOf(last);
        }
        for (auto it = previous.begin(); it != previous.end();) {
            const int row = _model->rowOf(it.key());
            if (row < first || row > last) {
                release(it.value());
                it = previous.erase(it);
            } else {
                ++it;
            }
        }
    }

    auto make = [&](int row) {
        Built built;
        built.id = _model->item(row).id;
        built.kind = kindOf(row);
        built.widget = widgetFor(row, built.kind, previous);
        built.revision = _model->revision(row);
        built.height = measure(row, built.widget);
        return built;
    };

    std::deque<Built> rows;
    Built first = make(anchor);
    if (_placement == PositionAtBottom)
        _anchorOffset = first.height - viewH;
    else if (_placement == PositionAtCenter)
        _anchorOffset = (first.height - viewH) / 2;
    else if (_placement == PositionAtTop)
        _anchorOffset = 0;
    _placement = EnsureVisible; // nothing pending
    first.top = -_anchorOffset;
    rows.push_back(first);
    int firstRow = anchor;
    int lastRow = anchor;
    const auto fillDown = [&] {
        int y = rows.back().top + rows.back().height;
        while (lastRow < count - 1 && y < viewH + margin) {
            Built next = make(++lastRow);
            next.top = y;
            y += next.height;
            rows.push_back(next);
        }
    };
    const auto fillUp = [&] {
        int y = rows.front().top;
        while (firstRow > 0 && y > -margin) {
            Built next = make(--firstRow);
            y -= next.height;
            next.top = y;
            rows.push_front(next);
        }
    };
    fillDown();
    fillUp();
    // The ends hold: no gap below the last row while rows lie above, none above the first.
    int shift = 0;
    const int bottom = rows.back().top + rows.back().height;
    if (lastRow == count - 1 && bottom < viewH) shift = viewH - bottom;
    if (firstRow == 0 && rows.front().top + shift > 0) shift = -rows.front().top;
    if (shift != 0) {
        for (Built& built : rows)
            built.top += shift;
        if (shift > 0)
            fillUp();
        else
            fillDown();
    }
    // Rows pushed out of sight and margin by the shift.
    while (rows.size() > 1 && rows.back().top >= viewH + margin) {
        previous.insert(rows.back().id, rows.back());
        rows.pop_back();
    }
    while (rows.size() > 1 && rows.front().top + rows.front().height <= -margin) {
        previous.insert(rows.front().id, rows.front());
        rows.pop_front();
    }
    for (const Built& built : std::as_const(previous))
        release(built);

    // The view is held by the top row in sight.
    for (const Built& built : rows) {
        if (built.top + built.height > 0 || &built == &rows.back()) {
            _anchorId = built.id;
            _anchorOffset = -built.top;
            break;
        }
    }
    _anchorRowHint = _model->rowOf(_anchorId);
    for (Built& built : rows) {
        built.widget->setGeometry(0, built.top, width, built.height);
        if (built.widget->isHidden()) built.widget->show();
    }
    _built.assign(rows.begin(), rows.end());
    syncScrollBar();
    _laying = false;
    viewport()->update();
    const bool startBuilt = _model->rowOf(_built.front().id) == 0;
    const bool endBuilt = _model->rowOf(_built.back().id) == count - 1;
    const bool startCame = startBuilt && !_startBuilt;
    const bool endCame = endBuilt && !_endBuilt;
    _startBuilt = startBuilt;
    _endBuilt = endBuilt;
    if (startCame) Q_EMIT startInReach();
    if (endCame) Q_EMIT endInReach();
}

void QMLongList::syncScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    const int viewH = viewHeight();
    const qint64 total = totalHeight();
    const int maximum = int(std::max<qint64>(0, total - viewH));
    int value = 0;
    if (_model && _model->rowOf(_anchorId) >= 0) value = int(topOf(_model->rowOf(_anchorId)) + _anchorOffset);
    value = std::clamp(value, 0, maximum);
    // Guesses for rows out of sight may put the value at an end the rows in sight do not show, or
    // short of one they do.
    if (!_built.empty() && _model) {
        const Built& top = _built.front();
        const Built& bottom = _built.back();
        if (_model->rowOf(top.id) == 0 && top.top >= 0)
            value = 0;
        else if (_model->rowOf(bottom.id) == _model->rowCount() - 1 && bottom.top + bottom.height <= viewH)
            value = maximum;
        else if (maximum >= 2)
            value = std::clamp(value, 1, maximum - 1);
    }
    _syncing = true;
    bar->setRange(0, maximum);
    bar->setPageStep(std::max(1, viewH));
    bar->setValue(value);
    _syncing = false;
}

void QMLongList::adoptScrollValue(int value)
{
    if (!_model || _model->rowCount() == 0) return;
    const int row = rowAtContentY(value);
    if (row < 0) return;
    _anchorId = _model->item(row).id;
    _anchorOffset = int(value - topOf(row));
    _placement = EnsureVisible;
}

int QMLongList::verticalOffset() const { return verticalScrollBar()->value(); }

void QMLongList::scrollContentsBy(int, int)
{
    if (_syncing || _laying) return;
    adoptScrollValue(verticalScrollBar()->value());
    relayout();
}

void QMLongList::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    if (!_laying) syncScrollBar();
}

void QMLongList::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    relayout();
}

QRect QMLongList::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || !_model || index.row() >= _model->rowCount()) return {};
    if (const Built* built = builtRow(index.row()))
        return QRect(0, built->top, viewport()->width(), built->height);
    const qint64 top = topOf(index.row()) - verticalScrollBar()->value();
    return QRect(0, int(std::clamp<qint64>(top, -(1LL << 30), 1LL << 30)), viewport()->width(),
                 heightOf(index.row()));
}

QModelIndex QMLongList::indexAt(const QPoint& point) const
{
    if (!_model) return {};
    for (const Built& built : _built) {
        if (point.y() >= built.top && point.y() < built.top + built.height)
            return _model->index(_model->rowOf(built.id));
    }
    const qint64 y = qint64(verticalScrollBar()->value()) + point.y();
    if (y < 0 || y >= totalHeight()) return {};
    return _model->index(rowAtContentY(y));
}

void QMLongList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || !_model || index.row() >= _model->rowCount()) return;
    const int row = index.row();
    if (hint == EnsureVisible) {
        if (const Built* built = builtRow(row)) {
            if (built->top >= 0 && built->top + built->height <= viewHeight()) return;
            hint = built->top < 0 ? PositionAtTop : PositionAtBottom;
            if (built->height > viewHeight()) hint = PositionAtTop;
        } else {
            const int anchor = _model->rowOf(_anchorId);
            hint = anchor > row ? PositionAtTop : PositionAtBottom;
        }
    }
    _anchorId = _model->item(row).id;
    _placement = hint;
    relayout();
}

QModelIndex QMLongList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    _keyboardFocus = true;
    if (!_model || _model->rowCount() == 0) return {};
    const int count = _model->rowCount();
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (row < 0) return _model->index(cursorAction == MoveEnd ? count - 1 : 0);
    int target = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        target = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        target = row + 1;
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = count - 1;
        break;
    case MovePageUp: {
        const int found = rowAtContentY(std::max<qint64>(0, topOf(row) - viewHeight()));
        target = std::min(found, row - 1);
        break;
    }
    case MovePageDown: {
        const int found = rowAtContentY(topOf(row) + viewHeight());
        target = std::max(found, row + 1);
        break;
    }
    default:
        break;
    }
    return _model->index(std::clamp(target, 0, count - 1));
}

void QMLongList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!_model || !selectionModel()) return;
    const QModelIndex top = indexAt(rect.normalized().topLeft());
    const QModelIndex bottom = indexAt(rect.normalized().bottomLeft());
    if (!top.isValid() && !bottom.isValid()) return;
    const QModelIndex from = top.isValid() ? top : bottom;
    const QModelIndex to = bottom.isValid() ? bottom : top;
    selectionModel()->select(QItemSelection(from, to), command);
}

QRegion QMLongList::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (const Built* built = builtRow(row))
                region += QRect(0, built->top, viewport()->width(), built->height);
    }
    return region;
}

void QMLongList::paintEvent(QPaintEvent*)
{
    if (!_model || _built.empty()) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = activeTheme().colorScheme;
    const QModelIndex current = currentIndex();
    const QString currentRowId = current.isValid() ? _model->item(current.row()).id : QString();
    for (const Built& built : _built) {
        const QRectF area(0, built.top, viewport()->width(), built.height);
        const int row = _model->rowOf(built.id);
        if (selectionModel() && selectionModel()->isRowSelected(row, QModelIndex())) {
            QPainterPath path;
            path.addRoundedRect(area, kHighlightRadius, kHighlightRadius);
            painter.fillPath(path, scheme.secondaryContainer);
        }
        if (built.id == currentRowId && hasFocus() && _keyboardFocus) {
            const qreal inset = kFocusRingWidth / 2;
            painter.setPen(QPen(scheme.primary, kFocusRingWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), kHighlightRadius,
                                    kHighlightRadius);
        }
    }
}

void QMLongList::focusInEvent(QFocusEvent* event)
{
    if (isKeyboardFocus(event)) _keyboardFocus = true;
    QAbstractItemView::focusInEvent(event);
    viewport()->update();
}

void QMLongList::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    viewport()->update();
}

bool QMLongList::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->parentWidget() == viewport() && _model &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        for (const Built& built : _built) {
            if (built.widget != widget) continue;
            const QModelIndex index = _model->index(_model->rowOf(built.id));
            _keyboardFocus = false;
            if (event->type() == QEvent::MouseButtonPress) {
                selectionModel()->setCurrentIndex(index, selectionCommand(index, event));
                if (!widget->focusWidget()) setFocus(Qt::MouseFocusReason);
                Q_EMIT pressed(index);
            } else {
                Q_EMIT doubleClicked(index);
                Q_EMIT activated(index);
            }
            break;
        }
    }
    return QAbstractItemView::eventFilter(watched, event);
}

void QMLongList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    viewport()->update();
}

void QMLongList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    viewport()->update();
}

void QMLongList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    if (!_model || !topLeft.isValid()) return;
    for (int row = topLeft.row(); row <= bottomRight.row() && row < int(_heights.size()); ++row) {
        int& known = _heights[std::size_t(row)];
        if (known >= 0) {
            _measuredSum -= known;
            --_measuredCount;
        }
        known = -1;
    }
    _topsDirty = true;
    relayout();
}

void QMLongList::beforeInsert(const QModelIndex&, int start, int)
{
    _endBeforeInsert = _model && start == _model->rowCount() && isAtEnd();
}

void QMLongList::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (!_model) return;
    _heights.insert(_heights.begin() + start, std::size_t(end - start + 1), -1);
    for (int row = start; row <= end; ++row) {
        const int known = rememberedHeight(row);
        if (known < 0) continue;
        _heights[std::size_t(row)] = known;
        _measuredSum += known;
        ++_measuredCount;
    }
    _topsDirty = true;
    if (_followsEnd && _endBeforeInsert && end == _model->rowCount() - 1) _stickToEnd = true;
    _endBeforeInsert = false;
    relayout();
}

void QMLongList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    if (!_model) return;
    const int anchor = _model->rowOf(_anchorId);
    if (anchor >= start && anchor <= end) {
        // The row below takes the place of the rows that go; at the end, the row above.
        const int next = end + 1 < _model->rowCount() ? end + 1 : start - 1;
        _anchorId = next >= 0 ? _model->item(next).id : QString();
        _anchorOffset = 0;
    }
    for (int row = start; row <= end; ++row)
        _memo.remove(_model->item(row).id);
}

void QMLongList::afterRemove(const QModelIndex&, int start, int end)
{
    for (int row = start; row <= end && row < int(_heights.size()); ++row) {
        if (_heights[std::size_t(row)] >= 0) {
            _measuredSum -= _heights[std::size_t(row)];
            --_measuredCount;
        }
    }
    _heights.erase(_heights.begin() + start, _heights.begin() + std::min<int>(end + 1, int(_heights.size())));
    _topsDirty = true;
    relayout();
}

} // namespace qm
