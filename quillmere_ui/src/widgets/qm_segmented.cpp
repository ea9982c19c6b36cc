#include "widgets/qm_segmented.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include <cmath>

namespace qm {

namespace {

// One segment: its share of the joined pill, rounded only at the row's two ends.
class Segment : public KeyboardFocused<QAbstractButton>
{
public:
    Segment(const QString& label, int place, int count, QWidget* parent)
        : KeyboardFocused(parent), _place(place), _count(count)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setAutoExclusive(false);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        watchTheme(this);
    }
    void setIcon(QMIconKind icon)
    {
        _icon = icon;
        updateGeometry();
        update();
    }
    QMIconKind icon() const { return _icon; }
    void setCount(std::optional<qint64> count)
    {
        _countValue = count;
        setAccessibleName(withCountName(text(), count));
        updateGeometry();
        update();
    }
    // Room for the tick, the label and the count, so the chosen segment always shows its tick.
    qreal contentWidth() const
    {
        const ControlMetrics& m = activeTheme().controls;
        const QFontMetricsF metrics(labelFont(true));
        qreal w = markRoom() + m.chipInnerGap + metrics.horizontalAdvance(text());
        if (_countValue) w += m.chipInnerGap + countPillWidth(*_countValue);
        return w;
    }
    QSize sizeHint() const override
    {
        const ControlMetrics& m = activeTheme().controls;
        const QFontMetricsF metrics(labelFont(true));
        return {int(std::ceil(contentWidth())) + 2 * m.segmentPaddingH,
                std::max(m.segmentHeight, int(std::ceil(metrics.height())) + m.segmentPaddingH)};
    }
    QSize minimumSizeHint() const override
    {
        const ControlMetrics& m = activeTheme().controls;
        return {int(std::ceil(contentWidth())) + m.segmentPaddingH, sizeHint().height()};
    }

protected:
    void nextCheckState() override {} // the row decides
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        const ColorScheme& scheme = theme.colorScheme;
        if (!isEnabled()) p.setOpacity(theme.controls.disabledOpacity);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath path = shape(box);
        QColor fill = isChecked() ? scheme.secondaryContainer : QColor(Qt::transparent);
        if (!isChecked() && (underMouse() || isDown()) && isEnabled()) fill = scheme.surfaceContainerHigh;
        p.setPen(QPen(scheme.outline, 1));
        p.setBrush(fill);
        p.drawPath(path);
        const QFont font = labelFont(isChecked());
        const QFontMetricsF metrics(font);
        const QColor ink = isChecked() ? scheme.onSecondaryContainer : scheme.onSurface;
        const qreal gap = theme.controls.chipInnerGap;
        // One look for the chosen segment everywhere: filled, semi-bold, with its tick (every
        // segment's least width keeps room for it, so it is never dropped for want of space).
        const qreal room = markRoom();
        const bool marked = isChecked() || _icon != QMIconKind::none;
        const qreal content = contentWidth() - (marked ? 0 : room + gap);
        qreal x = box.left() + qMax<qreal>(0, (box.width() - content) / 2);
        if (marked) {
            const qreal side = isChecked() ? markSize() : kIconSide;
            const QRectF at(x + (room - side) / 2, box.center().y() - side / 2, side, side);
            if (isChecked())
                paintCheckMark(p, at, ink);
            else
                paintIcon(p, _icon, at, ink);
            x += room + gap;
        }
        const qreal countW = _countValue ? gap + countPillWidth(*_countValue) : 0;
        const qreal labelRoom = qMax<qreal>(0, box.right() - x - countW);
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, labelRoom);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(x, box.top(), labelRoom, box.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        if (_countValue)
            paintCountPill(p, x + metrics.horizontalAdvance(shown) + gap, box.center().y(), *_countValue, ink);
        if (keyboardFocus()) {
            p.setOpacity(1);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(theme.input.focusedBorder, theme.controls.focusRingWidth));
            p.drawPath(shape(box.adjusted(1, 1, -1, -1)));
        }
    }
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        update();
    }

private:
    static constexpr qreal kIconSide = 18;
    qreal markSize() const { return QFontMetricsF(labelFont(true)).height() * 0.6; }
    // The room before the label: the tick's, or the icon's where it is larger.
    qreal markRoom() const { return _icon == QMIconKind::none ? markSize() : qMax(markSize(), kIconSide); }
    QFont labelFont(bool chosen) const
    {
        QFont f = scaledFont(activeTheme().textTheme.labelLarge);
        f.setWeight(chosen ? QFont::DemiBold : QFont::Medium);
        return f;
    }
    QPainterPath shape(const QRectF& box) const
    {
        const qreal r = box.height() / 2;
        const bool first = _place == 0, last = _place == _count - 1;
        QPainterPath path;
        path.moveTo(box.left() + (first ? r : 0), box.top());
        path.lineTo(box.right() - (last ? r : 0), box.top());
        if (last) path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(box.right(), box.bottom() - (last ? r : 0));
        if (last) path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(box.left() + (first ? r : 0), box.bottom());
        if (first) path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
        path.lineTo(box.left(), box.top() + (first ? r : 0));
        if (first) path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
        path.closeSubpath();
        return path;
    }

    int _place;
    int _count;
    std::optional<qint64> _countValue;
    QMIconKind _icon = QMIconKind::none;
};

} // namespace

