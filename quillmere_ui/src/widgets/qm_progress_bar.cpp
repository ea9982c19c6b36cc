#include "widgets/qm_progress_bar.h"

#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace qm {

namespace {
constexpr QRgb progressBar = 0xFF2F6FED;
constexpr int progressLabelGap = 4;
constexpr int indeterminateCycleMs = 1800;
constexpr qreal progressRadius = 8;

int percentOf(double value) { return int(std::lround(value * 100)); }

// Two segments chase across the track, as the toolkit's indeterminate bar does.
void paintSegment(QPainter& p, const QRectF& track, qreal from, qreal to, const QPainterPath& clip)
{
    from = qBound(0.0, from, 1.0);
    to = qBound(0.0, to, 1.0);
    if (to <= from) return;
    QPainterPath seg;
    const QRectF r(track.left() + from * track.width(), track.top(), (to - from) * track.width(),
                   track.height());
    seg.addRoundedRect(r, track.height() / 2, track.height() / 2);
    p.fillPath(seg.intersected(clip), QColor::fromRgba(progressBar));
}
} // namespace

QMProgressBar::QMProgressBar(std::optional<double> value, std::optional<QString> label, int height,
                             QWidget* parent)
    : QWidget(parent),
      _value(value),
      _label(std::move(label)),
      _barHeight(height),
      _animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (_label) {
        _labelView = new QMLabel(
            *_label, [](const AppTheme& t) { return t.textTheme.bodySmall; }, this);
    }
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(indeterminateCycleMs);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toDouble();
        update();
    });
    refreshSemantics();
    watchTheme(this);
}

void QMProgressBar::setValue(std::optional<double> value)
{
    _value = value;
    refreshSemantics();
    if (_value)
        _animation->stop();
    else if (isVisible())
        _animation->start();
    update();
}

QString QMProgressBar::semanticsLabel(std::optional<double> value, const std::optional<QString>& label)
{
    if (label) return *label;
    if (!value) return QStringLiteral("In progress");
    return QStringLiteral("Progress ") + QString::number(percentOf(*value)) + QLatin1Char('%');
}

std::optional<QString> QMProgressBar::semanticsValue(std::optional<double> value)
{
    if (!value) return std::nullopt;
    return QString::number(percentOf(*value)) + QLatin1Char('%');
}

void QMProgressBar::refreshSemantics()
{
    setAccessibleName(semanticsLabel(_value, _label));
    setAccessibleDescription(semanticsValue(_value).value_or(QString()));
}

void QMProgressBar::setPhase(double phase)
{
    _animation->stop();
    _phase = phase;
    update();
}

QSize QMProgressBar::sizeHint() const
{
    int h = _barHeight;
    if (_labelView) h += _labelView->sizeHint().height() + progressLabelGap;
    return {160, h};
}

QRectF QMProgressBar::barRect() const
{
    int top = 0;
    if (_labelView) {
        const int lh = _labelView->sizeHint().height();
        _labelView->setGeometry(0, 0, width(), lh);
        top = lh + progressLabelGap;
    }
    return QRectF(0, top, width(), _barHeight);
}

void QMProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = barRect();
    const qreal r = qMin(progressRadius, track.height() / 2);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, r, r);
    p.fillPath(trackPath, progressTrackColor(activeTheme().colorScheme.brightness));
    if (_value) {
        const double v = qBound(0.0, *_value, 1.0);
        if (v <= 0) return;
        QPainterPath bar;
        bar.addRoundedRect(QRectF(track.left(), track.top(), track.width() * v, track.height()), r, r);
        p.fillPath(bar.intersected(trackPath), QColor::fromRgba(progressBar));
        return;
    }
    QEasingCurve ease(QEasingCurve::InOutQuad);
    const qreal a = _phase;
    // First segment: head runs 0→1.2 over the cycle, tail follows; second one starts later.
    paintSegment(p, track, ease.valueForProgress(qMax(0.0, a - 0.15) / 0.85) * 1.3 - 0.3,
                 ease.valueForProgress(qMin(1.0, a / 0.7)) * 1.1, trackPath);
    const qreal b = std::fmod(a + 0.45, 1.0);
    paintSegment(p, track, ease.valueForProgress(qMax(0.0, b - 0.35) / 0.65) * 1.2 - 0.1,
                 ease.valueForProgress(qMin(1.0, b / 0.8)) * 1.05, trackPath);
}

void QMProgressBar::showEvent(QShowEvent*)
{
    if (!_value) _animation->start();
}

void QMProgressBar::hideEvent(QHideEvent*) { _animation->stop(); }

} // namespace qm
