#include "widgets/qm_skeleton.h"

#include <QPainter>
#include <QVariantAnimation>

namespace qm {

namespace {
constexpr QRgb skeletonColor = 0xFFDDE3EE;
} // namespace

QMSkeleton::QMSkeleton(std::optional<int> width, int height, qreal radius, QWidget* parent)
    : QWidget(parent),
      _width(width),
      _height(height),
      _radius(radius),
      _animation(new QVariantAnimation(this))
{
    setSizePolicy(width ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Loading"));
    _animation->setStartValue(lowOpacity);
    _animation->setEndValue(1.0);
    _animation->setDuration(pulseMs);
    _animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _opacity = v.toReal();
        update();
    });
    // Forwards, then backwards, for as long as the block is shown.
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        _animation->setDirection(_animation->direction() == QAbstractAnimation::Forward
                                     ? QAbstractAnimation::Backward
                                     : QAbstractAnimation::Forward);
        _animation->start();
    });
}

bool QMSkeleton::pulsing() const { return _animation->state() == QAbstractAnimation::Running; }

QSize QMSkeleton::sizeHint() const { return {_width.value_or(120), _height}; }

void QMSkeleton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(_opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(skeletonColor));
    const int w = _width ? qMin(*_width, width()) : width();
    p.drawRoundedRect(QRectF(0, 0, w, qMin(_height, height())), _radius, _radius);
}

void QMSkeleton::showEvent(QShowEvent*)
{
    if (_animation->state() != QAbstractAnimation::Running) _animation->start();
}

void QMSkeleton::hideEvent(QHideEvent*) { _animation->stop(); }

} // namespace qm
