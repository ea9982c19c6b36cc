#include "widgets/qm_switch.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qm {

namespace {
constexpr qreal trackWidth = 44;
constexpr qreal trackHeight = 24;
constexpr qreal knobInset = 3;
constexpr int margin = 3; // room for the outline and the focus ring
constexpr qreal labelGap = 16;
constexpr int labelledHeight = 40; // a labelled switch is a whole row, tall enough to aim at
constexpr qreal focusRingWidth = 2;
constexpr qreal disabledOpacity = 0.45;
} // namespace

QMSwitch::QMSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchTheme(this);
}

QMSwitch::QMSwitch(const QString& label, QWidget* parent) : QMSwitch(parent)
{
    setText(label);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize QMSwitch::sizeHint() const
{
    const int h = int(trackHeight) + 2 * margin;
    if (text().isEmpty()) return {int(trackWidth) + 2 * margin, h};
    const TextStyle style = activeTheme().textTheme.bodyLarge;
    const QFontMetricsF metrics(scaledFont(style));
    return {int(std::ceil(metrics.horizontalAdvance(text()) + labelGap + trackWidth)) + 2 * margin,
            std::max(labelledHeight, int(std::ceil(metrics.height())) + 2 * margin)};
}

QSizeF QMSwitch::trackSize() { return {trackWidth, trackHeight}; }

void QMSwitch::paintTrack(QPainter& p, const QRectF& track, bool on)
{
    const ColorScheme& scheme = activeTheme().colorScheme;
    const qreal radius = track.height() / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(on ? Qt::NoPen : QPen(scheme.outline, 1.5));
    p.setBrush(on ? scheme.primary : scheme.surfaceVariant);
    p.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2 * knobInset;
    const qreal x = on ? track.right() - knobInset - knob : track.left() + knobInset;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? scheme.onPrimary : scheme.outline);
    p.drawEllipse(QRectF(x, track.top() + knobInset, knob, knob));
    p.restore();
}

void QMSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(disabledOpacity);
    const AppTheme& theme = activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const qreal left = text().isEmpty() ? (width() - trackWidth) / 2.0 : width() - margin - trackWidth;
    const QRectF track(left, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    if (!text().isEmpty()) {
        const TextStyle style = theme.textTheme.bodyLarge;
        p.setFont(scaledFont(style));
        p.setPen(style.color);
        p.drawText(QRectF(0, 0, track.left() - labelGap, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    const qreal radius = trackHeight / 2;
    paintTrack(p, track, isChecked());
    if (_keyboardFocus && hasFocus()) {
        p.setOpacity(1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(scheme.primary, focusRingWidth));
        p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
}

void QMSwitch::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void QMSwitch::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

} // namespace qm
