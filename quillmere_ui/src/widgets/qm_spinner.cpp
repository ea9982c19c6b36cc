#include "widgets/qm_spinner.h"

#include "theme/theme_host.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace qm {

namespace {
constexpr int spinnerCycleMs = 1333;
constexpr qreal spinnerMinSweep = 0.06; // of a full turn
constexpr qreal spinnerMaxSweep = 0.75;
} // namespace

QMSpinner::QMSpinner(qreal size, qreal strokeWidth, QWidget* parent)
    : QWidget(parent), _size(size), _stroke(strokeWidth), _animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(spinnerCycleMs);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toReal();
        update();
    });
    setAccessibleName(tr("Loading"));
    watchTheme(this);
}

void QMSpinner::setColor(const QColor& color)
{
    _color = color;
    update();
}

QSize QMSpinner::sizeHint() const
{
    const int s = int(std::ceil(_size));
    return {s, s};
}

void QMSpinner::setPhase(qreal phase)
{
    _animation->stop();
    _phase = phase;
    update();
}

void QMSpinner::paint(QPainter& p, const QRectF& rect, qreal strokeWidth, const QColor& color, qreal phase)
{
    const qreal side = qMin(rect.width(), rect.height()) - strokeWidth;
    if (side <= 0) return;
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // Head and tail chase each other: the head leads in the first half, the tail catches up in
    // the second, while the whole arc keeps turning.
    QEasingCurve ease(QEasingCurve::InOutCubic);
    const qreal head = ease.valueForProgress(qMin(1.0, phase * 2));
    const qreal tail = ease.valueForProgress(qMax(0.0, phase * 2 - 1));
    const qreal sweep = spinnerMinSweep + (spinnerMaxSweep - spinnerMinSweep) * (head - tail);
    const qreal rotation = phase * 1.35 + tail * (spinnerMaxSweep - spinnerMinSweep);
    const qreal startTurns = 0.25 - rotation; // Qt angles run counter-clockwise from 3 o'clock
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(box, int(std::lround(startTurns * 360 * 16)), int(std::lround(-sweep * 360 * 16)));
    p.restore();
}

void QMSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = _color.isValid() ? _color : QColor::fromRgba(colors::brandBlue);
    paint(p, QRectF(rect()), _stroke, c, _phase);
}

void QMSpinner::showEvent(QShowEvent*)
{
    if (_animation->state() == QAbstractAnimation::Running) return;
    _animation->start();
    _animation->setCurrentTime(int(_phase * spinnerCycleMs)); // go on from the phase shown
}

void QMSpinner::hideEvent(QHideEvent*) { _animation->stop(); }

} // namespace qm
