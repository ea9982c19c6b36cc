#include "app/features/chat/views/chat_rows_view.h"

#include "mascot/reduced_motion.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// A row leaving the list is hidden at once: its deletion waits for the event loop, and until
// then it must neither paint nor take input where other rows now stand.
void retire(QWidget* row)
{
    if (!row) return;
    row->hide();
    row->deleteLater();
}

} // namespace

ChatRowsView::ChatRowsView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("chatMessageList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    _revealMove = new QVariantAnimation(this);
    _revealMove->setDuration(kRevealMs);
    _revealMove->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_revealMove, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { followReveal(value.toDouble()); });
    connect(_revealMove, &QVariantAnimation::finished, this, [this] { landReveal(); });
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
            retire(it->second);
            _liveStamps.erase(it->first);
            it = _live.erase(it);
        } else {
            ++it;
        }
    }
    if (_current >= int(_keys.size())) _current = int(_keys.size()) - 1;
    rebuildHeights();
    relayout();
}

int ChatRowsView::indexOf(const QString& key) const
{
    for (int i = int(_keys.size()) - 1; i >= 0; --i)
        if (_keys[std::size_t(i)] == key) return i;
    return -1;
}

void ChatRowsView::rebuildHeights()
{
    const std::size_t n = _keys.size();
    _rowHeights.assign(n, kEstimate);
    for (std::size_t i = 0; i < n; ++i) {
        const auto found = _heights.constFind(_keys[i]);
        if (found != _heights.constEnd() && found->stamp == _stamps[i]) _rowHeights[i] = found->height;
    }
    // Position p counts from the newest row (p = 0); the tree is 1-based.
    _sumTree.assign(n + 1, 0);
    _sum = 0;
    for (std::size_t p = 1; p <= n; ++p) {
        const qint64 h = _rowHeights[n - p] + kGap;
        _sum += h;
        _sumTree[p] += h;
        const std::size_t up = p + (p & (~p + 1));
        if (up <= n) _sumTree[up] += _sumTree[p];
    }
}

void ChatRowsView::setHeight(int index, int height)
{
    const int old = _rowHeights[std::size_t(index)];
    if (old == height) return;
    _rowHeights[std::size_t(index)] = height;
    const qint64 delta = height - old;
    _sum += delta;
    const std::size_t n = _keys.size();
    for (std::size_t p = n - std::size_t(index); p <= n; p += p & (~p + 1))
        _sumTree[p] += delta;
}

qint64 ChatRowsView::spaceBelow(int index) const
{
    // The rows at positions 0 .. n-2-index are newer than `index`.
    qint64 sum = kGap;
    for (std::size_t p = _keys.size() - 1 - std::size_t(index); p > 0; p -= p & (~p + 1))
        sum += _sumTree[p];
    return sum;
}

int ChatRowsView::newestInSight(double offset) const
{
    // The most newer rows whose space (kGap + their heights and gaps) still ends at or below
    // `offset`: the row after them is the first one reaching into sight.
    const std::size_t n = _keys.size();
    std::size_t p = 0;
    qint64 acc = kGap;
    std::size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    for (; step > 0; step /= 2) {
        if (p + step <= n && double(acc + _sumTree[p + step]) <= offset) {
            p += step;
            acc += _sumTree[p];
        }
    }
    return int(n) - 1 - int(p); // may be -1 when the offset lies past the oldest row
}

double ChatRowsView::total() const { return double(_sum + kGap); }

double ChatRowsView::maxOffset() const { return std::max(0.0, total() - viewport()->height()); }

void ChatRowsView::setOffset(double offset)
{
    _revealMove->stop();
    applyOffset(offset);
}

void ChatRowsView::applyOffset(double offset)
{
    _offset = std::clamp(offset, 0.0, maxOffset());
    relayout();
}

double ChatRowsView::revealTarget(int index, double alignment) const
{
    const double below = double(spaceBelow(index));
    const double h = heightOf(index);
    // The row's top at alignment × the viewport's height.
    const double vh = viewport()->height();
    return std::clamp(below + h - (vh - alignment * vh), 0.0, maxOffset());
}

void ChatRowsView::landReveal()
{
    // Rows measured on the way change the space below the row: a few rounds settle it.
    for (int round = 0; round < kRevealRounds; ++round) {
        const int index = indexOf(_revealKey);
        if (index < 0) return;
        const double target = revealTarget(index, _revealAlignment);
        if (std::abs(target - _offset) < 0.5) return;
        applyOffset(target);
    }
}

void ChatRowsView::reveal(const QString& key, double alignment)
{
    const int index = indexOf(key);
    if (index < 0) return;
    _revealMove->stop();
    _revealKey = key;
    _revealAlignment = alignment;
    if (resolveReducedMotion(std::nullopt) || !isVisible()) {
        landReveal();
        return;
    }
    _revealMove->setStartValue(_offset);
    _revealMove->setEndValue(revealTarget(index, alignment));
    _revealMove->start();
}

void ChatRowsView::followReveal(double offset)
{
    applyOffset(offset);
    if (!revealing()) return;
    // The rows built on the way are measured now: the end follows where the row really is.
    const int index = indexOf(_revealKey);
    if (index < 0) return;
    const double target = revealTarget(index, _revealAlignment);
    if (std::abs(target - _revealMove->endValue().toDouble()) >= 0.5) _revealMove->setEndValue(target);
}

bool ChatRowsView::revealing() const { return _revealMove->state() == QAbstractAnimation::Running; }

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
    // From the bottom: only the rows from the newest one in sight upwards are looked at.
    const int first = std::min(int(_keys.size()) - 1, newestInSight(_offset) + 1);
    double acc = first >= 0 ? double(spaceBelow(first)) : kGap;
    for (int i = first; i >= 0; --i) {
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
                setHeight(i, h);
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
            retire(it->second);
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
    _revealMove->stop(); // the person scrolled: the reveal ends where it is
    _offset = maxOffset() - verticalScrollBar()->value();
    relayout();
}

bool ChatRowsView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::LayoutRequest) {
        // A built row asked for a new size (a card that loaded its question, a picture that
        // arrived): its remembered height no longer holds, so the rows in sight are measured
        // again. Rows out of sight keep theirs until they are built again.
        for (const auto& [key, row] : _live)
            if (row) _heights.remove(key);
        relayout();
    }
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
