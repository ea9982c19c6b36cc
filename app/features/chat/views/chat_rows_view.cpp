#include "app/features/chat/views/chat_rows_view.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qm {

ChatRowsView::ChatRowsView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("chatMessageList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
}

ChatRowsView::~ChatRowsView() = default;

void ChatRowsView::setRows(std::vector<QString> keys, std::vector<quint64> stamps,
                           std::function<QWidget*(int)> make)
{
    _keys = std::move(keys);
    _stamps = std::move(stamps);
    _make = std::move(make);
    // Rows whose stamp changed are built again.
    std::map<QString, std::size_t> at;
    for (std::size_t i = 0; i < _keys.size(); ++i)
        at[_keys[i]] = i;
    for (auto it = _live.begin(); it != _live.end();) {
        const auto found = at.find(it->first);
        if (found == at.end() || _stamps[found->second] != _liveStamps[it->first]) {
            if (it->second) it->second->deleteLater();
            _liveStamps.erase(it->first);
            it = _live.erase(it);
        } else {
            ++it;
        }
    }
    if (_current >= int(_keys.size())) _current = int(_keys.size()) - 1;
    relayout();
}

int ChatRowsView::indexOf(const QString& key) const
{
    for (int i = int(_keys.size()) - 1; i >= 0; --i)
        if (_keys[std::size_t(i)] == key) return i;
    return -1;
}

int ChatRowsView::heightOf(int index) const
{
    const auto found = _heights.constFind(_keys[std::size_t(index)]);
    if (found != _heights.constEnd() && found->stamp == _stamps[std::size_t(index)]) return found->height;
    return kEstimate;
}

double ChatRowsView::total() const
{
    double sum = 0;
    for (int i = 0; i < int(_keys.size()); ++i)
        sum += heightOf(i) + kGap;
    return sum + kGap;
}

double ChatRowsView::maxOffset() const { return std::max(0.0, total() - viewport()->height()); }

void ChatRowsView::setOffset(double offset)
{
    _offset = std::clamp(offset, 0.0, maxOffset());
    relayout();
}

void ChatRowsView::reveal(const QString& key, double alignment)
{
    const int index = indexOf(key);
    if (index < 0) return;
    double below = kGap;
    for (int i = int(_keys.size()) - 1; i > index; --i)
        below += heightOf(i) + kGap;
    const double h = heightOf(index);
    // The row's top at alignment × the viewport's height.
    const double vh = viewport()->height();
    setOffset(below + h - (vh - alignment * vh));
}

std::vector<QWidget*> ChatRowsView::builtRows() const
{
    std::vector<QWidget*> out;
    for (const auto& [key, widget] : _live)
        if (widget) out.push_back(widget);
    return out;
}

QWidget* ChatRowsView::builtRow(const QString& key) const
{
    const auto found = _live.find(key);
    return found == _live.end() ? nullptr : found->second.data();
}

void ChatRowsView::setCurrent(int index)
{
    if (_keys.empty()) return;
    _current = std::clamp(index, 0, int(_keys.size()) - 1);
    reveal(_keys[std::size_t(_current)], 0.4);
    Q_EMIT currentChanged(_current);
}

void ChatRowsView::relayout()
{
    const int width = viewport()->width();
    const double vh = viewport()->height();
    if (width <= 0) return;
    std::map<QString, bool> keep;
    double acc = kGap; // from the bottom
    for (int i = int(_keys.size()) - 1; i >= 0; --i) {
        const QString& key = _keys[std::size_t(i)];
        if (acc > _offset + vh) break;
        int h = heightOf(i);
        const bool near = acc < _offset + vh && acc + h > _offset;
        QWidget* row = builtRow(key);
        if (near && !row && _make) {
            row = _make(i);
            row->setParent(viewport());
            _live[key] = row;
            _liveStamps[key] = _stamps[std::size_t(i)];
        }
        if (row) {
            const auto known = _heights.constFind(key);
            if (known == _heights.constEnd() || known->stamp != _stamps[std::size_t(i)] ||
                known->width != width) {
                h = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
                h = std::max(h, row->minimumSizeHint().height());
                _heights.insert(key, Measure{_stamps[std::size_t(i)], width, h});
            } else {
                h = known->height;
            }
            const bool visible = acc < _offset + vh && acc + h > _offset;
            if (visible) {
                const int bottom = int(std::round(vh - (acc - _offset)));
                row->setGeometry(0, bottom - h, width, h);
                row->show();
                keep[key] = true;
            }
        }
        acc += h + kGap;
    }
    for (auto it = _live.begin(); it != _live.end();) {
        if (!keep.contains(it->first)) {
            if (it->second) it->second->deleteLater();
            _liveStamps.erase(it->first);
            it = _live.erase(it);
        } else {
            ++it;
        }
    }
    syncBar();
}

void ChatRowsView::syncBar()
{
    _syncing = true;
    const double max = maxOffset();
    _offset = std::min(_offset, max);
    verticalScrollBar()->setRange(0, int(std::round(max)));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setValue(int(std::round(max - _offset)));
    _syncing = false;
    Q_EMIT scrolled(_offset, max);
}

void ChatRowsView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    relayout();
}

void ChatRowsView::scrollContentsBy(int, int)
{
    if (_syncing) return;
    _offset = maxOffset() - verticalScrollBar()->value();
    relayout();
}

bool ChatRowsView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::LayoutRequest) relayout();
    return QAbstractScrollArea::viewportEvent(e);
}

void ChatRowsView::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
        setCurrent(_current < 0 ? int(_keys.size()) - 1 : _current - 1);
        return;
    case Qt::Key_Down:
        setCurrent(_current < 0 ? int(_keys.size()) - 1 : _current + 1);
        return;
    case Qt::Key_Menu:
        if (_current >= 0) Q_EMIT menuRequested(_current);
        return;
    case Qt::Key_F10:
        if (e->modifiers() & Qt::ShiftModifier && _current >= 0) {
            Q_EMIT menuRequested(_current);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

} // namespace qm
