#include "widgets/qm_slider.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qm {

namespace {
constexpr int kSliderTrackLength = 200; // the least a track asks for
} // namespace

QMSlider::QMSlider(int minimum, int maximum, int step, QWidget* parent) : QAbstractSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setRange(minimum, maximum);
    setSingleStep(step);
    setPageStep(step * 10);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    watchTheme(this);
}

void QMSlider::setFormatter(std::function<QString(int)> formatter)
{
    _formatter = std::move(formatter);
    updateGeometry();
    update();
}

void QMSlider::setEndMarks(bool shown)
{
    _endMarks = shown;
    updateGeometry();
    update();
}

int QMSlider::endMarksHeight() const
{
    if (!_endMarks) return 0;
    return int(std::ceil(QFontMetricsF(scaledFont(activeTheme().textTheme.labelSmall)).height()));
}

QString QMSlider::valueText() const { return _formatter ? _formatter(value()) : QString::number(value()); }

int QMSlider::labelWidth() const
{
    const QFontMetricsF metrics(scaledFont(activeTheme().textTheme.labelLarge));
    const auto text = [this](int v) { return _formatter ? _formatter(v) : QString::number(v); };
    return int(std::ceil(
        std::max(metrics.horizontalAdvance(text(minimum())), metrics.horizontalAdvance(text(maximum())))));
}

QSize QMSlider::sizeHint() const
{
    const ControlMetrics& m = activeTheme().controls;
    return {kSliderTrackLength + m.sliderKnob + m.rowGap + labelWidth(),
            std::max(m.rowHeight, m.sliderKnob + 2 * m.chipInnerGap) + endMarksHeight()};
}

QSize QMSlider::minimumSizeHint() const
{
    const ControlMetrics& m = activeTheme().controls;
    return {kSliderTrackLength / 2 + m.sliderKnob + m.rowGap + labelWidth(), sizeHint().height()};
}

QRectF QMSlider::trackRect() const
{
    const ControlMetrics& m = activeTheme().controls;
    const qreal knob = m.sliderKnob;
    const qreal right = width() - labelWidth() - m.rowGap - knob / 2;
    // The marks, when shown, take a line under the track's row.
    const qreal row = height() - endMarksHeight();
    return {knob / 2, (row - m.sliderTrack) / 2.0, std::max<qreal>(1, right - knob / 2),
            qreal(m.sliderTrack)};
}

int QMSlider::valueAt(qreal x) const
{
    const QRectF track = trackRect();
    const qreal share = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    const int raw = minimum() + int(std::lround(share * (maximum() - minimum())));
    const int step = std::max(1, singleStep());
    const int snapped = minimum() + int(std::lround(double(raw - minimum()) / step)) * step;
    return std::clamp(snapped, minimum(), maximum());
}

void QMSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const ControlMetrics& m = theme.controls;
    if (!isEnabled()) p.setOpacity(m.disabledOpacity);
    const QRectF track = trackRect();
    const qreal share = maximum() > minimum() ? qreal(value() - minimum()) / (maximum() - minimum()) : 0;
    const qreal x = track.left() + share * track.width();
    const qreal r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(scheme.surfaceContainerHighest);
    p.drawRoundedRect(track, r, r);
    p.setBrush(scheme.primary);
    p.drawRoundedRect(QRectF(track.left(), track.top(), x - track.left(), track.height()), r, r);
    const qreal knob = m.sliderKnob;
    const QRectF knobRect(x - knob / 2, track.center().y() - knob / 2, knob, knob);
    p.setBrush(scheme.primary);
    p.setPen(QPen(scheme.surface, 2));
    p.drawEllipse(knobRect);
    if (_keyboardFocus && hasFocus()) {
        const qreal w = m.focusRingWidth;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme.input.focusedBorder, w));
        p.drawEllipse(knobRect.adjusted(-2 * w, -2 * w, 2 * w, 2 * w));
    }
    const QFont font = scaledFont(theme.textTheme.labelLarge);
    p.setFont(font);
    p.setPen(scheme.onSurface);
    const qreal row = height() - endMarksHeight();
    p.drawText(QRectF(width() - labelWidth(), 0, labelWidth(), row), Qt::AlignVCenter | Qt::AlignRight,
               valueText());
    if (_endMarks) {
        p.setFont(scaledFont(theme.textTheme.labelSmall));
        p.setPen(scheme.onSurfaceVariant);
        const QRectF marks(track.left() - knob / 2, row, track.width() + knob, endMarksHeight());
        p.drawText(marks, Qt::AlignTop | Qt::AlignLeft, QString::number(minimum()));
        p.drawText(marks, Qt::AlignTop | Qt::AlignRight, QString::number(maximum()));
    }
}

void QMSlider::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QAbstractSlider::mousePressEvent(e);
    setSliderDown(true);
    setValue(valueAt(e->position().x()));
}

void QMSlider::mouseMoveEvent(QMouseEvent* e)
{
    if (isSliderDown()) setValue(valueAt(e->position().x()));
}

void QMSlider::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && isSliderDown()) {
        setValue(valueAt(e->position().x()));
        setSliderDown(false);
    }
}

void QMSlider::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractSlider::focusInEvent(e);
    update();
}

void QMSlider::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractSlider::focusOutEvent(e);
    update();
}

void QMSlider::sliderChange(SliderChange change)
{
    QAbstractSlider::sliderChange(change);
    if (change == SliderValueChange) setAccessibleDescription(valueText());
    update();
}

} // namespace qm