QMSegmented::QMSegmented(Options options, const QString& key, QWidget* parent)
    : QWidget(parent), _options(std::move(options))
{
    setObjectName(key);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int count = int(_options.size());
    for (int i = 0; i < count; ++i) {
        auto* segment = new Segment(_options[size_t(i)].second, i, count, this);
        segment->setObjectName(key + QStringLiteral("-") + _options[size_t(i)].first);
        connect(segment, &QAbstractButton::clicked, this, [this, i](bool) { choose(i, false); });
        segment->installEventFilter(this);
        row->addWidget(segment, 1);
        _segments.push_back(segment);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refreshFocusStops();
}

void QMSegmented::setCount(const QString& value, std::optional<qint64> count)
{
    if (auto* s = static_cast<Segment*>(segment(value))) s->setCount(count);
}

void QMSegmented::setIcon(const QString& value, QMIconKind icon)
{
    if (auto* s = static_cast<Segment*>(segment(value))) s->setIcon(icon);
}

QMIconKind QMSegmented::iconOf(const QString& value) const
{
    auto* s = static_cast<Segment*>(segment(value));
    return s ? s->icon() : QMIconKind::none;
}

QAbstractButton* QMSegmented::segment(const QString& value) const
{
    for (size_t i = 0; i < _options.size(); ++i)
        if (_options[i].first == value) return _segments[i];
    return nullptr;
}

void QMSegmented::setCurrent(const QString& value)
{
    _current = value;
    for (size_t i = 0; i < _segments.size(); ++i)
        _segments[i]->setChecked(_options[i].first == value);
    refreshFocusStops();
}

void QMSegmented::choose(int index, bool byKeyboard)
{
    if (index < 0 || index >= int(_segments.size())) return;
    QAbstractButton* segment = _segments[size_t(index)];
    if (!segment->isEnabled()) return;
    const QString value = _options[size_t(index)].first;
    const bool changed = value != _current;
    setCurrent(value);
    if (byKeyboard) segment->setFocus(Qt::TabFocusReason);
    if (changed || !byKeyboard)
        if (auto chosen = onChosen) chosen(value);
}

void QMSegmented::step(int direction)
{
    const int count = int(_segments.size());
    if (count == 0 || direction == 0) return;
    int index = 0;
    for (int i = 0; i < count; ++i)
        if (_options[size_t(i)].first == _current) index = i;
    for (int tries = 0; tries < count; ++tries) {
        index = (index + (direction > 0 ? 1 : -1) + count) % count;
        if (_segments[size_t(index)]->isEnabled()) {
            choose(index, false);
            return;
        }
    }
}

void QMSegmented::setSwitchKeysOn(QWidget* scope)
{
    installViewSwitchKeys(scope, this, [this](int direction) { step(direction); });
}

void QMSegmented::refreshFocusStops()
{
    // One tab stop: the chosen segment (the first when none is).
    QAbstractButton* stop = segment(_current);
    if (!stop && !_segments.empty()) stop = _segments.front();
    for (QAbstractButton* s : _segments)
        s->setFocusPolicy(s == stop || s->hasFocus() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool QMSegmented::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto at = std::find(_segments.begin(), _segments.end(), watched);
        if (at != _segments.end()) {
            const int index = int(at - _segments.begin());
            const int last = int(_segments.size()) - 1;
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Right:
                choose(rtl ? std::max(0, index - 1) : std::min(last, index + 1), true);
                return true;
            case Qt::Key_Left:
                choose(rtl ? std::min(last, index + 1) : std::max(0, index - 1), true);
                return true;
            case Qt::Key_Home:
                choose(0, true);
                return true;
            case Qt::Key_End:
                choose(last, true);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                choose(index, false);
                return true;
            default:
                break;
            }
        }
    }
    if (event->type() == QEvent::FocusOut) refreshFocusStops();
    return QWidget::eventFilter(watched, event);
}

void installViewSwitchKeys(QWidget* scope, QObject* context, std::function<void(int)> step)
{
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), scope);
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), scope);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(next, &QShortcut::activated, context, [step] { step(1); });
    QObject::connect(previous, &QShortcut::activated, context, [step] { step(-1); });
}

QWidget* segmentedRow(QMSegmented* segmented, const QMargins& margins)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    layout->addWidget(segmented);
    layout->addStretch(1);
    return row;
}

} // namespace qm
